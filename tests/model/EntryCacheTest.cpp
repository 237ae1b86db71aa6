#include "model/EntryCache.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <vector>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

QStringList ValuesOf(const MovieCache& cache) {
    return {cache.title, cache.rating, cache.synopsis, cache.cast, cache.plot, cache.reviews};
}

const MovieCache kListedOnly{u"Ran"_s, u"8.2"_s, {}, {}, {}, {}};
const MovieCache kWhole{u"Heat"_s, u"8.3"_s, u"A heist."_s, u"Al"_s, u"Plot."_s, u"Good."_s};

// Each step done to the entry's cache and to a plain MovieCache: they read the same after it,
// whether the step kept the values in the entry or made the whole cache.
struct Step {
    const char* name;
    std::function<void(EntryCache&)> onEntry;
    std::function<void(MovieCache&)> onPlain;
};

Step SetListed(QString MovieCache::*member, const QString& value, const char* name) {
    return {name, [=](EntryCache& cache) { cache.SetListed(member, value); },
            [=](MovieCache& cache) { cache.*member = value; }};
}

Step Assign(const MovieCache& values, const char* name) {
    return {name, [=](EntryCache& cache) { cache = values; },
            [=](MovieCache& cache) { cache = values; }};
}

TEST(EntryCacheTest, ReadsAsAPlainCacheDoesAfterEveryStep) {
    const std::vector<Step> steps{
        SetListed(&MovieCache::title, u"Heat"_s, "title"),
        SetListed(&MovieCache::rating, u"8.3"_s, "rating"),
        Assign(kListedOnly, "listed values only"),
        SetListed(&MovieCache::plot, u"Plot."_s, "a text the list does not show"),
        SetListed(&MovieCache::title, u""_s, "the title emptied"),
        Assign(kWhole, "a whole record"),
        Assign(MovieCache{}, "nothing"),
        {"written through the pointer", [](EntryCache& cache) { cache->cast = u"Al"_s; },
         [](MovieCache& cache) { cache.cast = u"Al"_s; }},
    };
    // Every step after every other, read only at the end (a read makes the whole cache), and a
    // copy taken after the first step read beside it.
    for (size_t first = 0; first < steps.size(); ++first) {
        for (size_t second = 0; second < steps.size(); ++second) {
            SCOPED_TRACE(std::string(steps[first].name) + " then " + steps[second].name);
            EntryCache cache;
            MovieCache plain;
            steps[first].onEntry(cache);
            steps[first].onPlain(plain);
            const EntryCache copy = cache;
            const MovieCache plainCopy = plain;
            steps[second].onEntry(cache);
            steps[second].onPlain(plain);
            EXPECT_EQ(ValuesOf(*std::as_const(cache)), ValuesOf(plain));
            EXPECT_EQ(ValuesOf(*copy), ValuesOf(plainCopy));
        }
    }
}

TEST(EntryCacheTest, ACopyIsItsOwnAndTheWholeCacheStaysWhereItIs) {
    for (const MovieCache& values : {kListedOnly, kWhole}) {
        std::vector<EntryCache> caches(1);
        caches[0] = values;
        const MovieCache& whole = *caches[0];
        EntryCache copy = caches[0];
        copy->title = u"Changed"_s;
        copy.SetListed(&MovieCache::rating, u"1.0"_s);
        EXPECT_EQ(ValuesOf(*caches[0]), ValuesOf(values));
        // Neither a new value nor the entries moving in memory moves the cache.
        caches[0] = kWhole;
        caches.resize(1000);
        EXPECT_EQ(&*caches[0], &whole);
        EXPECT_EQ(ValuesOf(whole), ValuesOf(kWhole));
    }
}

}  // namespace
}  // namespace flickshelf
