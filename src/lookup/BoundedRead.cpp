#include "lookup/BoundedRead.h"

#include <algorithm>

namespace flickshelf {

QByteArray ReadBounded(QFile& file, qint64 limit) {
    // A read makes a buffer of the size asked for: asked for what the file holds, with one byte
    // more to see whether it grew.
    const qint64 expected = std::clamp<qint64>(file.size() - file.pos(), 0, limit) + 1;
    QByteArray bytes = file.read(expected);
    if (bytes.size() == expected && expected <= limit) {
        bytes.append(file.read(limit + 1 - expected));
    }
    return bytes;
}

}  // namespace flickshelf
