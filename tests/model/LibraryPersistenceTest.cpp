#include "model/LibraryPersistence.h"
#include "model/MovieFields.h"
#include "model/ValueBounds.h"
#include "store/JoinedList.h"
#include "store/SqliteStoreOpening.h"

#include "InMemoryKeyValueStore.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

class LibraryPersistenceTest : public ::testing::Test {
protected:
    test::InMemoryKeyValueStore backend;
    SettingsStore store{backend};
    MovieLibrary library;
};

TEST_F(LibraryPersistenceTest, RebuildTakesTitlesAndRatingsFromRecords) {
    store.WriteSetting(u"movies"_s, u"/m/a.avi|b.avi|/m/c.avi"_s);
    store.WriteMovieValue(u"title"_s, u"a.avi"_s, u" Alpha "_s);
    store.WriteMovieValue(u"rating"_s, u"a.avi"_s, u"7.8"_s);
    store.WriteMovieValue(u"title"_s, u"c.avi"_s, u"Gamma"_s);
    store.WriteMovieValue(u"plot"_s, u"c.avi"_s, u"It ends."_s);

    RebuildLibrary(store, library);

    ASSERT_EQ(library.Count(), 3);
    EXPECT_EQ(library.At(0).itemText, u" Alpha "_s);  // blanks at the ends stay
    EXPECT_EQ(library.At(0).subItems, QStringList{u"7.8"_s});
    EXPECT_EQ(library.At(1).itemText, u"b.avi"_s);  // no separator: the whole path is the key
    EXPECT_EQ(library.At(1).filePath, u"b.avi"_s);
    EXPECT_TRUE(library.At(1).cache->title.isEmpty());
    EXPECT_TRUE(library.At(2).subItems.isEmpty());      // empty rating: no sub-item
    EXPECT_EQ(library.CacheAt(2).plot, u"It ends."_s);  // read when first needed
    EXPECT_EQ(backend.TotalWrites(), 5);                // the rebuild itself writes nothing
}

// A record stored by an earlier build may hold values far past today's bounds: the list, the
// cache and so the pane get them cut as a lookup would have cut them; the record stays.
TEST_F(LibraryPersistenceTest, StoredValuesPastTheirBoundsAreCutAsTheyAreRead) {
    const QString title(2'000'000, u't');
    QString cast;
    for (int i = 0; cast.size() <= 2 * kCastLengthLimit; ++i) {
        cast += u"Actor %1.........Character\r\n"_s.arg(i);
    }
    store.WriteSetting(u"movies"_s, u"/m/a.avi"_s);
    store.WriteMovieValue(u"title"_s, u"a.avi"_s, title);
    store.WriteMovieValue(u"rating"_s, u"a.avi"_s, title);
    store.WriteMovieValue(u"cast"_s, u"a.avi"_s, cast);

    RebuildLibrary(store, library);

    ASSERT_EQ(library.Count(), 1);
    EXPECT_EQ(library.At(0).itemText, title.first(kTitleLengthLimit));
    EXPECT_EQ(library.At(0).cache->title, title.first(kTitleLengthLimit));
    EXPECT_EQ(library.At(0).subItems, QStringList{title.first(kTitleLengthLimit)});
    const QString cutCast = library.CacheAt(0).cast;
    EXPECT_LE(cutCast.size(), kCastLengthLimit);
    EXPECT_TRUE(cast.startsWith(cutCast));
    EXPECT_TRUE(cutCast.endsWith(u"Character\r\n"_s));
    EXPECT_EQ(store.ReadMovieValue(u"title"_s, u"a.avi"_s), title);
    EXPECT_EQ(store.ReadMovieValue(u"cast"_s, u"a.avi"_s), cast);
}

