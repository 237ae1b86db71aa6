/*
 * Copies a poster image by way of memory, touching the target folder only once the source is read
 * and within the limit.
 */
#include "lookup/LocalPoster.h"

#include "lookup/PosterStore.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace flickshelf {

std::optional<QString> CopyLocalPoster(const QString& source, const QString& posterFolder,
                                       const EventPump& pump) {
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kPosterSizeLimit) {
        return std::nullopt;
    }
    // The extra byte reveals a file that grew past the limit after the size check.
    const QByteArray bytes = file.read(kPosterSizeLimit + 1);
    if (bytes.isEmpty() || bytes.size() > kPosterSizeLimit) {
        return std::nullopt;
    }
    if (!QDir().mkpath(posterFolder)) {
        return std::nullopt;
    }
    const QString path = NextPosterFileName(posterFolder, pump);
    // The bytes get their final name only at commit(), so a failed write leaves no partial poster.
    QSaveFile copy(path);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.commit()) {
        return std::nullopt;
    }
    return path;
}

}  // namespace flickshelf
