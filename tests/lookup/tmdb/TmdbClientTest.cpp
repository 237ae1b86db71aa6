#include "lookup/tmdb/TmdbClient.h"

#include "FixtureHttpsServer.h"
#include "LogCapture.h"
#include "TmdbFixtures.h"
#include "lookup/PosterStore.h"
#include "net/PageFetcher.h"

#include <gtest/gtest.h>

#include <QJsonObject>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test::FixtureHttpsServer;

const QString kHexKey = u"0123456789abcdef0123456789abcdef"_s;
const QString kToken = u"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ0ZXN0In0.c2lnbmF0dXJl"_s;
const QByteArray kOk = FixtureHttpsServer::Json(R"({"ok":true})");

class TmdbClientTest : public ::testing::Test {
protected:
    FixtureHttpsServer server;
    int pumps = 0;

    TmdbClientOptions Options(QHash<QString, QString> variables = {},
                              std::chrono::milliseconds timeLimit = 10s) {
        TmdbClientOptions options;
        options.apiBase = server.BaseUrl();
        options.timeLimit = timeLimit;
        options.environment = test::VariablesOnly(std::move(variables));
        options.tls = test::TrustingTestAuthorityOnly();
        options.pump = [this] { ++pumps; };
        return options;
    }

    TmdbOutcome Ask(TmdbClient& client, const QString& path = u"/3/configuration"_s) {
        return client.GetJson(path).outcome;
    }
};

TEST_F(TmdbClientTest, SendsAnApiKeyAsParameterAndATokenAsBearer) {
    server.Respond(u"/3/configuration"_s, kOk);
    TmdbClient client(Options());

    client.SetApiKey(kHexKey);
    const TmdbAnswer answer = client.GetJson(u"/3/configuration"_s, {{u"language"_s, u"en"_s}});
    EXPECT_EQ(answer.outcome, TmdbOutcome::Answered);
    EXPECT_TRUE(answer.json.object().value(u"ok"_s).toBool());
    ASSERT_EQ(server.RequestCount(), 1);
    EXPECT_EQ(server.Requests()[0].target, u"/3/configuration?language=en&api_key="_s + kHexKey);
    EXPECT_TRUE(server.Requests()[0].Header("Authorization").isEmpty());

    client.SetApiKey(kToken);
    EXPECT_EQ(Ask(client), TmdbOutcome::Answered);
    ASSERT_EQ(server.RequestCount(), 2);
    EXPECT_EQ(server.Requests()[1].target, u"/3/configuration"_s);
    EXPECT_EQ(server.Requests()[1].Header("Authorization"), "Bearer " + kToken.toLatin1());
    // Window events ran while it waited.
    EXPECT_GT(pumps, 0);
}

TEST_F(TmdbClientTest, SendsNothingWithoutAUsableKey) {
    TmdbClient client(Options());
    EXPECT_EQ(Ask(client), TmdbOutcome::Failed);
    client.SetApiKey(u"two\r\nlines"_s);
    EXPECT_EQ(Ask(client), TmdbOutcome::KeyRejected);
    EXPECT_EQ(server.RequestCount(), 0);
}

TEST_F(TmdbClientTest, WaitsOutOneRateLimitAndNoSecond) {
    const QByteArray limited =
        FixtureHttpsServer::Json(R"({"status_code":25})", 429, "Retry-After: 0\r\n");
    server.Respond(u"/3/once"_s, limited);
    server.Respond(u"/3/once"_s, kOk);
    server.Respond(u"/3/twice"_s, limited);
    server.Respond(u"/3/twice"_s, limited);
    server.Respond(u"/3/twice"_s, kOk);
    server.Respond(u"/3/long"_s, FixtureHttpsServer::Json("{}", 429, "Retry-After: 11\r\n"));
    server.Respond(u"/3/date"_s, FixtureHttpsServer::Json(
                                     "{}", 429, "Retry-After: Wed, 21 Oct 2015 07:28:00 GMT\r\n"));
    server.Respond(u"/3/bare"_s, FixtureHttpsServer::Json("{}", 429));
    TmdbClient client(Options());
    client.SetApiKey(kHexKey);

    EXPECT_EQ(Ask(client, u"/3/once"_s), TmdbOutcome::Answered);
    EXPECT_EQ(Ask(client, u"/3/twice"_s), TmdbOutcome::Failed);
    EXPECT_EQ(Ask(client, u"/3/long"_s), TmdbOutcome::Failed);
    EXPECT_EQ(Ask(client, u"/3/date"_s), TmdbOutcome::Failed);
    EXPECT_EQ(Ask(client, u"/3/bare"_s), TmdbOutcome::Failed);
    EXPECT_EQ(server.RequestedPaths(),
              (QStringList{u"/3/once"_s, u"/3/once"_s, u"/3/twice"_s, u"/3/twice"_s, u"/3/long"_s,
                           u"/3/date"_s, u"/3/bare"_s}));
}

