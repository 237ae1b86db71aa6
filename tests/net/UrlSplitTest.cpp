/*
 * Checks how an address is split into host, port and path, and which bytes the GET request made
 * from them holds. The accepted addresses run through one parameterized test that compares the
 * three parts and then hands path and host on to BuildGetRequest, so the two functions are also
 * checked as a chain. Refused addresses and the full request text have tests of their own.
 */
#include "net/HttpRequest.h"
#include "net/UrlSplit.h"

#include "NetTestSupport.h"

#include <gtest/gtest.h>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

struct SplitCase {
    QString url;
    QString host;
    quint16 port;
    QString path;
};

// Found by GoogleTest through argument-dependent lookup: a failing case is named by its URL
// instead of a dump of the struct's bytes.
void PrintTo(const SplitCase& c, std::ostream* out) {
    PrintTo(c.url, out);
}

class SplitUrlTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitUrlTest, GivesHostPortAndPath) {
    const SplitCase& c = GetParam();
    const std::optional<UrlParts> parts = SplitUrl(c.url);
    // Has to be an ASSERT: the lines below dereference the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(parts.has_value()) << c.url.toStdString();
    EXPECT_EQ(*parts, (UrlParts{c.host, c.port, c.path})) << c.url.toStdString();
    // The Host line carries no port, whatever the URL said: "host:81/x" gives "GET /x HTTP/1.1",
    // then "Host: host".
    const QByteArray head =
        ("GET "_L1 + c.path + " HTTP/1.1\r\nHost: "_L1 + c.host + "\r\n"_L1).toLatin1();
    EXPECT_TRUE(BuildGetRequest(parts->path, parts->host).startsWith(head)) << c.url.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Urls, SplitUrlTest,
    ::testing::Values(SplitCase{u"http://host/a?b=c"_s, u"host"_s, 80, u"/a?b=c"_s},
                      SplitCase{u"HTTP://host/a?b=c"_s, u"host"_s, 80, u"/a?b=c"_s},
                      SplitCase{u"hTtP://host/a?b=c"_s, u"host"_s, 80, u"/a?b=c"_s},
                      SplitCase{u"host/a?b=c"_s, u"host"_s, 80, u"/a?b=c"_s},
                      SplitCase{u"host"_s, u"host"_s, 80, u"/index.html"_s},
                      SplitCase{u"http://host"_s, u"host"_s, 80, u"/index.html"_s},
                      SplitCase{u"host:81/x"_s, u"host"_s, 81, u"/x"_s},
                      SplitCase{u"host:81"_s, u"host"_s, 81, u"/index.html"_s},
                      // The port is the text between the first and the second colon.
                      SplitCase{u"host:81:99/x"_s, u"host"_s, 81, u"/x"_s},
                      SplitCase{u"host:65535/"_s, u"host"_s, 65535, u"/"_s},
                      // Only the part before the first "/" is the host part.
                      SplitCase{u"host/a:b/c://d"_s, u"host"_s, 80, u"/a:b/c://d"_s},
                      // The path goes out as given: no encoding, spaces and all.
                      SplitCase{u"h/q=a b&c=%41\u00e9"_s, u"h"_s, 80, u"/q=a b&c=%41\u00e9"_s}));

TEST(SplitUrlTest, RefusesWhatCannotBeFetched) {
    const QString refused[] = {
        u""_s,                // no host
        u"/a"_s,              // no host
        u"http:///a"_s,       // no host
        u":81/a"_s,           // no host
        u"https://host/a"_s,  // other schemes
        u"ftp://host/a"_s,
        u"HTTPS://host"_s,
        u"host:/a"_s,    // empty port
        u"host:8o/a"_s,  // not a number
        u"host:+81/a"_s,
        u"host: 81/a"_s,
        u"host:0/a"_s,  // out of range
        u"host:65536/a"_s,
        u"host:99999999999999999999/a"_s,
        u"host/a\r\nX: y"_s,  // would end the request line early
        u"ho\nst/a"_s,
        u"host/a\tb"_s,
        u"host/a\u007f"_s,
    };
    for (const QString& url : refused) {
        // A refusal is an empty optional, with no parts to read. The port limit is that of
        // quint16: 65535 is accepted above, 65536 is refused here.
        EXPECT_FALSE(SplitUrl(url).has_value()) << url.toStdString();
    }
}

TEST(BuildGetRequestTest, SendsTheNineFixedLines) {
    // The whole text is compared, so the order of the lines counts too. The empty line is the
    // ninth and ends the header.
    const QByteArray expected =
        "GET /a?b=c HTTP/1.1\r\n"
        "Host: host\r\n"
        "User-Agent: Mozilla/5.0 (Windows; U; Windows NT 6.0; en-US; rv:1.9.0.10) "
        "Gecko/2009042316 Firefox/3.0.10 (.NET CLR 3.5.30729)\r\n"
        "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"
        "Accept-Language: en-us,en;q=0.5\r\n"
        "Accept-Encoding: none\r\n"
        "Accept-Charset: ISO-8859-1,utf-8;q=0.7,*;q=0.7\r\n"
        "Connection: close\r\n"
        "\r\n";
    EXPECT_EQ(BuildGetRequest(u"/a?b=c"_s, u"host"_s), expected);
}

TEST(BuildGetRequestTest, SendsOneBytePerCharacter) {
    const QByteArray request = BuildGetRequest(u"/caf\u00e9"_s, u"host"_s);
    // Latin-1 makes one byte, E9, of the accented letter, where UTF-8 would make two, C3 A9.
    EXPECT_TRUE(request.startsWith("GET /caf\xe9 HTTP/1.1\r\n"));
}

}  // namespace
}  // namespace flickshelf
