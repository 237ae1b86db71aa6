/*
 * Reads raw directory entries through POSIX calls and picks out names that fail UTF-8 validation;
 * on other systems a stub returns an empty list.
 */
#include "library/UnnamableEntries.h"

#include <QByteArrayView>
#include <QFile>

#ifdef Q_OS_UNIX
#include <dirent.h>
#endif

#include <memory>

namespace flickshelf {

#ifdef Q_OS_UNIX

namespace {

bool EndsInMovieSuffix(QByteArrayView name, const QStringList& movieSuffixes) {
    for (const QString& suffix : movieSuffixes) {
        const QByteArray bytes = suffix.toUtf8();
        // The strict comparison keeps last() within the name and rejects a name that is nothing
        // but the suffix.
        if (name.size() > bytes.size() &&
            QByteArrayView(name).last(bytes.size()).compare(bytes, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

QStringList UnnamableEntries(const QString& folder, const QStringList& movieSuffixes) {
    QStringList names;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(QFile::encodeName(folder).constData()),
                                                  closedir);
    // A folder that cannot be opened gives the same empty list as one without such names.
    if (!dir) {
        return names;
    }
    while (const dirent* entry = readdir(dir.get())) {
        const QByteArrayView name(entry->d_name);
        if (name.startsWith('.') || name.isValidUtf8()) {
            continue;
        }
        // Some file systems report no type, and a link may lead to a folder, so both are kept
        // whatever their suffix.
        const bool maybeFolder =
            entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK;
        if (maybeFolder || EndsInMovieSuffix(name, movieSuffixes)) {
            names.append(QString::fromUtf8(name));
        }
    }
    return names;
}

#else

QStringList UnnamableEntries(const QString&, const QStringList&) {
    return {};
}

#endif

}  // namespace flickshelf
