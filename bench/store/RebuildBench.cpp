// The library rebuild at start-up over a store of 30,000 movies with full records (synopsis,
// cast, plot and reviews of realistic size), beside the rows it needs (the list of movies, each
// movie's title and rating) read straight from SQLite in one query and turned into texts: the
// difference is what two keyed reads per movie and the library's entries cost. A second figure
// puts the store's open (its checks do not read the whole file) beside a bare open and one read.
#include "BenchReport.h"
#include "CollectionGenerator.h"
#include "model/LibraryPersistence.h"
#include "model/MovieFields.h"
#include "store/JoinedList.h"
#include "store/SqliteStoreOpening.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

constexpr int kMovies = 30000;

// The store file, made once for all cases.
class BenchStore {
public:
    BenchStore() {
        StoreOpenResult opened = OpenSqliteStore(folder_.path(), ListedValueNames());
        SettingsStore store(*opened.store);
        const KeyValueBatch batch = store.Batch();
        QStringList paths;
        for (int i = 0; i < kMovies; ++i) {
            // Folders of a hundred movies, as the collection generator names them.
            const QString movieKey = bench::MovieName(i) + u".avi"_s;
            paths.append(u"/home/user/Videos/"_s + bench::MovieName(i / 100 * 7919 % 100000) +
                         u" Collection/"_s + movieKey);
            bench::WriteRecord(store, movieKey, bench::RecordOf(i),
                               u"/home/user/.local/share/Reelnook/Thumbs/%1.jpg"_s.arg(i));
        }
        store.WriteSetting(u"movies"_s, JoinList(paths));
    }
    QString Folder() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
};

const BenchStore& Store() {
    static const BenchStore store;
    return store;
}

void BM_Rebuild(benchmark::State& state) {
    StoreOpenResult opened = OpenSqliteStore(Store().Folder(), ListedValueNames());
    SettingsStore store(*opened.store);
    for (auto _ : state) {
        auto library = std::make_unique<MovieLibrary>();
        RebuildLibrary(store, *library);
        benchmark::DoNotOptimize(library->Count());
        state.PauseTiming();
        library.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Rebuild)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_SqliteBaseline(benchmark::State& state) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(StoreFilePath(Store().Folder())).constData(), &raw,
                    SQLITE_OPEN_READONLY, nullptr);
    const SqliteConnection db(raw);
    // The list of movies in one keyed read, then every title and rating in one query.
    const QByteArray rootKey = SettingsStore::RootKeyPath().toCaseFolded().toUtf8();
    const SqliteStatement movies =
        PrepareStatement(db.get(),
                         "SELECT data FROM registry_values WHERE folded_key_path = ?1 AND"
                         " folded_value_name = 'movies'");
    sqlite3_bind_text(movies.get(), 1, rootKey.constData(), int(rootKey.size()), SQLITE_STATIC);
    const SqliteStatement select =
        PrepareStatement(db.get(),
                         "SELECT folded_key_path, value_type, data FROM registry_values"
                         " WHERE folded_value_name IN ('title', 'rating')");
    for (auto _ : state) {
        auto texts = std::make_unique<std::vector<QString>>();
        texts->reserve(kMovies * 2 + 1);
        if (sqlite3_step(movies.get()) == SQLITE_ROW) {
            texts->push_back(
                QString::fromUtf8(static_cast<const char*>(sqlite3_column_blob(movies.get(), 0)),
                                  sqlite3_column_bytes(movies.get(), 0)));
        }
        sqlite3_reset(movies.get());
        while (sqlite3_step(select.get()) == SQLITE_ROW) {
            texts->push_back(
                QString::fromUtf8(static_cast<const char*>(sqlite3_column_blob(select.get(), 2)),
                                  sqlite3_column_bytes(select.get(), 2)));
        }
        sqlite3_reset(select.get());
        benchmark::DoNotOptimize(texts->size());
        state.PauseTiming();
        texts.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SqliteBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_Open(benchmark::State& state) {
    for (auto _ : state) {
        StoreOpenResult opened = OpenSqliteStore(Store().Folder(), ListedValueNames());
        benchmark::DoNotOptimize(opened.store.get());
    }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Opening and the first read of "movies", without the store's checks and set-up.
void BM_BareOpen(benchmark::State& state) {
    const QByteArray rootKey = SettingsStore::RootKeyPath().toCaseFolded().toUtf8();
    for (auto _ : state) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(QFile::encodeName(StoreFilePath(Store().Folder())).constData(), &raw,
                        SQLITE_OPEN_READWRITE, nullptr);
        const SqliteConnection db(raw);
        const SqliteStatement select =
            PrepareStatement(db.get(),
                             "SELECT data FROM registry_values"
                             " WHERE folded_key_path = ?1 AND folded_value_name = 'movies'");
        sqlite3_bind_text(select.get(), 1, rootKey.constData(), int(rootKey.size()), SQLITE_STATIC);
        benchmark::DoNotOptimize(sqlite3_step(select.get()));
    }
}
BENCHMARK(BM_BareOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

FLICKSHELF_FIGURE("rebuild", "BM_Rebuild", "BM_SqliteBaseline", "ms");
FLICKSHELF_FIGURE("open", "BM_Open", "BM_BareOpen", "ms");

}  // namespace
}  // namespace flickshelf
