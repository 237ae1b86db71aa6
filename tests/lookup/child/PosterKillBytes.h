#pragma once

#include <QByteArray>
#include <QString>

namespace flickshelf::test {

// The poster of movie `movie` in the poster crash test: large enough to take several writes.
inline QByteArray PosterBytes(int movie) {
    QByteArray bytes = "\xFF\xD8\xFF poster " + QByteArray::number(movie);
    bytes.append(256 * 1024, static_cast<char>('a' + movie));
    return bytes;
}

inline QString KilledMovieKey(int movie) {
    return QStringLiteral("Movie %1.avi").arg(movie);
}

}  // namespace flickshelf::test
