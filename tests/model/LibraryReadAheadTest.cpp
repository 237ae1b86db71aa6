#include "model/LibraryReadAhead.h"
#include "model/MovieFields.h"
#include "store/SqliteStoreOpening.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// The program's store and a read-ahead of its library, as at start-up.
class LibraryReadAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        opened = OpenSqliteStore(folder.path(), ListedValueNames());
        ASSERT_EQ(opened.status, StoreOpenStatus::Opened);
        SettingsStore store(*opened.store);
        // Titled and rated, untitled, rated only, without a folder, and one record listed twice
        // in other letter cases.
        store.WriteSetting(u"movies"_s, u"/m/a.avi|/m/b.avi|/m/c.avi|d.avi|/x/E.avi|/y/e.AVI"_s);
        store.WriteMovieValue(u"title"_s, u"a.avi"_s, u"Alpha"_s);
        store.WriteMovieValue(u"rating"_s, u"a.avi"_s, u"7.8"_s);
        store.WriteMovieValue(u"rating"_s, u"c.avi"_s, u"6.1"_s);
        store.WriteMovieValue(u"title"_s, u"d.avi"_s, u"   "_s);
        store.WriteMovieValue(u"title"_s, u"e.avi"_s, u"Echo"_s);
        store.WriteMovieValue(u"plot"_s, u"e.avi"_s, u"It ends."_s);
    }

    std::unique_ptr<LibraryReadAhead> StartReadAhead() {
        std::unique_ptr<LibraryReadAhead> readAhead = LibraryReadAhead::Start(folder.path());
        EXPECT_NE(readAhead, nullptr);
        return readAhead;
    }

    static void ExpectSameLibrary(const MovieLibrary& actual, const MovieLibrary& expected) {
        ASSERT_EQ(actual.Count(), expected.Count());
        for (int i = 0; i < expected.Count(); ++i) {
            SCOPED_TRACE(expected.At(i).filePath.toStdString());
            EXPECT_EQ(actual.At(i).filePath, expected.At(i).filePath);
            EXPECT_EQ(actual.At(i).itemText, expected.At(i).itemText);
            EXPECT_EQ(actual.At(i).subItems, expected.At(i).subItems);
            EXPECT_EQ(actual.At(i).cache->title, expected.At(i).cache->title);
            EXPECT_EQ(actual.At(i).cache->rating, expected.At(i).cache->rating);
            EXPECT_EQ(actual.CacheAt(i).plot, expected.CacheAt(i).plot);
        }
    }

    QTemporaryDir folder;
    StoreOpenResult opened;
};

TEST_F(LibraryReadAheadTest, GivesTheLibraryTheStoreItselfGives) {
    const std::unique_ptr<LibraryReadAhead> readAhead = StartReadAhead();
    SettingsStore store(*opened.store);
    const auto untitled = [](const QString& movieKey) { return u"untitled "_s + movieKey; };

    std::optional<StoredEntries> entries = readAhead->Take();
    ASSERT_TRUE(entries.has_value());
    MovieLibrary readAheadLibrary;
    RebuildLibrary(store, readAheadLibrary, untitled, std::move(entries));
    MovieLibrary readLibrary;
    RebuildLibrary(store, readLibrary, untitled);

    ExpectSameLibrary(readAheadLibrary, readLibrary);
    EXPECT_EQ(readAheadLibrary.At(1).itemText, u"untitled b.avi"_s);
    EXPECT_EQ(readAheadLibrary.At(5).itemText, u"Echo"_s);
    EXPECT_FALSE(readAhead->Take().has_value());  // taken once
}

// Whenever another connection commits (this run's window or another run), what was read before
// is not taken: the rebuild shows what the store holds when it runs.
TEST_F(LibraryReadAheadTest, AWriteMeanwhileIsNeverMissed) {
    const std::unique_ptr<LibraryReadAhead> readAhead = StartReadAhead();
    SettingsStore store(*opened.store);
    store.WriteMovieValue(u"title"_s, u"a.avi"_s, u"Alpha, Revised"_s);

    // Taken only when the read came after the write.
    MovieLibrary library;
    RebuildLibrary(store, library, {}, readAhead->Take());

    EXPECT_EQ(library.At(0).itemText, u"Alpha, Revised"_s);
}

TEST_F(LibraryReadAheadTest, TheDataVersionTellsOfEveryCommitSinceTheRead) {
    std::unique_ptr<SqliteKeyValueStore> reader =
        OpenSqliteReadAhead(folder.path(), ListedValueNames());
    ASSERT_NE(reader, nullptr);
    reader->BeginBatch();
    EXPECT_EQ(SettingsStore(*reader).ReadMovieValue(u"title"_s, u"a.avi"_s), u"Alpha"_s);
    const std::optional<qint64> versionRead = reader->DataVersion();
    reader->EndBatch();
    ASSERT_TRUE(versionRead.has_value());
    EXPECT_EQ(reader->DataVersion(), versionRead);

    SettingsStore(*opened.store).WriteSetting(u"fontsize"_s, u"12"_s);

    EXPECT_NE(reader->DataVersion(), versionRead);
}

// A damaged store is kept aside and a new one made in its place: the old file's entries are not
// the new store's, though nothing was committed to the old one.
TEST_F(LibraryReadAheadTest, AStoreFileReplacedMeanwhileIsNotTaken) {
    const std::unique_ptr<LibraryReadAhead> readAhead = StartReadAhead();
    const QString storeFile = StoreFilePath(folder.path());
    ASSERT_TRUE(QFile::rename(storeFile, storeFile + u".kept"_s));
    {
        StoreOpenResult replacement = OpenSqliteStore(folder.path(), ListedValueNames());
        ASSERT_EQ(replacement.status, StoreOpenStatus::Opened);
    }

    EXPECT_FALSE(readAhead->Take().has_value());
}

TEST(LibraryReadAheadStart, NoneWhereTheStoreCannotBeReadSo) {
    QTemporaryDir folder;
    EXPECT_EQ(LibraryReadAhead::Start(folder.path()), nullptr);  // no store yet
    OpenSqliteStore(folder.path(), {});  // a store without the index of shown values
    EXPECT_EQ(LibraryReadAhead::Start(folder.path()), nullptr);
}

TEST(LibraryReadAhead, WithoutAReaderTakesNothing) {
    LibraryReadAhead readAhead(nullptr, QString(), {});
    EXPECT_FALSE(readAhead.Take().has_value());
}

}  // namespace
}  // namespace flickshelf
