/*
 * Puts the request together as a list of lines, each closed with CR LF, and turns the whole into
 * Latin-1 bytes. Only the path and the host vary.
 */
#include "net/HttpRequest.h"

#include <QStringList>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

constexpr QLatin1StringView kLineEnd = "\r\n"_L1;
constexpr QLatin1StringView kUserAgent =
    "User-Agent: Mozilla/5.0 (Windows; U; Windows NT 6.0; en-US; rv:1.9.0.10) Gecko/2009042316 "
    "Firefox/3.0.10 (.NET CLR 3.5.30729)"_L1;
constexpr QLatin1StringView kAccept =
    "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"_L1;
constexpr QLatin1StringView kAcceptLanguage = "Accept-Language: en-us,en;q=0.5"_L1;
constexpr QLatin1StringView kAcceptEncoding = "Accept-Encoding: none"_L1;
constexpr QLatin1StringView kAcceptCharset = "Accept-Charset: ISO-8859-1,utf-8;q=0.7,*;q=0.7"_L1;
// HTTP/1.1 keeps a connection open by default. PageFetcher takes the server's closing as the end
// of the response, so without this line a fetch could wait until its time limit.
constexpr QLatin1StringView kConnection = "Connection: close"_L1;

}  // namespace

QByteArray BuildGetRequest(const QString& path, const QString& host) {
    // The empty last entry becomes the blank line that ends the headers; without it the server
    // would go on waiting for more.
    const QStringList lines = {
        u"GET "_s + path + u" HTTP/1.1"_s,
        u"Host: "_s + host,
        kUserAgent,
        kAccept,
        kAcceptLanguage,
        kAcceptEncoding,
        kAcceptCharset,
        kConnection,
        QString(),
    };
    QString request;
    for (const QString& line : lines) {
        request += line + kLineEnd;
    }
    return request.toLatin1();
}

}  // namespace flickshelf
