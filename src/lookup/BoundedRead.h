#pragma once

#include <QByteArray>
#include <QFile>

namespace flickshelf {

// The open file from where it stands to its end, but no more than `limit` + 1 bytes: a result
// longer than `limit` tells that the file is. A file that grows while it is read is read on to the
// bound, yet the memory held is what the file holds, not the bound.
QByteArray ReadBounded(QFile& file, qint64 limit);

}  // namespace flickshelf
