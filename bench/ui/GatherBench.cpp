// "Update IMDB Information" over a folder-per-movie collection of 5,000 movies, each with an
// information file and a poster beside it, in the real window over the SQLite store on disk:
// every record is gathered from its files, its poster copied into the poster folder. Beside it,
// the same files read, parsed and copied plainly, and the durable writes the batch cannot go
// below (each poster and record flushed, done plainly). Run with a poster folder that holds no
// poster and one that holds 100,000 already.
#include "BenchReport.h"
#include "CollectionGenerator.h"
#include "DurableWrites.h"
#include "SilentDialogs.h"
#include "model/MovieFields.h"
#include "store/SqliteStoreOpening.h"
#include "ui/MainController.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cstring>
#include <memory>
#include "/tmp/i24io/perfctl.h"

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

constexpr bench::CollectionShape kShape{
    .folders = 50, .moviesPerFolder = 100, .informationFiles = true};

struct Collection {
    Collection() : moviePaths(bench::WriteCollection(root.path(), kShape)) {}
    QTemporaryDir root;
    QStringList moviePaths;
};

const Collection& TheCollection() {
    static const Collection collection;
    return collection;
}

void FillPosterFolder(const QString& folder, int posters) {
    QDir().mkpath(folder);
    for (int number = 1; number <= posters; ++number) {
        QFile file(folder + QString::number(number) + u".jpg"_s);
        if (!file.open(QIODevice::WriteOnly)) {
            qFatal("cannot fill the poster folder");
        }
    }
}

void Gather(benchmark::State& state, int taken) {
    const Collection& collection = TheCollection();
    test::SilentDialogs dialogs;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir data;
        FillPosterFolder(data.path() + u"/Thumbs/"_s, taken);
        StoreOpenResult opened = OpenSqliteStore(data.path(), ListedValueNames());
        SettingsStore store(*opened.store);
        store.WriteSetting(u"dirs2scan"_s, QDir::toNativeSeparators(collection.root.path()));
        MovieLibrary library;
        auto controller = std::make_unique<MainController>(
            store, library, dialogs,
            MainController::Options{.userDataFolder = data.path(), .homePage = {}});
        controller->Load();  // the rescan; the first movie gathered while the window shows
        QCoreApplication::processEvents();
        state.ResumeTiming();

        controller->Window().Menu().settingsUpdateImdb->trigger();
        QCoreApplication::processEvents();

        state.PauseTiming();
        const QString last = MovieKeyOf(collection.moviePaths.last());
        if (library.Count() != collection.moviePaths.size() ||
            store.ReadMovieValue(u"plot"_s, last).isEmpty() ||
            !QFile::exists(store.ReadMovieValue(u"picture"_s, last))) {
            state.SkipWithError("the batch did not gather every movie");
        }
        controller.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["movies"] = static_cast<double>(collection.moviePaths.size());
}

void BM_GatherNoPostersTaken(benchmark::State& state) {
    Gather(state, 0);
}

void BM_Gather100000PostersTaken(benchmark::State& state) {
    Gather(state, 100000);
}

// Each movie's information file read and parsed to its end, its poster read and written into a
// folder under a new name.
void BM_PlainReadParseCopy(benchmark::State& state) {
    const Collection& collection = TheCollection();
    for (auto _ : state) {
        QTemporaryDir copies;
        qint64 tokens = 0;
        int number = 0;
        for (const QString& moviePath : collection.moviePaths) {
            const QString base = moviePath.chopped(4);
            QFile information(base + u".nfo"_s);
            information.open(QIODevice::ReadOnly);
            QXmlStreamReader reader(information.readAll());
            while (!reader.atEnd()) {
                reader.readNext();
                ++tokens;
            }
            QFile poster(base + u"-poster.jpg"_s);
            poster.open(QIODevice::ReadOnly);
            QFile copy(copies.path() + u'/' + QString::number(++number) + u".jpg"_s);
            copy.open(QIODevice::WriteOnly | QIODevice::NewOnly);
            copy.write(poster.readAll());
        }
        benchmark::DoNotOptimize(tokens);
    }
}

// What the gathered movies' posters and records cost to be durable, written plainly.
void BM_GatherDurableWrites(benchmark::State& state) {
    const Collection& collection = TheCollection();
    QFile poster(collection.moviePaths.first().chopped(4) + u"-poster.jpg"_s);
    poster.open(QIODevice::ReadOnly);
    const QByteArray bytes = poster.readAll();
    for (auto _ : state) {
        QTemporaryDir folder;
        bench::WriteDurably(folder.path(), bytes, static_cast<int>(collection.moviePaths.size()));
    }
}

// The gathering runs take about a minute each: one run of each, the plain one repeated.
BENCHMARK(BM_PlainReadParseCopy)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_GatherNoPostersTaken)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Gather100000PostersTaken)->Unit(benchmark::kMillisecond)->Iterations(1);
// Last: on a file system without a journal the files it removes make new files slower to create
// in the runs after it.
BENCHMARK(BM_GatherDurableWrites)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
FLICKSHELF_FIGURE("gathering 5,000", "BM_GatherNoPostersTaken", "BM_PlainReadParseCopy", "ms");
FLICKSHELF_FIGURE("gathering 5,000, over its durable writes", "BM_GatherNoPostersTaken",
                  "BM_GatherDurableWrites", "ms");
FLICKSHELF_FIGURE("durable writes of 5,000", "BM_GatherDurableWrites", "BM_PlainReadParseCopy",
                  "ms");
FLICKSHELF_FIGURE("gathering, 100,000 posters taken", "BM_Gather100000PostersTaken",
                  "BM_GatherNoPostersTaken", "ms");

}  // namespace
}  // namespace flickshelf
