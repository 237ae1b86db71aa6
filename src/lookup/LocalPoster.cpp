#include "lookup/LocalPoster.h"

#include "lookup/PosterFiles.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace flickshelf {

std::optional<QString> CopyLocalPoster(const QString& source, const QString& posterFolder,
                                       const EventPump& pump) {
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxLocalPosterSize) {
        return std::nullopt;
    }
    const QByteArray bytes = file.read(kMaxLocalPosterSize + 1);
    if (bytes.isEmpty() || bytes.size() > kMaxLocalPosterSize) {
        return std::nullopt;
    }
    if (!QDir().mkpath(posterFolder)) {
        return std::nullopt;
    }
    const QString path = NextPosterFileName(posterFolder, pump);
    QSaveFile copy(path);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.commit()) {
        return std::nullopt;
    }
    return path;
}

}  // namespace flickshelf