TEST_F(TmdbClientTest, TellsARejectedKeyFromOtherFailures) {
    server.Respond(u"/3/rejected"_s, FixtureHttpsServer::Json(R"({"status_code":7})", 401));
    server.Respond(u"/3/missing"_s, FixtureHttpsServer::Json(R"({"status_code":34})", 404));
    server.Respond(u"/3/broken"_s, FixtureHttpsServer::Json(R"({"results":[{"id":1,)"));
    server.Respond(u"/3/array"_s, FixtureHttpsServer::Json("[1,2,3]"));
    server.Respond(u"/3/html"_s, FixtureHttpsServer::Body("<html></html>", "text/html"));
    // Content-Length promises more than arrives before the connection closes.
    server.Respond(u"/3/cut"_s,
                   "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 500\r\n"
                   "Connection: close\r\n\r\n{\"results\":[");
    TmdbClient client(Options());
    client.SetApiKey(kToken);

    EXPECT_EQ(Ask(client, u"/3/rejected"_s), TmdbOutcome::KeyRejected);
    for (const QString& path :
         {u"/3/missing"_s, u"/3/broken"_s, u"/3/array"_s, u"/3/html"_s, u"/3/cut"_s}) {
        EXPECT_EQ(Ask(client, path), TmdbOutcome::Failed) << path.toStdString();
    }
}

TEST_F(TmdbClientTest, GivesUpOnAStalledAnswerAtTheTimeLimit) {
    server.Stall(u"/3/stalled"_s);
    server.Respond(u"/3/configuration"_s, kOk);
    TmdbClient client(Options({}, 300ms));
    client.SetApiKey(kHexKey);
    EXPECT_EQ(Ask(client, u"/3/stalled"_s), TmdbOutcome::Failed);
    // The client is free for the next request.
    EXPECT_EQ(Ask(client), TmdbOutcome::Answered);
}

