/*
 * Covers both directions between stored settings and the in-memory library: RebuildLibrary fills
 * it from the movie list and the records of each movie, and SaveLibrary writes the list and the
 * titles back. An in-memory store below the settings lets the writes be counted.
 */
#include "store/LibraryPersistence.h"

#include "InMemoryKeyValueStore.h"

#include <gtest/gtest.h>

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

    RebuildLibrary(store, library);

    ASSERT_EQ(library.Count(), 3);
    EXPECT_EQ(library.At(0).itemText, u" Alpha "_s);  // blanks at the ends stay
    EXPECT_EQ(library.At(0).subItems, QStringList{u"7.8"_s});
    EXPECT_EQ(library.At(1).itemText, u"b.avi"_s);  // no separator: the whole path is the key
    EXPECT_EQ(library.At(1).filePath, u"b.avi"_s);
    EXPECT_TRUE(library.At(2).subItems.isEmpty());  // empty rating: no sub-item
    EXPECT_EQ(backend.TotalWrites(), 4);            // the rebuild itself writes nothing
}

// Both values start non-empty, so an empty read proves that the save overwrote them.
TEST_F(LibraryPersistenceTest, EmptyLibrarySavesTwoEmptyTexts) {
    store.WriteSetting(u"movies"_s, u"x"_s);
    store.WriteSetting(u"titles"_s, u"x"_s);
    SaveLibrary(store, library);
    EXPECT_EQ(store.ReadSetting(u"movies"_s), QString());
    EXPECT_EQ(store.ReadSetting(u"titles"_s), QString());
}

}  // namespace
}  // namespace flickshelf
