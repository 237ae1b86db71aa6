// The first start over a store written by an earlier build, which lacks the index of shown
// values: the window shows the welcome text before the index is made, and the library is listed
// exactly as the keyed reads give it.
#include "ShownValuesIndex.h"
#include "WindowHarness.h"
#include "model/LibraryPersistence.h"
#include "model/MovieFields.h"
#include "store/JoinedList.h"
#include "store/SqliteSchema.h"
#include "store/SqliteStoreOpening.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <utility>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

using test::HasShownValuesIndex;

// Forwards to the store on disk and calls `beforeIndexes` when the window asks for the indexes.
class IndexWatchingStore final : public KeyValueStore {
public:
    // Holds the store by reference, so the store must outlive this object.
    IndexWatchingStore(KeyValueStore& inner, std::function<void()> beforeIndexes)
        : inner_(inner), beforeIndexes_(std::move(beforeIndexes)) {}

    QString RegistryReadString(const QString& keyPath, const QString& valueName) override {
        return inner_.RegistryReadString(keyPath, valueName);
    }
    void RegistryWriteString(const QString& keyPath, const QString& valueName,
                             const QString& text) override {
        inner_.RegistryWriteString(keyPath, valueName, text);
    }
    QStringList RegistryReadStrings(const QString& parentKeyPath,
                                    const QList<QStringView>& subKeyNames,
                                    const QStringList& valueNames) override {
        return inner_.RegistryReadStrings(parentKeyPath, subKeyNames, valueNames);
    }
    void BeginBatch() override { inner_.BeginBatch(); }
    void EndBatch() override { inner_.EndBatch(); }
    void MakeReadIndexes() override {
        if (beforeIndexes_) {
            // The callback is emptied before it runs, so it is called at most once, and always
            // ahead of the real indexing.
            std::exchange(beforeIndexes_, nullptr)();
        }
        inner_.MakeReadIndexes();
    }

private:
    KeyValueStore& inner_;
    std::function<void()> beforeIndexes_;
};

// A copy of what one row shows, which can still be compared after the library it came from is
// gone.
struct Listed {
    QString itemText;
    QStringList subItems;
    bool operator==(const Listed&) const = default;
};

QList<Listed> ListedOf(const MovieLibrary& library) {
    QList<Listed> listed;
    for (int i = 0; i < library.Count(); ++i) {
        listed.append({library.At(i).itemText, library.At(i).subItems});
    }
    return listed;
}

// Builds a store of 300 movies, drops its index, records the listing read without it, then starts
// the window on the same file and compares. Each opening has its own scope, so that it is closed
// before the next step.
TEST(StartupReadIndex, StoreOfAnEarlierBuildShowsTheWelcomeTextThenMakesTheIndex) {
    QTemporaryDir storeFolder;
    {
        StoreOpenResult opened = OpenSqliteStore(storeFolder.path(), ListedValueNames());
        SettingsStore store(*opened.store);
        // Declared after the store, so the batch ends before the store goes.
        const KeyValueBatch batch = store.Batch();
        QStringList paths;
        for (int i = 0; i < 300; ++i) {
            const QString movieKey = u"Movie %1.avi"_s.arg(i);
            paths.append(u"/movies/"_s + movieKey);
            // Titled, blank, untitled; rated, unrated; names in another letter case.
            if (i % 3 == 0) {
                store.WriteMovieValue(u"Title"_s, movieKey, u"Film %1"_s.arg(i));
            } else if (i % 3 == 1) {
                store.WriteMovieValue(u"title"_s, movieKey, u"  "_s);
            }
            // Titles go by threes and ratings by twos, so six movies cover every combination: 0
            // has "Film 0" and 0.5, 4 has a blank title and 4.5, 5 has neither.
            if (i % 2 == 0) {
                store.WriteMovieValue(u"RATING"_s, movieKey, u"%1.5"_s.arg(i % 10));
            }
            store.WriteMovieValue(u"plot"_s, movieKey, u"Plot %1"_s.arg(i));
        }
        store.WriteSetting(u"movies"_s, JoinList(paths));
        store.WriteSetting(u"programfiles"_s, u"/usr/"_s);
    }
    {
        sqlite3* raw = nullptr;
        // Opened without the create flag, so a wrong path fails instead of leaving a new empty
        // database.
        sqlite3_open_v2(QFile::encodeName(StoreFilePath(storeFolder.path())).constData(), &raw,
                        SQLITE_OPEN_READWRITE, nullptr);
        const SqliteConnection db(raw);
        // DROP INDEX fails if there is no such index, so SQLITE_OK also proves that the new store
        // was made with one.
        ASSERT_EQ(ExecuteSql(db.get(), (std::string("DROP INDEX ") + kShownValuesIndex).c_str()),
                  SQLITE_OK);
    }
    QList<Listed> byKeyedReads;
    {
        StoreOpenResult opened = OpenSqliteStore(storeFolder.path(), ListedValueNames());
        const SettingsStore store(*opened.store);
        MovieLibrary library;
        RebuildLibrary(store, library);
        byKeyedReads = ListedOf(library);
    }
    // Without this, two empty listings would compare equal at the end.
    ASSERT_EQ(byKeyedReads.size(), 300);
    // Opening an existing store must leave the index missing; otherwise the start below would have
    // nothing to make.
    ASSERT_FALSE(HasShownValuesIndex(storeFolder.path())) << "opening made the index";

    StoreOpenResult opened = OpenSqliteStore(storeFolder.path(), ListedValueNames());
    // The window needs the store and the store's callback needs the window, so the callback goes
    // through this pointer. It must be set before anything asks for the indexes.
    test::WindowHarness* harness = nullptr;
    QString paneBeforeIndex;
    // Stays -1 if the callback never runs, which the check for 0 then catches.
    qsizetype listedBeforeIndex = -1;
    IndexWatchingStore watching(*opened.store, [&] {
        paneBeforeIndex = harness->Window().Pane().Text();
        listedBeforeIndex = harness->Library().Count();
    });
    // Declared after the store it uses, so it is destroyed first.
    test::WindowHarness window(watching);
    harness = &window;

    window.Start();

    EXPECT_TRUE(paneBeforeIndex.startsWith(u"Welcome to Flickshelf"_s))
        << paneBeforeIndex.toStdString();
    // Nothing is listed yet when the indexes are asked for: the welcome text does not wait for the
    // library.
    EXPECT_EQ(listedBeforeIndex, 0);
    EXPECT_TRUE(HasShownValuesIndex(storeFolder.path()));
    EXPECT_EQ(ListedOf(window.Library()), byKeyedReads);
    // Once started, the pane has gone on from the welcome text to the first movie.
    EXPECT_TRUE(window.Window().Pane().Text().startsWith(u"Film 0\n"_s));
}

}  // namespace
}  // namespace flickshelf
