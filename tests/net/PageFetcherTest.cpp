#include "net/PageFetcher.h"

#include "FixtureHttpServer.h"
#include "NetTestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test::FixtureHttpServer;

QString Latin1(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}

const QByteArray kRequestTail =
    "User-Agent: Mozilla/5.0 (Windows; U; Windows NT 6.0; en-US; rv:1.9.0.10) Gecko/2009042316 "
    "Firefox/3.0.10 (.NET CLR 3.5.30729)\r\n"
    "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"
    "Accept-Language: en-us,en;q=0.5\r\n"
    "Accept-Encoding: none\r\n"
    "Accept-Charset: ISO-8859-1,utf-8;q=0.7,*;q=0.7\r\n"
    "Connection: close\r\n"
    "\r\n";

class PageFetcherTest : public ::testing::Test {
protected:
    FixtureHttpServer server;
    int pumps = 0;
    PageFetcher fetcher{[this] { ++pumps; }, test::QuickOptions()};

    QString Address() const { return u"127.0.0.1:%1"_s.arg(server.Port()); }
};

TEST_F(PageFetcherTest, SendsTheFixedRequestWithoutPortInHost) {
    server.Respond(u"/a?b=c"_s, FixtureHttpServer::Page("ok"));
    server.Respond(u"/index.html"_s, FixtureHttpServer::Page("ok"));
    const struct {
        QString url;
        QByteArray requestLine;
    } cases[] = {
        {u"http://"_s + Address() + u"/a?b=c"_s, "GET /a?b=c HTTP/1.1\r\n"},
        {u"HTTP://"_s + Address() + u"/a?b=c"_s, "GET /a?b=c HTTP/1.1\r\n"},
        {Address() + u"/a?b=c"_s, "GET /a?b=c HTTP/1.1\r\n"},
        {Address(), "GET /index.html HTTP/1.1\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(fetcher.HttpGetRaw(c.url).endsWith(u"\r\n\r\nok"_s)) << c.url.toStdString();
        ASSERT_FALSE(server.Requests().isEmpty());
        EXPECT_EQ(server.Requests().last().raw,
                  c.requestLine + "Host: 127.0.0.1\r\n" + kRequestTail)
            << c.url.toStdString();
    }
    EXPECT_EQ(server.RequestCount(), 4);
}

TEST_F(PageFetcherTest, OwnsTheSocketNamedSckPage) {
    EXPECT_NE(fetcher.findChild<QTcpSocket*>(u"sckPage"_s), nullptr);
}

TEST_F(PageFetcherTest, ReturnsTheResponseAsReceivedWithoutFollowingRedirects) {
    const QByteArray redirect =
        "HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 0\r\n\r\n";
    server.Respond(u"/moved"_s, redirect);
    EXPECT_EQ(fetcher.HttpGetRaw(server.Url(u"/moved"_s)), Latin1(redirect));
    EXPECT_EQ(server.RequestCount(), 1);
    // An unknown path gets the server's error page, returned like any other response.
    EXPECT_TRUE(fetcher.HttpGetRaw(server.Url(u"/nothing"_s)).startsWith(u"HTTP/1.1 404"_s));
}

TEST_F(PageFetcherTest, KeepsAllByteValuesUnchanged) {
    QByteArray body;
    for (int value = 0; value < 256; ++value) {
        body += static_cast<char>(value);
    }
    body += body;
    const QByteArray response = FixtureHttpServer::Page(body, "application/octet-stream");
    server.Respond(u"/bytes"_s, response);
    const QString page = fetcher.HttpGetRaw(server.Url(u"/bytes"_s));
    EXPECT_EQ(page.size(), response.size());
    EXPECT_EQ(page.toLatin1(), response);
}

TEST_F(PageFetcherTest, AppendsDataInTheOrderItArrives) {
    const QList<QByteArray> pieces = {"HTTP/1.1 200 OK\r\n", "\r\n", "first ", "second ", "third"};
    server.RespondInPieces(u"/slow"_s, pieces, 30);
    EXPECT_EQ(fetcher.HttpGetRaw(server.Url(u"/slow"_s)),
              u"HTTP/1.1 200 OK\r\n\r\nfirst second third"_s);
}

TEST_F(PageFetcherTest, ChunkedResponseLosesItsSizeLinesOnlyInWebgetsource) {
    const QByteArray data = "abcdefghijklmnopqrstuvwxyz";
    const QByteArray response =
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1a\r\n" + data + "\r\n0\r\n\r\n";
    server.Respond(u"/chunked"_s, response);
    EXPECT_EQ(fetcher.webgetsource(server.Url(u"/chunked"_s)),
              Latin1("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n" + data + "\r\n0\r\n\r\n"));
    EXPECT_EQ(fetcher.HttpGetRaw(server.Url(u"/chunked"_s)), Latin1(response));
}

// Size lines of two and three hex digits go; those of one digit and of four stay.
TEST_F(PageFetcherTest, ChunkedPageKeepsLongAndOneDigitSizeLines) {
    QByteArray body;
    for (int i = 0; i < 5329; ++i) {
        body += static_cast<char>('a' + i % 26);
    }
    server.Respond(u"/chunks"_s, FixtureHttpServer::ChunkedPage(body, {300, 20, 5000, 9}));
    const QByteArray expected =
        "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked\r\n"
        "Connection: close\r\n" +
        body.left(320) + "\r\n1388\r\n" + body.mid(320, 5000) + "\r\n9\r\n" + body.mid(5320) +
        "\r\n0\r\n\r\n";
    EXPECT_EQ(fetcher.webgetsource(server.Url(u"/chunks"_s)), Latin1(expected));
}

TEST_F(PageFetcherTest, WebgetsourceRemovesShortLinesAnywhereInTheText) {
    const struct {
        QByteArray response;
        QString expected;
    } cases[] = {
        {"a\r\nxy\r\nb", u"ab"_s},
        {"a\r\nx\r\nb", u"a\r\nx\r\nb"_s},
        {"a\r\nwxyz\r\nb", u"a\r\nwxyz\r\nb"_s},
    };
    for (const auto& c : cases) {
        server.Respond(u"/text"_s, c.response);
        EXPECT_EQ(fetcher.webgetsource(server.Url(u"/text"_s)), c.expected);
        EXPECT_EQ(fetcher.HttpGetRaw(server.Url(u"/text"_s)), Latin1(c.response));
    }
}

TEST_F(PageFetcherTest, LetsEventsRunWhileTheShortLinesGo) {
    QByteArray body;
    for (int i = 0; i < 3 * 4096; ++i) {
        body += "line\r\n";
    }
    server.Respond(u"/long"_s, FixtureHttpServer::Page(body));
    pumps = 0;
    fetcher.webgetsource(server.Url(u"/long"_s));
    EXPECT_GE(pumps, 1 + 3);  // once before connecting, then every 4096 line breaks
}

TEST(PageFetcherTimeTest, RefusedConnectionGivesTheEmptyTextAtOnce) {
    PageFetcher fetcher({}, {std::chrono::seconds(15), test::FakeEnvironment()});
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(fetcher.webgetsource(u"127.0.0.1:%1/a"_s.arg(FixtureHttpServer::ClosedPort())),
              QString());
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST_F(PageFetcherTest, ConnectionClosedWithoutAnswerGivesTheEmptyText) {
    server.HangUp(u"/hangup"_s);
    EXPECT_EQ(fetcher.HttpGetRaw(server.Url(u"/hangup"_s)), QString());
    EXPECT_EQ(server.RequestCount(), 1);
}

TEST(PageFetcherTimeTest, SilentServerGivesWhatArrivedWhenTheTimeIsUp) {
    FixtureHttpServer server;
    const QByteArray response = FixtureHttpServer::Page("<html><body>" + QByteArray(200, 'x'));
    server.RespondHalfThenStall(u"/half"_s, response);
    server.Stall(u"/silent"_s);
    const auto limit = 400ms;
    PageFetcher fetcher({}, test::QuickOptions(limit));

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(fetcher.HttpGetRaw(server.Url(u"/half"_s)),
              Latin1(response.left(response.size() / 2)));
    EXPECT_GE(clock.elapsed(), limit.count());

    clock.restart();
    EXPECT_EQ(fetcher.HttpGetRaw(server.Url(u"/silent"_s)), QString());
    EXPECT_GE(clock.elapsed(), limit.count());
    EXPECT_EQ(server.RequestCount(), 2);
}

// The real limit, once: the case mostly sleeps, so it costs little beside the others.
TEST(PageFetcherTimeTest, GivesUpAfterFifteenSecondsByDefault) {
    FixtureHttpServer server;
    const QByteArray response = FixtureHttpServer::Page(QByteArray(100, 'y'));
    server.RespondHalfThenStall(u"/half"_s, response);
    PageFetcher fetcher({}, {.environment = test::FakeEnvironment()});
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(fetcher.HttpGetRaw(server.Url(u"/half"_s)),
              Latin1(response.left(response.size() / 2)));
    EXPECT_GE(clock.elapsed(), 15000);
}

TEST_F(PageFetcherTest, RefusesASecondFetchWhileOneWaits) {
    server.RespondInPieces(u"/first"_s, {"HTTP/1.1 200 OK\r\n\r\n", "one ", "two"}, 50);
    server.Respond(u"/second"_s, FixtureHttpServer::Page("second"));
    QString nested = u"not run"_s;
    bool wasFetching = false;
    QTimer::singleShot(20, [&] {
        wasFetching = fetcher.IsFetching();
        nested = fetcher.HttpGetRaw(server.Url(u"/second"_s));
    });
    EXPECT_EQ(fetcher.HttpGetRaw(server.Url(u"/first"_s)), u"HTTP/1.1 200 OK\r\n\r\none two"_s);
    EXPECT_TRUE(wasFetching);
    EXPECT_EQ(nested, QString());
    EXPECT_EQ(server.RequestCount(), 1);
    // Once the first has ended, the next fetch runs as usual.
    EXPECT_FALSE(fetcher.IsFetching());
    EXPECT_TRUE(fetcher.HttpGetRaw(server.Url(u"/second"_s)).endsWith(u"second"_s));
}

// The bound on a response holds however fast the server sends: a page far larger than any real
// one still arrives whole, and a stream without end is read up to the bound and closed.
TEST(PageFetcherBoundTest, StopsReadingAtTheSizeBound) {
    FixtureHttpServer server;
    const QByteArray page = FixtureHttpServer::Page(QByteArray(20 * 1024 * 1024, 'p'));
    server.Respond(u"/big"_s, page);
    server.StreamWithoutEnd(u"/endless"_s, "HTTP/1.1 200 OK\r\n\r\n", QByteArray(64 * 1024, 'e'));
    // Generous, so only the bound can end the endless fetch.
    PageFetcher fetcher({}, test::QuickOptions(std::chrono::minutes(2)));

    EXPECT_EQ(fetcher.HttpGetRaw(server.Url(u"/big"_s)).size(), page.size());
    EXPECT_FALSE(fetcher.LastResponseWasCut());

    const QString endless = fetcher.HttpGetRaw(server.Url(u"/endless"_s));
    EXPECT_EQ(endless.size(), kResponseSizeLimit);
    EXPECT_TRUE(endless.startsWith(u"HTTP/1.1 200 OK\r\n\r\neee"_s));
    EXPECT_TRUE(fetcher.LastResponseWasCut());
    // Nothing more was taken from the server than the socket buffers hold beyond the bound.
    EXPECT_LT(server.StreamedBytes(), kResponseSizeLimit + 16 * 1024 * 1024);
    EXPECT_FALSE(fetcher.IsFetching());
}

TEST(PageFetcherTimeTest, ResponseEndedByTheTimeLimitCountsAsCut) {
    FixtureHttpServer server;
    server.RespondHalfThenStall(u"/half"_s, FixtureHttpServer::Page(QByteArray(100, 'h')));
    server.Respond(u"/whole"_s, FixtureHttpServer::Page("whole"));
    PageFetcher fetcher({}, test::QuickOptions(300ms));
    EXPECT_FALSE(fetcher.HttpGetRaw(server.Url(u"/half"_s)).isEmpty());
    EXPECT_TRUE(fetcher.LastResponseWasCut());
    EXPECT_TRUE(fetcher.HttpGetRaw(server.Url(u"/whole"_s)).endsWith(u"whole"_s));
    EXPECT_FALSE(fetcher.LastResponseWasCut());
}

TEST_F(PageFetcherTest, UnusableUrlConnectsNowhere) {
    const QString port = QString::number(server.Port());
    for (const QString& url : {u"https://127.0.0.1:"_s + port + u"/a"_s, u"127.0.0.1:/a"_s,
                               u"127.0.0.1:x/a"_s, u"127.0.0.1:70000/a"_s, u"http:///a"_s}) {
        EXPECT_EQ(fetcher.webgetsource(url), QString()) << url.toStdString();
    }
    EXPECT_EQ(server.RequestCount(), 0);
    EXPECT_EQ(pumps, 0);
}

}  // namespace
}  // namespace flickshelf
