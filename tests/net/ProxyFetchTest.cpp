#include "net/PageFetcher.h"

#include "FixtureHttpServer.h"
#include "NetTestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QUrl>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;
using test::FixtureHttpServer;

const QString kPassword = u"pa:ss w0rd"_s;

// Everything Qt's message functions print while it lives.
class MessageCapture {
public:
    MessageCapture() {
        messages_.clear();
        previous_ = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { messages_ << text; });
    }
    ~MessageCapture() { qInstallMessageHandler(previous_); }
    static const QStringList& Messages() { return messages_; }

private:
    static inline QStringList messages_;
    QtMessageHandler previous_;
};

class ProxyFetchTest : public ::testing::Test {
protected:
    FixtureHttpServer proxy;

    PageFetcher FetcherVia(const QString& proxyUrl, const QString& noProxy = {}) {
        return PageFetcher(
            {}, test::QuickOptions(std::chrono::seconds(5),
                                   {{u"http_proxy"_s, proxyUrl}, {u"no_proxy"_s, noProxy}}));
    }
};

TEST_F(ProxyFetchTest, TunnelsTheUnchangedRequest) {
    proxy.Respond(u"/title/tt1/"_s, FixtureHttpServer::Page("title page"));
    PageFetcher fetcher = FetcherVia(proxy.ProxyUrl());
    const QString page = fetcher.HttpGetRaw(u"http://www.imdb.com/title/tt1/"_s);
    EXPECT_EQ(page, QString::fromLatin1(FixtureHttpServer::Page("title page")));

    ASSERT_EQ(proxy.ConnectRequests().size(), 1);
    EXPECT_EQ(proxy.ConnectRequests()[0],
              "CONNECT www.imdb.com:80 HTTP/1.1\r\nHost: www.imdb.com:80\r\n\r\n");
    ASSERT_EQ(proxy.RequestCount(), 1);
    const test::ReceivedRequest& request = proxy.Requests()[0];
    EXPECT_FALSE(request.tunnel.isEmpty());
    EXPECT_TRUE(
        request.raw.startsWith("GET /title/tt1/ HTTP/1.1\r\nHost: www.imdb.com\r\nUser-Agent:"));
    EXPECT_TRUE(request.raw.endsWith("Connection: close\r\n\r\n"));
}

TEST_F(ProxyFetchTest, PortOfTheUrlGoesToConnectOnly) {
    proxy.Respond(u"/x"_s, FixtureHttpServer::Page("x"));
    PageFetcher fetcher = FetcherVia(proxy.ProxyUrl());
    fetcher.HttpGetRaw(u"host.test:81/x"_s);
    ASSERT_EQ(proxy.ConnectRequests().size(), 1);
    EXPECT_TRUE(proxy.ConnectRequests()[0].startsWith("CONNECT host.test:81 HTTP/1.1\r\n"));
    ASSERT_EQ(proxy.RequestCount(), 1);
    EXPECT_EQ(proxy.Requests()[0].host, u"host.test"_s);
}

TEST_F(ProxyFetchTest, SendsCredentialsToTheProxyAndNowhereElse) {
    proxy.RequireProxyCredentials(u"ann"_s, kPassword);
    proxy.Respond(u"/page"_s, FixtureHttpServer::Page("behind the proxy"));
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(kPassword));
    PageFetcher fetcher = FetcherVia(proxy.ProxyUrl(u"ann:"_s + encoded));

    MessageCapture capture;
    const QString page = fetcher.webgetsource(u"http://www.imdb.com/page"_s);
    EXPECT_TRUE(page.endsWith(u"behind the proxy"_s));

    ASSERT_EQ(proxy.ConnectRequests().size(), 1);
    const QByteArray basic = "Basic " + (u"ann:"_s + kPassword).toUtf8().toBase64();
    EXPECT_TRUE(proxy.ConnectRequests()[0].contains("\r\nProxy-Authorization: " + basic + "\r\n"));
    ASSERT_EQ(proxy.RequestCount(), 1);
    const QByteArray& tunnelled = proxy.Requests()[0].raw;
    EXPECT_FALSE(tunnelled.contains("Authorization")) << tunnelled.toStdString();
    EXPECT_FALSE(page.contains(kPassword));
    EXPECT_FALSE(page.contains(encoded));
    for (const QString& message : MessageCapture::Messages()) {
        EXPECT_FALSE(message.contains(kPassword) || message.contains(encoded))
            << message.toStdString();
    }
}

