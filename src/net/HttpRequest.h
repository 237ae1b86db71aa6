#pragma once

#include <QByteArray>
#include <QString>

namespace flickshelf {

// The fixed GET request of a page fetch: nine lines ending in CR LF, sent one byte per
// character. "Host" names the host without its port, whatever port the connection uses.
QByteArray BuildGetRequest(const QString& path, const QString& host);

}  // namespace flickshelf
