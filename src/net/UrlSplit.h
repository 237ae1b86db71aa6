#pragma once

#include <QString>

#include <optional>

namespace flickshelf {

// Where a fetch goes: the host to connect to, its port and the path of the request.
struct UrlParts {
    QString host;
    quint16 port = 80;
    QString path;

    friend bool operator==(const UrlParts&, const UrlParts&) = default;
};

// Splits a page address the way the fetcher reads it: an optional "http://" prefix (any letter
// case), the host part up to the first "/", an optional ":port" (text up to a second colon), and
// "/index.html" when there is no "/". Gives nothing for another scheme, an empty host, a port
// that is not a number from 1 to 65535, and control characters, which would end request lines
// early.
std::optional<UrlParts> SplitUrl(const QString& url);

}  // namespace flickshelf
