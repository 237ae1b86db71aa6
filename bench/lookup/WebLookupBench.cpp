// A whole web lookup against the loopback fixture server (search result, title page, plot
// summary, user comments of realistic size and a 200 KB poster), into the SQLite store on disk
// (every value durable when it is written) and the window's own pane and poster, drawn at the
// end, beside the same five fetches made on their own in the same run: the difference is what
// the lookup adds of its own (decoding, extraction, storing, the poster file, the pane).
#include "BenchReport.h"
#include "FixtureHttpServer.h"
#include "SilentDialogs.h"
#include "lookup/LookupDriver.h"
#include "net/PageFetcher.h"
#include "platform/RateLimitedPump.h"
#include "store/SqliteStoreOpening.h"
#include "ui/MainWindow.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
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

// Markup of the kind that surrounds the markers on real pages, with a few references to decode.
QByteArray Filler(int bytes, const char* tag) {
    QByteArray filler;
    for (int line = 0; filler.size() < bytes; ++line) {
        filler += "<div class=\"" + QByteArray(tag) + "\" id=\"f" + QByteArray::number(line) +
                  "\"><a href=\"/list/ls" + QByteArray::number(line * 7) +
                  "/\">Don&#x27;t miss &quot;this&quot;</a> <span>" + QByteArray(120, 'x') +
                  "</span></div>\n";
    }
    return filler;
}

QByteArray SearchPage() {
    return "<html><head><title>Night Train - Search</title></head><body>\n" + Filler(20000, "g") +
           "<h3><a href=\"http://www.imdb.com/title/tt0000001/\" class=\"l\">Night Train - "
           "IMDb</a></h3>\n" +
           Filler(40000, "g") + "</body></html>\n";
}

QByteArray TitlePage() {
    QByteArray cast;
    for (int row = 1; row <= 15; ++row) {
        const QByteArray n = QByteArray::number(row);
        const QByteArray click = "onclick=\"(new Image()).src='/rg/castlist/position-" + n + "';\"";
        cast += "<tr><td class=\"hs\"><a href=\"/name/nm" + n + "/\" " + click +
                "><img src=\"/x.gif\"></a></td><td class=\"nm\"><a href=\"/name/nm" + n + "/\" " +
                click + ">Actor Number " + n + "</a></td><td class=\"ddd\"> ... </td>" +
                "<td class=\"char\"><a href=\"/character/ch" + n + "/\">Character " + n +
                "</a></td></tr>\n";
    }
    return "<html><head><title>Night Train (1999)</title>\n"
           "<meta name=\"description\" content=\"A night watchman&#x27;s last shift on the last "
           "train of the night. Visit IMDb for photos, showtimes, and more.\">\n" +
           Filler(40000, "head") + "<script>var __vrtg = '7.8/10';</script></head><body>\n" +
           "<a name=\"poster\" href=\"/media/tt0000001\"><img border=\"0\" "
           "src=\"http://posters.test/tt1.jpg\" height=\"140\"></a>\n" +
           Filler(20000, "info") + "<table class=\"cast\">\n" + cast +
           "<tr><td class=\"nm\"><a href=\"/full\" onclick=\"(new Image()).src='/rg/more';\">"
           "more</a></td></tr></table>\n" +
           Filler(60000, "foot") + "</body></html>\n";
}

QByteArray PlotPage() {
    QByteArray plots;
    for (int paragraph = 1; paragraph <= 5; ++paragraph) {
        plots += "<p class=\"plotpar\">\n" + QByteArray(600, 'p') +
                 " the watchman&#x27;s story.\n<i>\nWritten by\n<a "
                 "href=\"/SearchPlotWriters?w=a\">someone@example.test</a>\n</i>\n</p>\n\n";
    }
    return "<html><body>\n" + Filler(15000, "head") + plots + "<hr>\n" + Filler(20000, "foot") +
           "</body></html>\n";
}

QByteArray CommentsPage() {
    QByteArray reviews;
    for (int review = 1; review <= 10; ++review) {
        const QByteArray n = QByteArray::number(review);
        reviews += "<small>" + n + " out of " + n +
                   "0 people found the following comment useful:-</small><br>\n"
                   "<a href=\"/user/ur" +
                   n + "/\"><b>Review heading " + n +
                   "</b></a>, <small>1 January 2005</small><br>\n"
                   "<p><b>*** This comment may contain spoilers ***</b></p>\n<p>\n" +
                   QByteArray(1200, 'r') + "<br>It stayed with me.\n</p>\n" +
                   Filler(2000, "review");
    }
    return "<html><body>\n" + Filler(30000, "head") + reviews + Filler(20000, "foot") +
           "</body></html>\n";
}

QByteArray Poster() {
    QByteArray image(200 * 1024, '\0');
    QRandomGenerator random(42);
    random.fillRange(reinterpret_cast<quint32*>(image.data()), image.size() / 4);
    return "\xFF\xD8\xFF\xE0" + image;
}

// The fixture web and a fetcher that reaches it as the HTTP proxy for every host.
struct FixtureWeb {
    FixtureWeb() {
        server.Respond(
            u"/search?q=Night+Train+imdb&ie=utf-8&oe=utf-8&aq=t"
            u"&rls=org.mozilla:en-US:official&client=firefox-a"_s,
            test::FixtureHttpServer::Page(SearchPage()));
        server.Respond(u"/title/tt0000001/"_s, test::FixtureHttpServer::Page(TitlePage()));
        server.Respond(u"/title/tt0000001/plotsummary"_s,
                       test::FixtureHttpServer::Page(PlotPage()));
        server.Respond(u"/title/tt0000001/usercomments"_s,
                       test::FixtureHttpServer::Page(CommentsPage()));
        server.Respond(u"/tt1.jpg"_s, test::FixtureHttpServer::Page(Poster(), "image/jpeg"));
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
