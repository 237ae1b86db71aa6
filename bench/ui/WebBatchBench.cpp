// "Update IMDB Information" over 300 movies without records against an instant local web (the
// loopback fixture server, pages of realistic size), in the real window over the SQLite store on
// disk, with a poster folder that already holds 100,000 posters. Beside it, curl making the same
// 1,500 requests through the same proxy, one after another: what a plain client needs for them;
// and the batch's durable writes (each poster and record flushed) done plainly.
#include "BenchReport.h"
#include "DurableWrites.h"
#include "FixtureHttpServer.h"
#include "SilentDialogs.h"
#include "WebPages.h"
#include "model/MovieFields.h"
#include "store/JoinedList.h"
#include "store/SqliteStoreOpening.h"
#include "ui/MainController.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include "/tmp/i24io/perfctl.h"

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

constexpr int kMovies = 300;
constexpr int kPostersTaken = 100000;
const QString kSearchTail =
    u"+imdb&ie=utf-8&oe=utf-8&aq=t&rls=org.mozilla:en-US:official&client=firefox-a"_s;
const QString kTitlePage = u"http://www.imdb.com/title/tt0000001/"_s;

QString MovieTitle(int movie) {
    return u"Night Train %1"_s.arg(movie, 3, 10, QChar(u'0'));
}

// Every movie's search finds the same title page.
struct LocalWeb {
    LocalWeb() {
        const QByteArray search = test::FixtureHttpServer::Page(bench::SearchPage());
        server.SetFallback([search](const test::ReceivedRequest& request) {
            return request.target.startsWith(u"/search?"_s) ? search : QByteArray();
        });
        server.Respond(u"/title/tt0000001/"_s, test::FixtureHttpServer::Page(bench::TitlePage()));
        server.Respond(u"/title/tt0000001/plotsummary"_s,
                       test::FixtureHttpServer::Page(bench::PlotPage()));
        server.Respond(u"/title/tt0000001/usercomments"_s,
                       test::FixtureHttpServer::Page(bench::CommentsPage()));
        server.Respond(u"/tt1.jpg"_s, test::FixtureHttpServer::Page(bench::Poster(), "image/jpeg"));
    }
    test::FixtureHttpServer server;
};

void FillPosterFolder(const QString& folder, int posters) {
    QDir().mkpath(folder);
    for (int number = 1; number <= posters; ++number) {
        QFile file(folder + QString::number(number) + u".jpg"_s);
        if (!file.open(QIODevice::WriteOnly)) {
            qFatal("cannot fill the poster folder");
        }
    }
}

void BM_WebBatch(benchmark::State& state) {
    LocalWeb web;
    test::SilentDialogs dialogs;
    PageFetcherOptions fetcher;
    fetcher.environment = [proxy = web.server.ProxyUrl()](const QString& name) {
        return name == u"http_proxy"_s ? proxy : QString();
    };
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir data;
        FillPosterFolder(data.path() + u"/Thumbs/"_s, kPostersTaken);
        StoreOpenResult opened = OpenSqliteStore(data.path(), ListedValueNames());
        SettingsStore store(*opened.store);
        QStringList paths;
        for (int movie = 1; movie <= kMovies; ++movie) {
            paths.append(u"/films/"_s + MovieTitle(movie) + u".avi"_s);
        }
        store.WriteSetting(u"movies"_s, JoinList(paths));
        MovieLibrary library;
        auto controller = std::make_unique<MainController>(
            store, library, dialogs,
            MainController::Options{
                .userDataFolder = data.path(), .homePage = {}, .fetcher = fetcher});
        controller->Load();  // the first movie looked up while the window shows
        QCoreApplication::processEvents();
        state.ResumeTiming();

        controller->Window().Menu().settingsUpdateImdb->trigger();
        QCoreApplication::processEvents();

        state.PauseTiming();
        const QString last = MovieTitle(kMovies) + u".avi"_s;
        if (store.ReadMovieValue(u"reviews"_s, last).isEmpty() ||
            !QFile::exists(store.ReadMovieValue(u"picture"_s, last))) {
            state.SkipWithError("the batch did not look every movie up");
        }
        controller.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["movies"] = kMovies - 1;
}

// The batch's requests (search, title page, poster, plot summaries, user comments for every
// movie after the first) made by curl through the same tunnelling proxy.
void BM_PlainClient(benchmark::State& state) {
    LocalWeb web;
    QTemporaryDir temp;
    const QString config = temp.filePath(u"requests"_s);
    {
        QFile file(config);
        file.open(QIODevice::WriteOnly);
        for (int movie = 2; movie <= kMovies; ++movie) {
            QString query = MovieTitle(movie);
            query.replace(u' ', u'+');
            for (const QString& url :
                 {u"http://www.google.com/search?q="_s + query + kSearchTail, kTitlePage,
                  u"http://posters.test/tt1.jpg"_s, kTitlePage + u"plotsummary"_s,
                  kTitlePage + u"usercomments"_s}) {
                file.write("url = \"" + url.toUtf8() + "\"\noutput = \"/dev/null\"\n");
            }
        }
    }
    for (auto _ : state) {
        QProcess curl;
        curl.start(u"curl"_s, {u"--silent"_s, u"--proxytunnel"_s, u"--proxy"_s,
                               web.server.ProxyUrl(), u"--config"_s, config});
        curl.waitForStarted();
        // The server answers on this thread.
        while (curl.state() != QProcess::NotRunning) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        if (curl.exitCode() != 0) {
            state.SkipWithError("curl failed");
        }
    }
}

// What the batch's posters and records cost to be durable, written plainly.
void BM_WebBatchDurableWrites(benchmark::State& state) {
    const QByteArray poster = bench::Poster();
    for (auto _ : state) {
        QTemporaryDir folder;
        bench::WriteDurably(folder.path(), poster, kMovies - 1);
    }
}

BENCHMARK(BM_PlainClient)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_WebBatch)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_WebBatchDurableWrites)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
FLICKSHELF_FIGURE("web batch of 300", "BM_WebBatch", "BM_PlainClient", "ms");
FLICKSHELF_FIGURE("web batch of 300, durable writes", "BM_WebBatchDurableWrites", "BM_PlainClient",
                  "ms");

}  // namespace
}  // namespace flickshelf
