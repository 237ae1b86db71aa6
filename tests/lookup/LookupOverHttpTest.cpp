// The whole web lookup through the real fetcher: every request goes through the fixture server
// as an HTTP proxy on the loopback interface, so the real addresses are used and nothing leaves
// the machine.
#include "lookup/LookupDriver.h"

#include "FixtureHttpServer.h"
#include "InMemoryKeyValueStore.h"
#include "LookupPages.h"
#include "RecordingMovieDisplay.h"
#include "ScriptedDialogs.h"
#include "lookup/EntityDecoder.h"
#include "lookup/imdb/PlotSummaryScraper.h"
#include "lookup/imdb/WebTitleSearch.h"
#include "net/PageFetcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;
using namespace test::lookup_pages;

// Scripts the five replies one lookup needs, starts it with a single click on the only movie in
// the library, then checks what it left behind. The server's request log, the settings store, the
// temporary folder and the recording display are shared with the code under test, so the
// assertions read results from them and not from return values.
TEST(LookupOverHttpTest, WebLookupThroughTheFetcherStoresThePagesValuesAndThePosterBytes) {
    test::FixtureHttpServer server;
    QByteArray image = "\xFF\xD8\xFF\xE0";
    // Puts all 256 byte values, zero included, each before a blank line, making 4 + 256 * 5 = 1284
    // bytes. A body cut at a zero byte or split again at a blank line would fail the final
    // comparison.
    for (int byte = 0; byte < 256; ++byte) {
        image.append(static_cast<char>(byte)).append("\r\n\r\n");
    }
    server.Respond(SearchPath(u"Night+Train"_s),
                   test::FixtureHttpServer::Page(SearchResultBody().toLatin1()));
    server.Respond(u"/title/tt0000001/"_s,
                   test::FixtureHttpServer::Page(TitlePageBody().toLatin1()));
    // A first chunk of 40 bytes ends inside the plot sentence, after "When th", so a size line
    // left in the body would corrupt the stored plot.
    server.Respond(u"/title/tt0000001/plotsummary"_s,
                   test::FixtureHttpServer::ChunkedPage(PlotPageBody().toLatin1(), {40, 60}));
    server.Respond(u"/title/tt0000001/usercomments"_s,
                   test::FixtureHttpServer::Page(CommentsPageBody().toLatin1()));
    server.Respond(u"/tt1.jpg"_s, test::FixtureHttpServer::Page(image, "image/jpeg"));

    const EventPump pump = [] { QCoreApplication::processEvents(); };
    PageFetcherOptions options;
    options.timeLimit = std::chrono::seconds(5);
    // Only http_proxy gets a value, so a proxy setting of the machine running the test cannot come
    // in through this hook.
    options.environment = [&server](const QString& name) {
        return name == u"http_proxy"_s ? server.ProxyUrl() : QString();
    };
    PageFetcher fetcher(pump, options);
    QTemporaryDir temp;
    // The folder is not created here, so opening the poster below also proves that the lookup made
    // it.
    const QString folder = temp.path() + u"/Thumbs/"_s;
    PosterStore posters(folder, pump);
    test::InMemoryKeyValueStore backend;
    SettingsStore store(backend);
    MovieLibrary library;
    library.Append(u"/movies/Night Train.avi"_s, u"Night Train.avi"_s);
    test::RecordingMovieDisplay display(library, store);
    test::ScriptedDialogs dialogs;
    WebTitleSearch search(library, fetcher, display, display, dialogs);
    LookupDriver driver(library, store, fetcher, display, display, posters, pump);
    driver.SetSources({&search});

    // The checks follow at once, so the whole lookup must be finished when this call returns.
    driver.ItemClick(1);

    QStringList requests;
    for (const test::ReceivedRequest& request : server.Requests()) {
        requests.append(request.host + request.target);
    }
    // Comparing whole lists fixes order and count: a repeated request or a poster fetched after
    // the plot page fails.
    EXPECT_EQ(requests, (QStringList{
                            u"www.google.com"_s + SearchPath(u"Night+Train"_s),
                            u"www.imdb.com/title/tt0000001/"_s,
                            u"posters.test/tt1.jpg"_s,
                            u"www.imdb.com/title/tt0000001/plotsummary"_s,
                            u"www.imdb.com/title/tt0000001/usercomments"_s,
                        }));

    const QString key = u"Night Train.avi"_s;
    // The title keeps its outer spaces and tab; trimming it would fail here.
    EXPECT_EQ(store.ReadMovieValue(u"title"_s, key), u"  Night Train (1999)\t "_s);
    EXPECT_EQ(store.ReadMovieValue(u"rating"_s, key), u"7.8"_s);
    // The chunk sizes are gone before the plot is picked out.
    const std::optional<QString> plot = ScrapePlotSummary(DecodeEntities(PlotPageBody()));
    // The next line dereferences the optional, so the test must stop if it is empty.
    ASSERT_TRUE(plot);
    EXPECT_EQ(store.ReadMovieValue(u"plot"_s, key), *plot);
    EXPECT_TRUE(store.ReadMovieValue(u"reviews"_s, key).contains(u"A quiet gem"_s));

    const QString posterPath = folder + u"1.jpg"_s;
    EXPECT_EQ(store.ReadMovieValue(u"picture"_s, key), posterPath);
    QFile poster(posterPath);
    // Without the Text flag, no line endings are translated and the bytes compare exactly.
    ASSERT_TRUE(poster.open(QIODevice::ReadOnly));
    EXPECT_EQ(poster.readAll(), image);
    EXPECT_TRUE(display.calls.contains(u"Poster(0:"_s + posterPath + u')'));
    EXPECT_EQ(display.calls.last(), u"FocusList"_s);
}

}  // namespace
}  // namespace flickshelf
