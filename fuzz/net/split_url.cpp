// URL splitting on any text: never crashes, agrees with the described steps wherever it accepts
// a URL, accepts every URL those steps turn into a usable host and port, and the request built
// from what it gives is always the nine lines.
#include "net/HttpRequest.h"
#include "net/UrlSplit.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace Qt::StringLiterals;

void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

struct DescribedSplit {
    QString host;
    QString port;
    QString path;
    QString rest;  // the URL after the scheme prefix
};

// The steps as written: drop "http://" (compared in lower case), add "/index.html" when there is
// no "/", split at the first "/", then at the colons.
DescribedSplit SplitAsDescribed(const QString& url) {
    DescribedSplit split;
    QString rest = url;
    if (rest.left(7).toLower() == u"http://"_s) {
        rest = rest.mid(7);
    }
    split.rest = rest;
    if (!rest.contains(u'/')) {
        rest += u"/index.html"_s;
    }
    const qsizetype slash = rest.indexOf(u'/');
    const QString hostPart = rest.left(slash);
    split.path = rest.mid(slash);
    if (hostPart.contains(u':')) {
        const QStringList pieces = hostPart.split(u':');
        split.host = pieces[0];
        split.port = pieces[1];
    } else {
        split.host = hostPart;
        split.port = u"80"_s;
    }
    return split;
}

// Decimal digits only (leading zeros allowed) for a number from 1 to 65535.
bool IsUsablePort(const QString& text) {
    if (text.isEmpty()) {
        return false;
    }
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    qsizetype first = 0;
    while (first < text.size() - 1 && text[first] == u'0') {
        ++first;
    }
    const QString digits = text.mid(first);
    return digits.size() <= 5 && digits.toInt() >= 1 && digits.toInt() <= 65535;
}

bool HasControlCharacter(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            return true;
        }
    }
    return false;
}

bool StartsWithScheme(const QString& text) {
    const qsizetype separator = text.indexOf(u"://"_s);
    if (separator <= 0 || !text[0].isLetter() || text[0].unicode() > 0x7F) {
        return false;
    }
    for (qsizetype i = 0; i < separator; ++i) {
        const char16_t c = text[i].unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
              c == u'+' || c == u'-' || c == u'.')) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString url =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<flickshelf::UrlParts> parts = flickshelf::SplitUrl(url);
    const DescribedSplit described = SplitAsDescribed(url);
    const bool usable = !described.host.isEmpty() && IsUsablePort(described.port) &&
                        !HasControlCharacter(described.rest);
    if (parts.has_value() != usable) {
        Fail(usable ? "a usable URL was refused" : "an unusable URL was accepted");
    }
    if (!parts) {
        return 0;
    }
    if (StartsWithScheme(described.rest)) {
        Fail("a URL of another scheme was accepted");
    }
    if (parts->host != described.host || parts->path != described.path ||
        parts->port != described.port.toInt()) {
        Fail("split differs from the described steps");
    }
    const QByteArray request = flickshelf::BuildGetRequest(parts->path, parts->host);
    if (request.count("\r\n") != 9 || request.count('\r') != 9 || request.count('\n') != 9 ||
        !request.startsWith("GET /") || !request.endsWith("\r\n\r\n")) {
        Fail("request is not the nine fixed lines");
    }
    return 0;
}
