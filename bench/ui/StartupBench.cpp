// The window's start-up over a stored library of 30,000 movies with full records and two stored
// folders that hold the same 30,000 files, as on every start after the first: from a fresh window
// until the first movie is shown, beside the library rebuild from the same store alone. The
// difference is what the window adds: the list items, the rescan of both folders, the first
// display and the player set-up. The store's open, which the program runs before the window,
// and the event pass that draws the window afterwards are reported beside it as counters.
#include "BenchReport.h"
#include "FillerText.h"
#include "FixtureHttpServer.h"
#include "QuietStart.h"
#include "lookup/PosterFiles.h"
#include "store/JoinedList.h"
#include "store/LibraryPersistence.h"
#include "store/SqliteStoreOpening.h"
#include "ui/MainController.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// FLICKSHELF_BENCH_MOVIES makes the library smaller, for runs under a profiler.
constexpr int kDefaultMovies = 30000;
const QStringList kFolderNames{u"Movies A"_s, u"Movies B"_s};

int MovieCount() {
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("FLICKSHELF_BENCH_MOVIES", &ok);
    return ok && count > 0 ? count : kDefaultMovies;
}

// Plot summaries as a lookup stores them: paragraphs with a blank line between them.
QString Paragraphs(int count, int size, int movie) {
    QStringList paragraphs;
    for (int k = 0; k < count; ++k) {
        paragraphs.append(bench::FillerText(size, movie * count + k, u"plot"_s));
    }
    return paragraphs.join(u"\n\n"_s);
}

QString MovieTitle(int movie) {
    return u"Movie Number %1"_s.arg(movie);
}

// The first movie's poster: a small picture as a lookup would have saved it.
void WritePoster(const QString& path) {
    QImage poster(214, 317, QImage::Format_RGB32);
    QPainter painter(&poster);
    QLinearGradient gradient(0, 0, 214, 317);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(poster.rect(), gradient);
    painter.end();
    QDir().mkpath(QFileInfo(path).path());
    poster.save(path, "JPG");
}

// The data folder of a second start, made once for every case: the store with the library,
// the quiet settings and both folders in "dirs2scan", the movie files and the first poster.
class SecondStart {
public:
    SecondStart() : opened_(OpenSqliteStore(folder_.path())), settings_(*opened_.store) {
        const int movies = MovieCount();
        const QString posters = PosterFolder(folder_.path());
        QStringList folders;
        for (const QString& name : kFolderNames) {
            folders.append(QDir(folder_.path()).filePath(name));
            QDir().mkpath(folders.last());
        }
        const KeyValueBatch batch = settings_.Batch();
        QStringList paths;
        for (int i = 0; i < movies; ++i) {
            const QString movieKey = u"Movie Number %1 (%2).avi"_s.arg(i).arg(1950 + i % 70);
            paths.append(QDir(folders.at(i * folders.size() / movies)).filePath(movieKey));
            QFile(paths.last()).open(QIODevice::WriteOnly);
            settings_.WriteMovieValue(u"title"_s, movieKey, MovieTitle(i));
            settings_.WriteMovieValue(u"rating"_s, movieKey, u"%1.%2"_s.arg(i % 10).arg(i % 7));
            settings_.WriteMovieValue(u"synopsis"_s, movieKey,
                                      bench::FillerText(300, i, u"synopsis"_s));
            settings_.WriteMovieValue(u"cast"_s, movieKey,
                                      bench::FillerText(1000, i, u"Actor ... Character\r\n"_s));
            settings_.WriteMovieValue(u"picture"_s, movieKey, posters + u"%1.jpg"_s.arg(i + 1));
            settings_.WriteMovieValue(u"plot"_s, movieKey, Paragraphs(3, 660, i));
            settings_.WriteMovieValue(u"reviews"_s, movieKey,
                                      bench::FillerText(5000, i, u"<b>review<b>"_s));
        }
        WritePoster(posters + u"1.jpg"_s);
        movies_ = JoinList(paths);
        settings_.WriteSetting(u"movies"_s, movies_);
        settings_.WriteSetting(u"dirs2scan"_s, JoinList(folders));
        bench::StoreQuietSettings(settings_, folder_.path());
    }

    QString Folder() const { return folder_.path(); }
    SettingsStore& Settings() { return settings_; }
    int Movies() const { return MovieCount(); }

    // The rescan writes only what it added to "movies"; closing the window would write the whole
    // list back, so the next start finds it again.
    void RestoreMovies() { settings_.WriteSetting(u"movies"_s, movies_); }

private:
    QTemporaryDir folder_;
    StoreOpenResult opened_;
    SettingsStore settings_;
    QString movies_;
};

SecondStart& Data() {
    static SecondStart data;
    return data;
}

// Deletions and posted events of one start must not run inside the next one's time.
void SettleEvents() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void BM_Startup(benchmark::State& state) {
    SecondStart& data = Data();
    test::FixtureHttpServer proxy;
    bench::NoDialogs dialogs;
    double eventPassMs = 0;
    double openMs = 0;
    SettleEvents();
    for (auto _ : state) {
        auto library = std::make_unique<MovieLibrary>();
        auto controller = std::make_unique<MainController>(
            data.Settings(), *library, dialogs, bench::OfflineOptions(data.Folder(), proxy));
        controller->Load();

        state.PauseTiming();
        // The event pass right after start-up, in which the window is drawn.
        QElapsedTimer eventPass;
        eventPass.start();
        QCoreApplication::processEvents();
        eventPassMs += static_cast<double>(eventPass.nsecsElapsed()) / 1e6;
        const bool shown = library->Count() == data.Movies() &&
                           controller->Window().State().currentPosition == 1 &&
                           controller->Window().Pane().Text().startsWith(MovieTitle(0) + u'\n');
        controller.reset();
        library.reset();
        data.RestoreMovies();
        // The program opens the store before its window; the open's check reads the whole file.
        QElapsedTimer open;
        open.start();
        benchmark::DoNotOptimize(OpenSqliteStore(data.Folder()).status);
        openMs += static_cast<double>(open.nsecsElapsed()) / 1e6;
        SettleEvents();
        if (!shown || !bench::RanQuietly(dialogs, proxy)) {
            state.SkipWithError("start-up did not show the first stored movie quietly");
        }
        state.ResumeTiming();
    }
    state.counters["store_open_ms"] =
        benchmark::Counter(openMs, benchmark::Counter::kAvgIterations);
    state.counters["event_pass_ms"] =
        benchmark::Counter(eventPassMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_RebuildAlone(benchmark::State& state) {
    SecondStart& data = Data();
    for (auto _ : state) {
        auto library = std::make_unique<MovieLibrary>();
        RebuildLibrary(data.Settings(), *library);
        benchmark::DoNotOptimize(library->Count());
        state.PauseTiming();
        library.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RebuildAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

FLICKSHELF_FIGURE("startup", "BM_Startup", "BM_RebuildAlone", "ms");

}  // namespace
}  // namespace flickshelf
