// The fetch's silent failures reach the "flickshelf.net" category, which is off by default; a
// proxy's password never does.
#include "net/PageFetcher.h"

#include "FixtureHttpServer.h"
#include "LogCapture.h"
#include "NetTestSupport.h"

#include <gtest/gtest.h>

#include <QTcpServer>

#include <functional>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;
using test::FixtureHttpServer;
using test::LogCapture;

// Put into the proxy addresses below, so that the test can search the log for it.
const QString kSecret = u"s3cretpw"_s;

struct FailureCase {
    const char* name;
    // Sets the server up and returns the fetcher's proxy variable (empty: none).
    std::function<QString(FixtureHttpServer&)> arrange;
    QString address;  // "<server>": the server's own address; "<closed>": a port nobody serves
    QString logged;
};

// Listening without a port number makes the system choose a free one. The number is read before
// the probe is destroyed, so a later connection to it is refused.
quint16 ClosedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();  // closed again when the probe goes
}

// Each `logged` text is a fragment searched for in the captured messages, so the rest of a message
// may vary. The inner quotes belong to it, since QDebug puts them around strings.
const QList<FailureCase> kFailures = {
    {"UnusableAddress", [](FixtureHttpServer&) { return QString(); }, u"ftp://example.org/"_s,
     u"flickshelf.net: not an address the fetch can use: \"ftp://example.org/\""_s},
    {"ConnectionRefused", [](FixtureHttpServer&) { return QString(); },
     u"http://127.0.0.1:<closed>/page"_s, u"failed: \"Connection refused\""_s},
    {"NoAnswerInTime",
     [](FixtureHttpServer& server) {
         // The request gets no answer, so the fetch ends by its time limit. The "300 ms" expected
         // below is the limit that Fetch() sets; change both together.
         server.Stall(u"/page"_s);
         return QString();
     },
     u"<server>/page"_s, u"no end of the answer from \"127.0.0.1\" within 300 ms; kept 0"_s},
    {"ProxyRefusesTheTunnel",
     [](FixtureHttpServer& server) {
         server.RefuseTunnels("HTTP/1.1 403 Forbidden\r\n\r\n");
         return server.ProxyUrl(u"user:"_s + kSecret);
     },
     u"http://www.example.org/page"_s,
     u"the proxy refused the tunnel to \"www.example.org\" \"HTTP/1.1 403 Forbidden\""_s},
    {"UnusableProxyAddress",
     [](FixtureHttpServer&) { return u"socks5://user:"_s + kSecret + u"@proxy.example:1080"_s; },
     u"http://127.0.0.1:<closed>/page"_s, u"http_proxy is not a usable"_s},
};

// Makes a new server and fetcher for each call, so the quiet and the logged pass start from the
// same state. `arrange` has to run before the fetcher is made, because its result becomes the
// `http_proxy` option.
QString Fetch(const FailureCase& failure) {
    FixtureHttpServer server;
    const QString proxy = failure.arrange(server);
    QString address = failure.address;
    address.replace(u"<server>"_s, server.Url({}));
    address.replace(u"<closed>"_s, QString::number(ClosedPort()));
    PageFetcher fetcher(
        {}, test::QuickOptions(std::chrono::milliseconds(300), {{u"http_proxy"_s, proxy}}));
    return fetcher.HttpGetRaw(address);
}

TEST(NetLogTest, EachSilentFailureIsLoggedOnlyWhenAskedFor) {
    for (const FailureCase& failure : kFailures) {
        SCOPED_TRACE(failure.name);
        {
            // The block ends this capture before the next one starts: Messages() is static, not
            // tied to one LogCapture object.
            const LogCapture quiet;
            EXPECT_EQ(Fetch(failure), QString());
            EXPECT_TRUE(LogCapture::Messages().isEmpty())
                << LogCapture::Messages().join(u'\n').toStdString();
        }
        // The same failure again, now with the category switched on by a filter rule. The result
        // is still an empty text, so the log is what tells the failures apart.
        const LogCapture asked(u"flickshelf.net=true"_s);
        EXPECT_EQ(Fetch(failure), QString());
        const QString logged = LogCapture::Messages().join(u'\n');
        EXPECT_TRUE(logged.contains(failure.logged)) << logged.toStdString();
        EXPECT_FALSE(logged.contains(kSecret)) << logged.toStdString();
    }
}

}  // namespace
}  // namespace flickshelf
