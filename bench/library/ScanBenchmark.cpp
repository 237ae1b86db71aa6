// The folder scan over a collection of 1,000 folders of 100 movie files each (100,000 files,
// varied names), into the SQLite store on disk and the window's movie list, beside `find`
// listing the same tree in the same run. Two scans: the start-up rescan, where every file is
// listed already, and "Add Movies..." into an empty library, where every file joins the library,
// the list and the key index, and the paths are written to the store.
#include "BenchReport.h"
#include "CollectionGenerator.h"
#include "SilentDialogs.h"
#include "library/FolderWalk.h"
#include "library/LibraryScanner.h"
#include "model/MovieFields.h"
#include "store/JoinedList.h"
#include "store/SqliteStoreOpening.h"
#include "ui/MovieListView.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <memory>
#include <vector>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

constexpr bench::CollectionShape kShape{.folders = 1000, .moviesPerFolder = 100};

struct Collection {
    Collection() : moviePaths(bench::WriteCollection(root.path(), kShape)) {
        for (QString& path : moviePaths) {
            path = QDir::toNativeSeparators(path);
        }
        // A library holds its movies in the order its scans found them, and start-up rebuilds it
        // from that stored list.
        QStringList inScanOrder;
        for (const MovieFolder& folder : WalkMovieFolders(Root()).value_or(QList<MovieFolder>{})) {
            for (const QString& name : folder.movieFiles) {
                inScanOrder.append(ChildPath(folder.path, name));
            }
        }
        storedMovies = JoinList(inScanOrder);
    }
    QString Root() const { return QDir::toNativeSeparators(root.path()); }
    QTemporaryDir root;
    QStringList moviePaths;
    QString storedMovies;  // "movies" as the scan of Root() leaves it
};

const Collection& TheCollection() {
    static const Collection collection;
    return collection;
}

// What the window holds when a scan starts: a store on disk, the library and its list.
struct Window {
    explicit Window(const Collection& collection, bool listedAlready)
        : opened(OpenSqliteStore(data.path(), ListedValueNames())),
          store(*opened.store),
          list(std::make_unique<MovieListView>(library)),
          posters(data.path() + u"/Thumbs/"_s) {
        list->show();
        if (listedAlready) {
            // As the rebuild lists them: the stored list split, in its order.
            std::vector<MovieEntry> entries;
            entries.reserve(static_cast<size_t>(collection.moviePaths.size()));
            for (QString& path : SplitList(collection.storedMovies)) {
                QString key = MovieKeyOf(path);
                entries.push_back(MovieEntry{std::move(path), std::move(key), {}, {}});
            }
            library.Append(std::move(entries));
        }
        QCoreApplication::processEvents();
    }
    QTemporaryDir data;
    StoreOpenResult opened;
    SettingsStore store;
    MovieLibrary library;
    std::unique_ptr<MovieListView> list;
    PosterStore posters;
};

// Gives the memory freed so far back to the system, so that the next scan pays for its memory
// as the first scan of a run does, not with pages an earlier one left mapped.
void ReturnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// One scan of the collection, with the store and the list the window has. Only the scan and the
// list's drawing are timed: making the window before and closing it after are not.
void Scan(benchmark::State& state, bool listedAlready) {
    const Collection& collection = TheCollection();
    test::SilentDialogs dialogs;
    int listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<Window>(collection, listedAlready);
        LibraryScanner scanner(window->store, window->library, dialogs, {}, window->posters, {});
        ReturnFreedMemory();
        state.ResumeTiming();

        // "Add Movies..." asks whether to grab the information; the silent dialogs say No.
        scanner.ScanFolder(collection.Root(), listedAlready);
        QCoreApplication::processEvents();  // the list laid out and drawn

        state.PauseTiming();
        listed = window->list->Count();
        window.reset();
        state.ResumeTiming();
    }
    if (listed != collection.moviePaths.size()) {
        state.SkipWithError("the scan did not list every movie");
    }
    state.counters["movies"] = listed;
}

void BM_StartupRescan(benchmark::State& state) {
    Scan(state, true);
}

void BM_AddMovies(benchmark::State& state) {
    Scan(state, false);
}

// The same tree listed by find, its output read whole.
void BM_Find(benchmark::State& state) {
    const Collection& collection = TheCollection();
    qsizetype lines = 0;
    for (auto _ : state) {
        QProcess find;
        find.start(u"find"_s, {collection.Root()});
        if (!find.waitForFinished(120000)) {
            state.SkipWithError("find did not finish");
            return;
        }
        lines = find.readAllStandardOutput().count('\n');
    }
    state.counters["entries"] = static_cast<double>(lines);
}

// Repeated so that the mean of each evens out the load of a shared machine.
BENCHMARK(BM_Find)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(BM_StartupRescan)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(BM_AddMovies)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();

FLICKSHELF_FIGURE("start-up rescan", "BM_StartupRescan", "BM_Find", "ms");
FLICKSHELF_FIGURE("Add Movies", "BM_AddMovies", "BM_Find", "ms");

}  // namespace
}  // namespace flickshelf
