/*
 * Splits an address into host, port and path without copying until a part is stored. The optional
 * prefix goes first, then the text is checked for control characters, cut at the first slash, and
 * the part before it cut at the colon. A failed check gives up the whole address, so no
 * half-filled result gets out.
 */
#include "net/UrlSplit.h"

#include <QStringView>

namespace flickshelf {
namespace {

constexpr QStringView kHttpPrefix = u"http://";
constexpr QStringView kDefaultPath = u"/index.html";
constexpr quint16 kDefaultPort = 80;
constexpr int kLargestPort = 65535;

bool HasControlCharacter(QStringView text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            return true;
        }
    }
    return false;
}

std::optional<quint16> ParsePort(QStringView text) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (c.unicode() - u'0');
        // Checked after each digit, so the value is at most 65535 before the next one and cannot
        // overflow, however long the text. Leading zeros pass: "0080" gives 80.
        if (value > kLargestPort) {
            return std::nullopt;
        }
    }
    if (value == 0) {
        return std::nullopt;
    }
    return static_cast<quint16>(value);
}

}  // namespace

std::optional<UrlParts> SplitUrl(const QString& url) {
    QStringView rest = url;
    if (rest.left(kHttpPrefix.size()).compare(kHttpPrefix, Qt::CaseInsensitive) == 0) {
        rest = rest.mid(kHttpPrefix.size());
    }
    if (HasControlCharacter(rest)) {
        return std::nullopt;
    }

    // The slash is looked for before the colon, so a colon in the path, as in "example.com/a:b",
    // is not taken for a port. The path keeps its slash.
    const qsizetype slash = rest.indexOf(u'/');
    const QStringView hostPart = slash < 0 ? rest : rest.left(slash);
    UrlParts parts;
    parts.path = slash < 0 ? kDefaultPath.toString() : rest.mid(slash).toString();

    const qsizetype colon = hostPart.indexOf(u':');
    if (colon < 0) {
        parts.host = hostPart.toString();
        parts.port = kDefaultPort;
    } else {
        parts.host = hostPart.left(colon).toString();
        QStringView portText = hostPart.mid(colon + 1);
        const qsizetype secondColon = portText.indexOf(u':');
        // "example.com:8080:x" gives port 8080.
        if (secondColon >= 0) {
            portText = portText.left(secondColon);
        }
        // Another scheme ("https://...") ends up here with an empty port and is refused.
        const std::optional<quint16> port = ParsePort(portText);
        if (!port) {
            return std::nullopt;
        }
        parts.port = *port;
    }
    if (parts.host.isEmpty()) {
        return std::nullopt;
    }
    return parts;
}

}  // namespace flickshelf
