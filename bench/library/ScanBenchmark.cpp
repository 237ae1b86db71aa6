// The folder scan over a large tree beside a plain recursive listing of the same tree: 5,000
// folders holding 100,000 files, 20,000 of them movies, scanned into a library that already
// holds 20,000 movies (half of them named like movies of the tree).

#include "BenchReport.h"
#include "InMemoryKeyValueStore.h"
#include "SilentDialogs.h"
#include "library/LibraryScanner.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

constexpr int kTopFolders = 50;
constexpr int kFoldersPerTop = 99;  // 50 + 50 * 99 = 5,000 folders below the root
constexpr int kMoviesPerFolder = 4;
constexpr int kOtherFilesPerFolder = 16;
constexpr int kLibraryMovies = 20000;

QString MovieName(int folder, int movie) {
    return u"movie-"_s + QString::number(folder) + u'-' + QString::number(movie) + u".avi"_s;
}

// The tree, written once per run.
class MovieTree {
public:
    MovieTree() {
        int folderNumber = 0;
        for (int top = 0; top < kTopFolders; ++top) {
            const QString topPath = dir_.path() + u"/Top "_s + QString::number(top);
            Fill(topPath, folderNumber++);
            for (int sub = 0; sub < kFoldersPerTop; ++sub) {
                Fill(topPath + u"/Sub "_s + QString::number(sub), folderNumber++);
            }
        }
        folders_ = folderNumber;
    }
    QString Root() const { return QDir::toNativeSeparators(dir_.path()); }
    int Folders() const { return folders_; }

private:
    static void Fill(const QString& folder, int folderNumber) {
        QDir().mkpath(folder);
        for (int movie = 0; movie < kMoviesPerFolder; ++movie) {
            Touch(folder + u'/' + MovieName(folderNumber, movie));
        }
        for (int other = 0; other < kOtherFilesPerFolder; ++other) {
            Touch(folder + u"/extra-"_s + QString::number(other) + u".txt"_s);
        }
    }
    static void Touch(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            qFatal("cannot write the benchmark tree");
        }
    }

    QTemporaryDir dir_;
    int folders_ = 0;
};

const MovieTree& Tree() {
    static const MovieTree tree;
    return tree;
}

// 20,000 movies: every other one named like a movie of the tree, so the scan skips 10,000 of
// the tree's movies and adds the other 10,000.
std::unique_ptr<MovieLibrary> FilledLibrary() {
    auto library = std::make_unique<MovieLibrary>();
    for (int i = 0; i < kLibraryMovies; ++i) {
        const QString name = i % 2 == 0
                                 ? MovieName(i / 2 / kMoviesPerFolder, i / 2 % kMoviesPerFolder)
                                 : u"known-"_s + QString::number(i) + u".avi"_s;
        library->Append(u"/library/"_s + name, name);
    }
    return library;
}

void BM_Scan(benchmark::State& state) {
    const MovieTree& tree = Tree();
    const QTemporaryDir dataFolder;
    const PosterStore posters(dataFolder.path() + u"/Thumbs/"_s);
    test::SilentDialogs dialogs;
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        test::InMemoryKeyValueStore backend;
        SettingsStore store(backend);
        std::unique_ptr<MovieLibrary> library = FilledLibrary();
        LibraryScanner scanner(store, *library, dialogs, {}, posters, {});
        state.ResumeTiming();

        scanner.ScanFolder(tree.Root(), true);

        state.PauseTiming();
        added = library->Count() - kLibraryMovies;
        library.reset();
        state.ResumeTiming();
    }
    if (added != kLibraryMovies / 2) {
        state.SkipWithError("the scan added an unexpected number of movies");
    }
    state.counters["added"] = added;
}

void BM_PlainListing(benchmark::State& state) {
    const MovieTree& tree = Tree();
    qsizetype listed = 0;
    // Lists the same movie files the scan finds, under the same pattern.
    for (auto _ : state) {
        QStringList paths;
        QDirIterator it(tree.Root(), {u"*.avi"_s}, QDir::Files | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            paths.append(it.next());
        }
        listed = paths.size();
        benchmark::DoNotOptimize(paths);
    }
    state.counters["listed"] = static_cast<double>(listed);
    state.counters["folders"] = tree.Folders();
}

// Repeated so that the mean of each evens out the load of a shared machine.
BENCHMARK(BM_PlainListing)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(BM_Scan)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();

FLICKSHELF_FIGURE("scan", "BM_Scan", "BM_PlainListing", "ms");

}  // namespace
}  // namespace flickshelf