TEST_F(ProxyFetchTest, RefusedTunnelGivesTheEmptyText) {
    proxy.RequireProxyCredentials(u"ann"_s, kPassword);
    proxy.Respond(u"/page"_s, FixtureHttpServer::Page("behind the proxy"));
    PageFetcher wrongPassword = FetcherVia(proxy.ProxyUrl(u"ann:wrong"_s));
    EXPECT_EQ(wrongPassword.HttpGetRaw(u"http://www.imdb.com/page"_s), QString());

    FixtureHttpServer refusing;
    refusing.RefuseTunnels("HTTP/1.1 403 Forbidden\r\nContent-Length: 4\r\n\r\nnope");
    PageFetcher refused = FetcherVia(refusing.ProxyUrl());
    EXPECT_EQ(refused.HttpGetRaw(u"http://www.imdb.com/page"_s), QString());
    EXPECT_EQ(proxy.RequestCount() + refusing.RequestCount(), 0);
}

TEST_F(ProxyFetchTest, ExemptHostIsFetchedDirectly) {
    FixtureHttpServer direct;
    direct.Respond(u"/a"_s, FixtureHttpServer::Page("direct"));
    PageFetcher fetcher = FetcherVia(proxy.ProxyUrl(), u"localhost,127.0.0.1"_s);
    EXPECT_TRUE(fetcher.HttpGetRaw(direct.Url(u"/a"_s)).endsWith(u"direct"_s));
    EXPECT_EQ(direct.RequestCount(), 1);
    EXPECT_TRUE(direct.Requests()[0].tunnel.isEmpty());
    EXPECT_TRUE(proxy.ConnectRequests().isEmpty());
}

TEST_F(ProxyFetchTest, UnusableProxyAddressIsNeverGoneAroundAndToldOnce) {
    FixtureHttpServer target;
    target.Respond(u"/page"_s, FixtureHttpServer::Page("fetched directly"));
    for (const QString& address : {u"socks5://u53r:s3cret@proxy.example:1080"_s,
                                   u"http://u53r:s3cret@proxy.example:99999"_s}) {
        PageFetcher fetcher = FetcherVia(address);
        QStringList messages;
        QObject::connect(&fetcher, &PageFetcher::ProxyUnusable,
                         [&messages](const QString& message) { messages << message; });
        EXPECT_EQ(fetcher.webgetsource(target.Url(u"/page"_s)), QString());
        EXPECT_EQ(fetcher.HttpGetRaw(target.Url(u"/page"_s)), QString());
        ASSERT_EQ(messages.size(), 1) << address.toStdString();
        EXPECT_TRUE(messages[0].contains(u"http_proxy"_s));
        EXPECT_TRUE(messages[0].contains(u"proxy.example"_s));
        EXPECT_FALSE(messages[0].contains(u"s3cret"_s));
        EXPECT_FALSE(messages[0].contains(u"u53r"_s));
    }
    EXPECT_EQ(target.RequestCount(), 0);
    EXPECT_TRUE(proxy.ConnectRequests().isEmpty());
}

TEST_F(ProxyFetchTest, UnreachableProxyGivesTheEmptyText) {
    PageFetcher fetcher = FetcherVia(u"http://127.0.0.1:%1"_s.arg(FixtureHttpServer::ClosedPort()));
    EXPECT_EQ(fetcher.HttpGetRaw(u"http://www.imdb.com/page"_s), QString());
}

}  // namespace
}  // namespace flickshelf
