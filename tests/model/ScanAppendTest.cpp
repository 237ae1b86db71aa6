// A scan's many new entries appended at once, keyed on several threads, against appending them
// one by one.
#include "model/MovieLibrary.h"

#include <gtest/gtest.h>

#include <vector>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

TEST(ScanAppendTest, ManyEntriesAtOnceAgreeWithOneByOne) {
    // Enough for the keys to be shared out, with names listed before, names twice among the new
    // ones (in other folders) and names that differ only in letter case.
    const auto count = 3 * kAppendThreadShare.leastItems;
    MovieLibrary atOnce;
    MovieLibrary oneByOne;
    for (MovieLibrary* library : {&atOnce, &oneByOne}) {
        library->Append(u"/old/Movie 7.avi"_s, u"Movie 7.avi"_s);
    }
    std::vector<MovieEntry> entries;
    for (qsizetype i = 0; i < count; ++i) {
        const QString name = (i % 5 == 0 ? u"MOVIE %1.avi"_s : u"Movie %1.avi"_s).arg(i % 9000);
        MovieEntry& entry = entries.emplace_back();
        entry.filePath = u"/new/%1/"_s.arg(i % 40) + name;
        entry.itemText = name;
        if (!oneByOne.ContainsMovieKey(name)) {
            oneByOne.Append(entry.filePath, entry.itemText);
        }
    }

    const int appended = atOnce.AppendUnlisted(std::move(entries));

    EXPECT_EQ(appended, oneByOne.Count() - 1);
    EXPECT_EQ(atOnce.FilePaths(), oneByOne.FilePaths());
    EXPECT_EQ(atOnce.ItemTexts(), oneByOne.ItemTexts());
    for (const QString& key : {u"Movie 8999.avi"_s, u"MOVIE 0.avi"_s, u"Movie 7.avi"_s}) {
        EXPECT_TRUE(atOnce.ContainsMovieKey(key)) << key.toStdString();
    }
    EXPECT_FALSE(atOnce.ContainsMovieKey(u"Movie 9000.avi"_s));
}

}  // namespace
}  // namespace flickshelf
