#include "lookup/PosterStore.h"

#include "lookup/LookupLog.h"
#include "platform/PathSeparator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace flickshelf {

using namespace Qt::StringLiterals;

namespace {

const QString kPosterFolderName = u"Thumbs"_s;
const QString kPosterSuffix = u".jpg"_s;

bool NameIsTaken(const QString& path) {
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

QString NextPosterFileName(const QString& posterFolder, const EventPump& pump) {
    for (qint64 number = 1;; ++number) {
        Pump(pump);
        QString candidate = posterFolder + QString::number(number) + kPosterSuffix;
        if (!NameIsTaken(candidate)) {
            return candidate;
        }
    }
}

PosterStore::PosterStore(QString folder, EventPump pump)
    : folder_(std::move(folder)), pump_(std::move(pump)) {}

void PosterStore::MakeFolder() const {
    if (!folder_.isEmpty()) {
        QDir().mkpath(folder_);
    }
}

std::optional<QString> PosterStore::Write(const QByteArray& bytes) {
    if (bytes.size() > kPosterSizeLimit) {
        qCWarning(lcLookup) << "a poster of" << bytes.size() << "bytes is not kept";
        return std::nullopt;
    }
    // The folder may have been removed since the last scan created it.
    if (!QDir().mkpath(folder_)) {
        qCWarning(lcLookup) << "the poster folder cannot be made:" << folder_;
        return WriteFailed();
    }
    const QString path = NextPosterFileName(folder_, pump_);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcLookup) << "writing the poster" << path << "failed:" << file.errorString();
        return WriteFailed();
    }
    return path;
}

std::optional<QString> PosterStore::CopyIn(const QString& source) {
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kPosterSizeLimit) {
        return std::nullopt;
    }
    // Read with a bound as well: the file may have grown since its size was asked.
    const QByteArray bytes = file.read(kPosterSizeLimit + 1);
    if (bytes.isEmpty() || bytes.size() > kPosterSizeLimit) {
        return std::nullopt;
    }
    return Write(bytes);
}

std::optional<QString> PosterStore::WriteFailed() const {
    if (writeFailed_) {
        QString folder = folder_;
        if (folder.endsWith(kPathSeparator)) {
            folder.chop(1);
        }
        writeFailed_(folder);
    }
    return std::nullopt;
}

}  // namespace flickshelf
