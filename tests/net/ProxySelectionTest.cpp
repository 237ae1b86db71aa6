#include "net/ProxySelection.h"
#include "net/ProxyTunnel.h"

#include "NetTestSupport.h"

#include <gtest/gtest.h>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

TEST(ParseProxyAddressTest, ReadsTheUsualForms) {
    const struct {
        QString address;
        ProxySettings expected;
    } cases[] = {
        {u"http://proxy:3128"_s, {u"proxy"_s, 3128, {}, {}}},
        {u"http://proxy:3128/"_s, {u"proxy"_s, 3128, {}, {}}},
        {u"proxy:8080"_s, {u"proxy"_s, 8080, {}, {}}},
        {u"HTTP://Proxy.Example"_s, {u"proxy.example"_s, 80, {}, {}}},
        {u" http://10.0.0.1:3128 "_s, {u"10.0.0.1"_s, 3128, {}, {}}},
        {u"http://ann:s%40cret@proxy:3128"_s, {u"proxy"_s, 3128, u"ann"_s, u"s@cret"_s}},
        {u"http://[::1]:3128"_s, {u"::1"_s, 3128, {}, {}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseProxyAddress(c.address), c.expected) << c.address.toStdString();
    }
    for (const QString& address :
         {u""_s, u"   "_s, u"socks5://proxy:1080"_s, u"https://proxy:443"_s, u"http://:3128"_s,
          u"http://proxy:99999"_s, u"http://proxy:x"_s}) {
        EXPECT_FALSE(ParseProxyAddress(address).has_value()) << address.toStdString();
    }
}

TEST(IsExemptFromProxyTest, MatchesNamesAndDomains) {
    const QString list = u"localhost, .internal.test,Example.ORG:8080 ,*.wild.test,10.1.2.3"_s;
    for (const QString& host :
         {u"localhost"_s, u"a.internal.test"_s, u"internal.test"_s, u"example.org"_s,
          u"www.EXAMPLE.org"_s, u"x.wild.test"_s, u"10.1.2.3"_s, u"example.org."_s}) {
        EXPECT_TRUE(IsExemptFromProxy(list, host)) << host.toStdString();
    }
    for (const QString& host : {u"notlocalhost"_s, u"xinternal.test"_s, u"example.org.evil"_s,
                                u"10.1.2.30"_s, u"www.imdb.com"_s}) {
        EXPECT_FALSE(IsExemptFromProxy(list, host)) << host.toStdString();
    }
    EXPECT_TRUE(IsExemptFromProxy(u"*"_s, u"anything"_s));
    EXPECT_FALSE(IsExemptFromProxy(u""_s, u"anything"_s));
    EXPECT_FALSE(IsExemptFromProxy(u" , ,"_s, u"anything"_s));
}

TEST(SelectProxyTest, ReadsTheVariablesInOrder) {
    using Variables = QHash<QString, QString>;
    using Kind = ProxyChoice::Kind;
    const auto select = [](Variables variables, const QString& host) {
        return SelectProxy(test::FakeEnvironment(std::move(variables)), host);
    };
    EXPECT_EQ(select({}, u"host"_s).kind, Kind::Direct);
    const ProxyChoice lower =
        select({{u"http_proxy"_s, u"lower:1"_s}, {u"HTTP_PROXY"_s, u"upper:2"_s}}, u"h"_s);
    EXPECT_EQ(lower.kind, Kind::Tunnel);
    EXPECT_EQ(lower.proxy.host, u"lower"_s);
    EXPECT_EQ(select({{u"HTTP_PROXY"_s, u"upper:2"_s}}, u"h"_s).proxy.port, 2);
    EXPECT_EQ(select({{u"http_proxy"_s, u"p:1"_s}, {u"no_proxy"_s, u"h"_s}}, u"h"_s).kind,
              Kind::Direct);
    EXPECT_EQ(select({{u"http_proxy"_s, u"p:1"_s}, {u"NO_PROXY"_s, u"h"_s}}, u"h"_s).kind,
              Kind::Direct);
    EXPECT_EQ(select({{u"http_proxy"_s, u"p:1"_s}, {u"no_proxy"_s, u"other"_s}}, u"h"_s).kind,
              Kind::Tunnel);
    EXPECT_EQ(SelectProxy({}, u"h"_s).kind, Kind::Direct);
}

TEST(SelectHttpsProxyTest, PrefersHttpsProxyThenFallsBackToHttpProxy) {
    using Variables = QHash<QString, QString>;
    using Kind = ProxyChoice::Kind;
    const auto select = [](Variables variables) {
        return SelectHttpsProxy(test::FakeEnvironment(std::move(variables)), u"h"_s);
    };
    EXPECT_EQ(select({}).kind, Kind::Direct);
    EXPECT_EQ(select({{u"https_proxy"_s, u"secure:1"_s}, {u"http_proxy"_s, u"plain:2"_s}}).proxy,
              (ProxySettings{u"secure"_s, 1, {}, {}}));
    EXPECT_EQ(select({{u"HTTPS_PROXY"_s, u"secure:1"_s}}).proxy.host, u"secure"_s);
    EXPECT_EQ(select({{u"https_proxy"_s, u" "_s}, {u"http_proxy"_s, u"plain:2"_s}}).proxy.host,
              u"plain"_s);
    EXPECT_EQ(select({{u"https_proxy"_s, u"secure:1"_s}, {u"no_proxy"_s, u"h"_s}}).kind,
              Kind::Direct);
    const ProxyChoice unusable =
        select({{u"https_proxy"_s, u"socks5://proxy.example:1"_s}, {u"http_proxy"_s, u"p:2"_s}});
    EXPECT_EQ(unusable.kind, Kind::Unusable);
    EXPECT_EQ(unusable.variable, u"https_proxy"_s);
}

TEST(SelectProxyTest, UnusableAddressIsNeverGoneAround) {
    using Variables = QHash<QString, QString>;
    const struct {
        Variables variables;
        QString variable;
        QString host;
    } cases[] = {
        {{{u"http_proxy"_s, u"socks5://u53r:s3cret@proxy.example:1080"_s}},
         u"http_proxy"_s,
         u"proxy.example"_s},
        {{{u"HTTP_PROXY"_s, u"http://proxy.example:99999"_s}}, u"HTTP_PROXY"_s, u"proxy.example"_s},
        {{{u"http_proxy"_s, u"socks5://u53r:p@ss/w:rd@proxy.example:1080/"_s}},
         u"http_proxy"_s,
         u"proxy.example"_s},
        {{{u"http_proxy"_s, u"https://[::1]:443"_s}}, u"http_proxy"_s, u"[::1]"_s},
        {{{u"http_proxy"_s, u"http://:3128"_s}}, u"http_proxy"_s, u""_s},
    };
    for (const auto& c : cases) {
        const ProxyChoice choice = SelectProxy(test::FakeEnvironment(c.variables), u"h"_s);
        EXPECT_EQ(choice.kind, ProxyChoice::Kind::Unusable) << c.host.toStdString();
        EXPECT_EQ(choice.variable, c.variable);
        EXPECT_EQ(choice.host, c.host);
        const QString message = UnusableProxyMessage(choice.variable, choice.host);
        EXPECT_TRUE(message.contains(c.variable)) << message.toStdString();
        EXPECT_TRUE(message.contains(c.host)) << message.toStdString();
        for (const QString& secret : {u"u53r"_s, u"s3cret"_s, u"w:rd"_s}) {
            EXPECT_FALSE(message.contains(secret)) << message.toStdString();
        }
    }
    // An exempt host is still fetched directly.
    EXPECT_EQ(SelectProxy(test::FakeEnvironment(
                              {{u"http_proxy"_s, u"socks5://p:1"_s}, {u"no_proxy"_s, u"h"_s}}),
                          u"h"_s)
                  .kind,
              ProxyChoice::Kind::Direct);
}

TEST(BuildConnectRequestTest, AsksForTheTunnelWithOptionalCredentials) {
    EXPECT_EQ(BuildConnectRequest(u"www.example.test"_s, 80, {u"proxy"_s, 3128, {}, {}}),
              "CONNECT www.example.test:80 HTTP/1.1\r\nHost: www.example.test:80\r\n\r\n");
    EXPECT_EQ(BuildConnectRequest(u"h"_s, 81, {u"proxy"_s, 3128, u"Aladdin"_s, u"open sesame"_s}),
              "CONNECT h:81 HTTP/1.1\r\nHost: h:81\r\n"
              "Proxy-Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n\r\n");
}

TEST(ReadTunnelReplyTest, WaitsForTheWholeHeadAndReadsTheStatus) {
    const struct {
        QByteArray received;
        TunnelReplyState state;
        qsizetype headLength;
    } cases[] = {
        {"", TunnelReplyState::Incomplete, 0},
        {"HTTP/1.1 200 Connection established\r\n", TunnelReplyState::Incomplete, 0},
        {"HTTP/1.1 200 Connection established\r\n\r\n", TunnelReplyState::Established, 39},
        {"HTTP/1.0 200 OK\r\nVia: p\r\n\r\nHTTP/1.1", TunnelReplyState::Established, 27},
        {"HTTP/1.1 204\r\n\r\n", TunnelReplyState::Established, 16},
        {"HTTP/1.1 407 Proxy Authentication Required\r\n\r\n", TunnelReplyState::Refused, 46},
        {"HTTP/1.1 502 Bad Gateway\r\n\r\n", TunnelReplyState::Refused, 28},
        {"HTTP/1.1 2000 x\r\n\r\n", TunnelReplyState::Refused, 19},
        {"SSH-2.0\r\n\r\n", TunnelReplyState::Refused, 11},
        {QByteArray(20000, 'x'), TunnelReplyState::Refused, 0},
    };
    for (const auto& c : cases) {
        const TunnelReply reply = ReadTunnelReply(c.received);
        EXPECT_EQ(reply.state, c.state) << c.received.left(60).toStdString();
        EXPECT_EQ(reply.headLength, c.headLength) << c.received.left(60).toStdString();
    }
}

}  // namespace
}  // namespace flickshelf