TEST_F(LibraryPersistenceTest, TitleOfNothingButSpacesShowsTheMovieKey) {
    const struct {
        QString title;
        QString itemText;
    } cases[] = {
        {u"   "_s, u"a.avi"_s},
        {u" "_s, u"a.avi"_s},
        {u" \t "_s, u" \t "_s},  // only spaces are trimmed
        {u" x "_s, u" x "_s},
    };
    for (const auto& c : cases) {
        store.WriteSetting(u"movies"_s, u"/m/a.avi"_s);
        store.WriteMovieValue(u"title"_s, u"a.avi"_s, c.title);
        MovieLibrary rebuilt;
        RebuildLibrary(store, rebuilt);
        ASSERT_EQ(rebuilt.Count(), 1);
        EXPECT_EQ(rebuilt.At(0).itemText, c.itemText) << c.title.toStdString();
        EXPECT_EQ(rebuilt.At(0).cache->title, c.title);
        EXPECT_EQ(store.ReadMovieValue(u"title"_s, u"a.avi"_s), c.title);  // the record stays
    }
}

TEST_F(LibraryPersistenceTest, EmptyLibrarySavesTwoEmptyTexts) {
    store.WriteSetting(u"movies"_s, u"x"_s);
    store.WriteSetting(u"titles"_s, u"x"_s);
    SaveLibrary(store, library);
    EXPECT_EQ(store.ReadSetting(u"movies"_s), QString());
    EXPECT_EQ(store.ReadSetting(u"titles"_s), QString());
}

// "movies" values, also as another tool may leave them: one entry per piece of the split, no
// more, and saving writes the same list back with the titles beside it. The record of "a.avi"
// has the title "A".
struct MoviesCase {
    const char* name;
    QString movies;
    QStringList itemTexts;
    QString titles;
};

void PrintTo(const MoviesCase& moviesCase, std::ostream* out) {
    *out << moviesCase.name;
}

const MoviesCase kMoviesCases[] = {
    {"Empty", u""_s, {}, u""_s},
    {"OnePathWithoutSeparator", u"plain.avi"_s, {u"plain.avi"_s}, u"plain.avi"_s},
    {"EmptyEntryInside", u"/m/a.avi||/m/b.avi"_s, {u"A"_s, u""_s, u"b.avi"_s}, u"A||b.avi"_s},
    {"LeadingSeparator", u"|/m/a.avi"_s, {u""_s, u"A"_s}, u"|A"_s},
    {"TrailingSeparator", u"/m/a.avi|"_s, {u"A"_s, u""_s}, u"A|"_s},
    {"SeparatorOnly", u"|"_s, {u""_s, u""_s}, u"|"_s},
    {"DuplicateNamesInTwoFolders", u"/x/a.avi|/y/a.avi"_s, {u"A"_s, u"A"_s}, u"A|A"_s},
    {"NotAscii",
     u"/m/a.avi|/m/été.avi|b.avi"_s,
     {u"A"_s, u"été.avi"_s, u"b.avi"_s},
     u"A|été.avi|b.avi"_s},
    // A byte order mark starting a later entry is a character of it.
    {"ByteOrderMarkInside", u"/m/a.avi|\uFEFF/m/b.avi"_s, {u"A"_s, u"b.avi"_s}, u"A|b.avi"_s},
};

class RebuildAndSave : public ::testing::TestWithParam<MoviesCase> {};

