// A whole web lookup against the loopback fixture server (search result, title page, plot
// summary, user comments of realistic size and a 200 KB poster), into the SQLite store on disk
// (every value durable when it is written) and the window's own pane and poster, drawn at the
// end, beside the same five fetches made on their own in the same run: the difference is what
// the lookup adds of its own (decoding, extraction, storing, the poster file, the pane).
#include "BenchReport.h"
#include "FixtureHttpServer.h"
#include "SilentDialogs.h"
#include "WebPages.h"
#include "lookup/LookupDriver.h"
#include "net/PageFetcher.h"
#include "platform/RateLimitedPump.h"
#include "store/SqliteStoreOpening.h"
#include "ui/MainWindow.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

const QString kMoviePath = u"/movies/Night Train.avi"_s;
const QString kSearchAddress =
    u"http://www.google.com/search?q=Night+Train+imdb&ie=utf-8&oe=utf-8&aq=t"
    u"&rls=org.mozilla:en-US:official&client=firefox-a"_s;
const QString kTitlePage = u"http://www.imdb.com/title/tt0000001/"_s;
const QString kPosterLink = u"http://posters.test/tt1.jpg"_s;

// The fixture web and a fetcher that reaches it as the HTTP proxy for every host.
struct FixtureWeb {
    FixtureWeb() {
        server.Respond(
            u"/search?q=Night+Train+imdb&ie=utf-8&oe=utf-8&aq=t"
            u"&rls=org.mozilla:en-US:official&client=firefox-a"_s,
            test::FixtureHttpServer::Page(bench::SearchPage()));
        server.Respond(u"/title/tt0000001/"_s, test::FixtureHttpServer::Page(bench::TitlePage()));
        server.Respond(u"/title/tt0000001/plotsummary"_s,
                       test::FixtureHttpServer::Page(bench::PlotPage()));
        server.Respond(u"/title/tt0000001/usercomments"_s,
                       test::FixtureHttpServer::Page(bench::CommentsPage()));
        server.Respond(u"/tt1.jpg"_s, test::FixtureHttpServer::Page(bench::Poster(), "image/jpeg"));
    }

    static PageFetcherOptions Options(const test::FixtureHttpServer& server) {
        PageFetcherOptions options;
        options.environment = [proxy = server.ProxyUrl()](const QString& name) {
            return name == u"http_proxy"_s ? proxy : QString();
        };
        return options;
    }

    test::FixtureHttpServer server;
    // The program's own pump: events run at the window's bounded rate.
    EventPump pump = WindowEventPump();
    PageFetcher fetcher{pump, Options(server)};
};

void BM_WebLookup(benchmark::State& state) {
    FixtureWeb web;
    test::SilentDialogs dialogs;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir temp;
        const QString folder = temp.path() + u"/Thumbs/"_s;
        PosterStore posters(folder, web.pump);
        StoreOpenResult opened = OpenSqliteStore(temp.path());
        SettingsStore store(*opened.store);
        MovieLibrary library;
        library.Append(kMoviePath, u"Night Train.avi"_s);
        auto window = std::make_unique<MainWindow>(store, library);
        window->show();
        QCoreApplication::processEvents();
        LookupDriver driver(library, store, web.fetcher, *window, dialogs, posters, web.pump);
        state.ResumeTiming();

        driver.ItemClick(1);
        QCoreApplication::processEvents();  // the pane and the poster drawn

        state.PauseTiming();
        if (opened.status != StoreOpenStatus::Opened ||
            store.ReadMovieValue(u"reviews"_s, u"Night Train.avi"_s).isEmpty() ||
            !QFile::exists(folder + u"1.jpg"_s) ||
            !window->Pane().Text().startsWith(u"Night Train (1999)\n"_s)) {
            state.SkipWithError("the lookup did not complete");
        }
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void BM_PageFetches(benchmark::State& state) {
    FixtureWeb web;
    qsizetype bytes = 0;
    for (auto _ : state) {
        bytes += web.fetcher.webgetsource(kSearchAddress).size();
        bytes += web.fetcher.webgetsource(kTitlePage).size();
        bytes += web.fetcher.HttpGetRaw(kPosterLink).size();
        bytes += web.fetcher.webgetsource(kTitlePage + u"plotsummary"_s).size();
        bytes += web.fetcher.webgetsource(kTitlePage + u"usercomments"_s).size();
    }
    if (bytes / std::max<qsizetype>(1, state.iterations()) < 400 * 1024) {
        state.SkipWithError("the fetches brought less than the pages");
    }
}

BENCHMARK(BM_WebLookup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageFetches)->Unit(benchmark::kMillisecond);
FLICKSHELF_FIGURE("web-lookup", "BM_WebLookup", "BM_PageFetches", "ms");

}  // namespace
}  // namespace flickshelf
