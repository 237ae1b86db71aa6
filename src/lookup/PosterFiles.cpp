/*
 * Turns a poster link into a numbered file on disk and works out the folder for it. A download has
 * its link and response checked first; then the headers are cut off, the folder is made, a free
 * name is found and the bytes are written. Each failure ends in an empty result, but only folder
 * and write failures reach the handler.
 */
#include "lookup/PosterFiles.h"

#include "lookup/SearchAddress.h"
#include "platform/PathSeparator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace flickshelf {

using namespace Qt::StringLiterals;

namespace {

const QString kPosterFolderName = u"Thumbs"_s;
const QString kPosterSuffix = u".jpg"_s;
const QString kBlankLine = u"\r\n\r\n"_s;
// What a response without a blank line loses from its start.
constexpr qsizetype kHeadlessCut = 3;

bool NameIsTaken(const QString& path) {
    // exists() follows a link and is false when its target is gone, so isSymLink() is needed to
    // see a dangling one.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

}  // namespace

QString WithFinalSeparator(const QString& folder) {
    return folder.endsWith(kPathSeparator) ? folder : folder + kPathSeparator;
}

QString AppFolder() {
    return WithFinalSeparator(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

QString PosterFolder([[maybe_unused]] const QString& userDataFolder) {
#ifdef Q_OS_WIN
    return AppFolder() + kPosterFolderName + kPathSeparator;
#else
    return WithFinalSeparator(userDataFolder) + kPosterFolderName + kPathSeparator;
#endif
}

QString PosterBodyOf(const QString& rawResponse) {
    const qsizetype blankLine = rawResponse.indexOf(kBlankLine);
    return blankLine < 0 ? rawResponse.mid(kHeadlessCut) : rawResponse.mid(blankLine + 4);
}

QString NextPosterFileName(const QString& posterFolder, const EventPump& pump) {
    // Counts from 1 on each call, so gaps are filled: with 1.jpg and 3.jpg there, the result ends
    // in 2.jpg.
    for (qint64 number = 1;; ++number) {
        Pump(pump);
        const QString candidate = posterFolder + QString::number(number) + kPosterSuffix;
        if (!NameIsTaken(candidate)) {
            return candidate;
        }
    }
}

PosterFiles::PosterFiles(PageSource& pages, QString posterFolder, EventPump pump)
    : pages_(pages), folder_(std::move(posterFolder)), pump_(std::move(pump)) {}

std::optional<QString> PosterFiles::DownloadPoster(const QString& link) {
    if (!IsSafeRequestAddress(link)) {
        return std::nullopt;
    }
    const QString raw = pages_.HttpGetRaw(link);
    if (raw.isEmpty() || raw.size() > kPosterSizeLimit || pages_.LastResponseWasCut()) {
        return std::nullopt;
    }
    const QByteArray body = PosterBodyOf(raw).toLatin1();

    // The folder may have been removed since the last scan created it.
    if (!QDir().mkpath(folder_)) {
        return WriteFailed();
    }
    const QString path = NextPosterFileName(folder_, pump_);
    QSaveFile file(path);
    // A short write or failed commit leaves no partial poster at path: QSaveFile writes to a
    // temporary file and renames it only in commit().
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit()) {
        return WriteFailed();
    }
    return path;
}

std::optional<QString> PosterFiles::WriteFailed() const {
    if (writeFailed_) {
        QString folder = folder_;
        // The handler gets the folder without its final separator, ending in "Thumbs" rather than
        // "Thumbs/".
        if (folder.endsWith(kPathSeparator)) {
            folder.chop(1);
        }
        writeFailed_(folder);
    }
    return std::nullopt;
}

}  // namespace flickshelf