// In memory and in the SQLite store, which hands the list over as its stored UTF-8.
TEST_P(RebuildAndSave, KeepsTheSplitAndWritesItBack) {
    test::InMemoryKeyValueStore inMemory;
    QTemporaryDir folder;
    const StoreOpenResult opened = OpenSqliteStore(folder.path(), ListedValueNames());
    for (KeyValueStore* backend : {static_cast<KeyValueStore*>(&inMemory),
                                   static_cast<KeyValueStore*>(opened.store.get())}) {
        SettingsStore store(*backend);
        store.WriteSetting(u"movies"_s, GetParam().movies);
        store.WriteMovieValue(u"title"_s, u"a.avi"_s, u"A"_s);
        MovieLibrary library;

        RebuildLibrary(store, library);
        SaveLibrary(store, library);

        EXPECT_EQ(library.ItemTexts(), GetParam().itemTexts);
        EXPECT_EQ(library.FilePaths(), SplitList(GetParam().movies));
        EXPECT_EQ(store.ReadSetting(u"movies"_s), GetParam().movies);
        EXPECT_EQ(store.ReadSetting(u"titles"_s), GetParam().titles);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RebuildAndSave, ::testing::ValuesIn(kMoviesCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(LibraryPersistenceAtScale, FiftyThousandMoviesRebuildAndSave) {
    constexpr int kMovies = 50000;
    QTemporaryDir folder;
    StoreOpenResult opened = OpenSqliteStore(folder.path(), ListedValueNames());
    ASSERT_EQ(opened.status, StoreOpenStatus::Opened);
    SettingsStore store(*opened.store);
    QStringList paths;
    {
        const KeyValueBatch batch = store.Batch();
        for (int i = 0; i < kMovies; ++i) {
            paths.append(u"/films/%1/Movie %2.avi"_s.arg(i % 97).arg(i));
            if (i % 2 == 0) {
                store.WriteMovieValue(u"title"_s, u"MOVIE %1.AVI"_s.arg(i), u"Title %1"_s.arg(i));
                store.WriteMovieValue(u"rating"_s, u"movie %1.avi"_s.arg(i), u"6.5"_s);
            }
        }
        store.WriteSetting(u"movies"_s, JoinList(paths));
    }
    MovieLibrary library;

    RebuildLibrary(store, library);
    SaveLibrary(store, library);

    ASSERT_EQ(library.Count(), kMovies);
    EXPECT_EQ(library.At(kMovies - 2).itemText, u"Title %1"_s.arg(kMovies - 2));
    EXPECT_EQ(library.At(kMovies - 2).subItems, QStringList{u"6.5"_s});
    EXPECT_EQ(library.At(kMovies - 1).itemText, u"Movie %1.avi"_s.arg(kMovies - 1));
    EXPECT_EQ(library.FilePaths(), paths);
    EXPECT_EQ(store.ReadSetting(u"movies"_s), JoinList(paths));
    const QString titles = store.ReadSetting(u"titles"_s);
    EXPECT_TRUE(titles.startsWith(u"Title 0|Movie 1.avi|Title 2|Movie 3.avi|"_s));
    EXPECT_TRUE(titles.endsWith(u"|Title 49998|Movie 49999.avi"_s));
    EXPECT_EQ(titles.count(u'|'), kMovies - 1);
    // The index of movie keys, made beside the read, knows every listed key exactly.
    EXPECT_TRUE(library.ContainsMovieKey(u"Movie 0.avi"));
    EXPECT_TRUE(library.ContainsMovieKey(u"Movie 49999.avi"));
    EXPECT_FALSE(library.ContainsMovieKey(u"movie 1.avi"));
    EXPECT_FALSE(library.ContainsMovieKey(u"Movie 50000.avi"));
}

// A list long enough to be split beside the read of the values, once as its stored bytes and
// once, for a byte order mark starting a later entry, as its text.
TEST(LibraryPersistenceAtScale, LongListsSplitAsTheirText) {
    QStringList paths;
    for (int i = 0; i < 4000; ++i) {
        paths.append(
            u"/a folder of films with a long name/another one below it/Movie %1.avi"_s.arg(i));
    }
    for (const QString& inside : {u"/m/b.avi"_s, u"\uFEFF/m/b.avi"_s}) {
        QTemporaryDir folder;
        StoreOpenResult opened = OpenSqliteStore(folder.path(), ListedValueNames());
        ASSERT_EQ(opened.status, StoreOpenStatus::Opened);
        SettingsStore store(*opened.store);
        QStringList movies = paths;
        movies.insert(2000, inside);
        store.WriteSetting(u"movies"_s, JoinList(movies));
        store.WriteMovieValue(u"title"_s, u"b.avi"_s, u"B"_s);
        store.WriteMovieValue(u"title"_s, u"Movie 3999.avi"_s, u"Last"_s);
        MovieLibrary library;

        RebuildLibrary(store, library);

        ASSERT_EQ(library.Count(), 4001);
        EXPECT_EQ(library.FilePaths(), movies);
        EXPECT_EQ(library.At(2000).itemText, u"B"_s);
        EXPECT_EQ(library.At(4000).itemText, u"Last"_s);
        EXPECT_EQ(library.At(3999).itemText, u"Movie 3998.avi"_s);
        EXPECT_TRUE(library.ContainsMovieKey(u"Movie 0.avi"));
        EXPECT_TRUE(library.ContainsMovieKey(u"b.avi"));
    }
}

}  // namespace
}  // namespace flickshelf
