/*
 * Judges a file by its name's ending alone.
 */
#include "model/MovieFileName.h"

namespace flickshelf {

bool IsMovieFileName(const QString& fileName, const QStringList& suffixes) {
    for (const QString& suffix : suffixes) {
        // A suffix given without its dot, "avi", also matches "xavi".
        if (fileName.endsWith(suffix, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

}  // namespace flickshelf
