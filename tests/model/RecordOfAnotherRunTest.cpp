#include "model/LibraryPersistence.h"
#include "model/MovieFields.h"
#include "store/SqliteStoreOpening.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// Forwards to a real store and runs `beforeRead` once, before the first read of `valueName`: the
// moment at which another run writes.
class WriteMeanwhileStore final : public KeyValueStore {
public:
    explicit WriteMeanwhileStore(KeyValueStore& inner) : inner_(inner) {}

    void WriteBeforeReadOf(const QString& valueName, std::function<void()> write) {
        valueName_ = valueName;
        write_ = std::move(write);
    }
    QString RegistryReadString(const QString& keyPath, const QString& valueName) override {
        if (write_ && valueName.compare(valueName_, Qt::CaseInsensitive) == 0) {
            std::exchange(write_, nullptr)();
        }
        return inner_.RegistryReadString(keyPath, valueName);
    }
    void RegistryWriteString(const QString& keyPath, const QString& valueName,
                             const QString& text) override {
        inner_.RegistryWriteString(keyPath, valueName, text);
    }
    void BeginBatch() override { inner_.BeginBatch(); }
    void EndBatch() override { inner_.EndBatch(); }

private:
    KeyValueStore& inner_;
    QString valueName_;
    std::function<void()> write_;
};

// Two runs of the program on one store file: this one rebuilt its library, the other writes
// "a.avi"'s record (a lookup of its own) before this one first shows the movie.
class RecordOfAnotherRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        thisRun = OpenSqliteStore(folder.path(), ListedValueNames());
        otherRun = OpenSqliteStore(folder.path(), ListedValueNames());
        ASSERT_EQ(thisRun.status, StoreOpenStatus::Opened);
        ASSERT_EQ(otherRun.status, StoreOpenStatus::Opened);
        SettingsStore first(*thisRun.store);
        first.WriteSetting(u"movies"_s, u"/m/a.avi|/m/b.avi"_s);
        WriteRecord(first, u"a.avi"_s, u"Old"_s, u"5.0"_s, u"Old plot."_s);
    }

    static void WriteRecord(SettingsStore& store, const QString& movieKey, const QString& title,
                            const QString& rating, const QString& plot) {
        const KeyValueBatch batch = store.Batch();
        store.WriteMovieValue(u"title"_s, movieKey, title);
        store.WriteMovieValue(u"rating"_s, movieKey, rating);
        store.WriteMovieValue(u"synopsis"_s, movieKey, plot + u" In short."_s);
        store.WriteMovieValue(u"plot"_s, movieKey, plot);
    }
    void OtherRunWrites(const QString& movieKey, const QString& title, const QString& plot) {
        SettingsStore other(*otherRun.store);
        WriteRecord(other, movieKey, title, u"9.1"_s, plot);
    }

    QTemporaryDir folder;
    StoreOpenResult thisRun;
    StoreOpenResult otherRun;
    MovieLibrary library;
};

// Written after the rebuild: the listed title and rating are not the record's any more, so the
// movie keeps nothing of what was read at the start and is shown through its stored record; its
// row shows the new title and rating.
TEST_F(RecordOfAnotherRunTest, WrittenBeforeTheFirstShowTheRowAndTheCacheFollowTheRecord) {
    SettingsStore store(*thisRun.store);
    RebuildLibrary(store, library);
    OtherRunWrites(u"a.avi"_s, u"New"_s, u"New plot."_s);
    OtherRunWrites(u"b.avi"_s, u"Bee"_s, u"Bee plot."_s);
    std::vector<int> changed;
    QObject::connect(&library, &MovieLibrary::ItemChanged,
                     [&changed](int index) { changed.push_back(index); });

    for (const int index : {0, 1}) {
        const MovieCache& cache = library.CacheAt(index);
        EXPECT_TRUE(cache.title.isEmpty() && cache.rating.isEmpty() && cache.synopsis.isEmpty() &&
                    cache.plot.isEmpty())
            << "movie " << index << " shows \"" << cache.title.toStdString() << "\" over \""
            << cache.plot.toStdString() << "\"";
    }
    EXPECT_EQ(library.At(0).itemText, u"New"_s);
    EXPECT_EQ(library.At(0).subItems, QStringList{u"9.1"_s});
    EXPECT_EQ(library.At(1).itemText, u"Bee"_s);
    EXPECT_EQ(library.At(1).subItems, QStringList{u"9.1"_s});
    EXPECT_EQ(changed, (std::vector<int>{0, 1}));
}

// Written while this run reads the movie's texts: the read sees the record as it was when the
// read began, whole, so the movie shows the values listed and their texts.
TEST_F(RecordOfAnotherRunTest, WrittenDuringTheReadTheMovieShowsOneRecordWhole) {
    WriteMeanwhileStore watched(*thisRun.store);
    SettingsStore store(watched);
    RebuildLibrary(store, library);
    watched.WriteBeforeReadOf(u"synopsis"_s,
                              [this] { OtherRunWrites(u"a.avi"_s, u"New"_s, u"New plot."_s); });

    const MovieCache& cache = library.CacheAt(0);

    EXPECT_EQ(cache.title, u"Old"_s);
    EXPECT_EQ(cache.rating, u"5.0"_s);
    EXPECT_EQ(cache.synopsis, u"Old plot. In short."_s);
    EXPECT_EQ(cache.plot, u"Old plot."_s);
    EXPECT_EQ(library.At(0).itemText, u"Old"_s);
}

}  // namespace
}  // namespace flickshelf