TEST_F(TmdbClientTest, RefusesAnAnswerLargerThanTheResponseLimit) {
    server.Respond(u"/3/announced"_s,
                   "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                       QByteArray::number(kResponseSizeLimit + 1) + "\r\n\r\n{");
    const QByteArray head =
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
        "Connection: close\r\n\r\n[";
    const qint64 cap = 2 * kResponseSizeLimit;
    server.StreamWithoutEnd(u"/3/endless"_s, head, QByteArray(64 * 1024, ' '), cap);
    TmdbClient client(Options());
    client.SetApiKey(kHexKey);

    EXPECT_EQ(Ask(client, u"/3/announced"_s), TmdbOutcome::Failed);
    EXPECT_EQ(Ask(client, u"/3/endless"_s), TmdbOutcome::Failed);
    EXPECT_LT(server.StreamedBytes(), cap);
}

TEST_F(TmdbClientTest, TrustsOnlyTheCertificatesItIsGiven) {
    server.Respond(u"/3/configuration"_s, kOk);
    TmdbClientOptions options = Options();
    // The system's store does not know the test authority.
    options.tls = QSslConfiguration::defaultConfiguration();
    TmdbClient client(options);
    client.SetApiKey(kHexKey);
    const test::LogCapture log(u"flickshelf.tmdb=true"_s);
    EXPECT_EQ(Ask(client), TmdbOutcome::Failed);
    EXPECT_EQ(server.RequestCount(), 0);
    EXPECT_TRUE(log.Messages().join(u'\n').contains(u"certificate not accepted"_s));
}

TEST_F(TmdbClientTest, ReachesTheApiThroughTheProxyTunnel) {
    server.Respond(u"/3/configuration"_s, kOk);
    test::FixtureConnectProxy proxy(server.Port());
    const struct {
        QHash<QString, QString> variables;
        bool tunnelled;
    } cases[] = {
        {{{u"https_proxy"_s, proxy.ProxyUrl()}}, true},
        {{{u"http_proxy"_s, proxy.ProxyUrl()}}, true},
        {{{u"https_proxy"_s, proxy.ProxyUrl()}, {u"no_proxy"_s, u"localhost"_s}}, false},
    };
    for (const auto& c : cases) {
        TmdbClientOptions options = Options(c.variables);
        if (c.tunnelled) {
            // The name the proxy is asked for; the tunnel ends at the fixture.
            options.apiBase = QUrl(u"https://api.themoviedb.org"_s);
        }
        TmdbClient client(options);
        client.SetApiKey(kHexKey);
        const qsizetype tunnels = proxy.ConnectRequests().size();
        EXPECT_EQ(Ask(client), TmdbOutcome::Answered);
        EXPECT_EQ(proxy.ConnectRequests().size(), tunnels + (c.tunnelled ? 1 : 0));
        if (c.tunnelled) {
            EXPECT_TRUE(proxy.ConnectRequests().last().startsWith(
                "CONNECT api.themoviedb.org:443 HTTP/1.1\r\n"));
            EXPECT_EQ(server.Requests().last().host, u"api.themoviedb.org"_s);
            // The key travels inside the tunnel only.
            EXPECT_FALSE(proxy.ConnectRequests().last().contains(kHexKey.toLatin1()));
        }
    }
}

TEST_F(TmdbClientTest, NeverGoesAroundAnUnusableProxy) {
    TmdbClient client(Options({{u"https_proxy"_s, u"socks5://user:secret@proxy.example:1080"_s}}));
    client.SetApiKey(kHexKey);
    QStringList told;
    QObject::connect(&client, &TmdbClient::ProxyUnusable,
                     [&told](const QString& message) { told.append(message); });
    EXPECT_EQ(Ask(client), TmdbOutcome::Failed);
    EXPECT_EQ(Ask(client), TmdbOutcome::Failed);
    EXPECT_EQ(server.RequestCount(), 0);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(u"https_proxy"_s));
    EXPECT_FALSE(told[0].contains(u"secret"_s));
}

TEST_F(TmdbClientTest, RefusesARequestWhileAnotherWaits) {
    server.Respond(u"/3/slow"_s, kOk);
    std::optional<TmdbOutcome> inner;
    TmdbClientOptions options = Options();
    TmdbClient* running = nullptr;
    options.pump = [&] {
        if (running != nullptr && !inner) {
            inner = running->GetJson(u"/3/slow"_s).outcome;
        }
    };
    TmdbClient client(options);
    running = &client;
    client.SetApiKey(kHexKey);
    EXPECT_EQ(Ask(client, u"/3/slow"_s), TmdbOutcome::Answered);
    EXPECT_EQ(inner, TmdbOutcome::Failed);
    EXPECT_EQ(server.RequestCount(), 1);
}

TEST_F(TmdbClientTest, FetchesImagesWithoutTheKeyAndWithinThePosterLimit) {
    const QByteArray poster = "\x89PNG\r\n\x1a\n" + QByteArray(1000, 'p');
    server.Respond(u"/t/p/w500/poster.png"_s, FixtureHttpsServer::Body(poster, "image/png"));
    server.Respond(u"/t/p/w500/huge.jpg"_s,
                   FixtureHttpsServer::Body(QByteArray(kPosterSizeLimit + 1, 'j'), "image/jpeg"));
    TmdbClient client(Options());
    client.SetApiKey(kToken);
    QUrl address = server.BaseUrl();

    address.setPath(u"/t/p/w500/poster.png"_s);
    const TmdbImage image = client.GetImage(address);
    EXPECT_EQ(image.outcome, TmdbOutcome::Answered);
    EXPECT_EQ(image.bytes, poster);
    ASSERT_EQ(server.RequestCount(), 1);
    EXPECT_EQ(server.Requests()[0].target, u"/t/p/w500/poster.png"_s);
    EXPECT_TRUE(server.Requests()[0].Header("Authorization").isEmpty());

    address.setPath(u"/t/p/w500/huge.jpg"_s);
    EXPECT_EQ(client.GetImage(address).outcome, TmdbOutcome::Failed);
    address.setScheme(u"http"_s);
    EXPECT_EQ(client.GetImage(address).outcome, TmdbOutcome::Failed);
    EXPECT_EQ(server.RequestCount(), 2);
}

TEST_F(TmdbClientTest, NeverLogsTheKey) {
    server.Respond(u"/3/rejected"_s, FixtureHttpsServer::Json("{}", 401));
    server.Respond(u"/3/broken"_s, FixtureHttpsServer::Json("{"));
    server.Respond(u"/3/limited"_s, FixtureHttpsServer::Json("{}", 429, "Retry-After: 60\r\n"));
    server.Stall(u"/3/stalled"_s);
    const test::LogCapture log(u"flickshelf.*=true"_s);
    for (const QString& key : {kHexKey, kToken}) {
        TmdbClient client(Options({}, 300ms));
        client.SetApiKey(key);
        for (const QString& path : {u"/3/rejected"_s, u"/3/missing"_s, u"/3/broken"_s,
                                    u"/3/limited"_s, u"/3/stalled"_s}) {
            EXPECT_NE(Ask(client, path), TmdbOutcome::Answered);
        }
        TmdbClientOptions untrusting = Options();
        untrusting.tls = QSslConfiguration::defaultConfiguration();
        TmdbClient refused(untrusting);
        refused.SetApiKey(key);
        EXPECT_EQ(Ask(refused), TmdbOutcome::Failed);
    }
    ASSERT_FALSE(log.Messages().isEmpty());
    for (const QString& message : log.Messages()) {
        EXPECT_FALSE(message.contains(kHexKey)) << message.toStdString();
        EXPECT_FALSE(message.contains(kToken)) << message.toStdString();
    }
}

}  // namespace
}  // namespace flickshelf
