/*
 * Saves posters under the lowest free number in one folder. Write checks the size, brings the
 * known numbers up to date, stages the bytes in a temporary file and then tries names until one is
 * free; CopyIn reads a local file and hands its bytes to Write. The numbers and the folder stamp
 * are kept between calls, so the folder is listed again only when its stamp differs from the
 * stored one.
 */
#include "lookup/PosterStore.h"

#include "lookup/BoundedRead.h"
#include "lookup/LookupLog.h"
#include "lookup/StagedFile.h"
#include "platform/PathSeparator.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace flickshelf {

using namespace Qt::StringLiterals;

namespace {

const QString kPosterFolderName = u"Thumbs"_s;
const QString kPosterSuffix = u".jpg"_s;

// Every name in `folder`: files, folders, links (a dangling one as well) and hidden ones.
QStringList NamesIn(const QString& folder) {
    QStringList names;
    QDirIterator entries(folder,
                         QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        names.append(entries.fileName());
    }
    return names;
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

PosterStore::PosterStore(QString folder, EventPump pump)
    : folder_(std::move(folder)), pump_(std::move(pump)) {}

void PosterStore::MakeFolder() const {
    if (!folder_.isEmpty()) {
        QDir().mkpath(folder_);
    }
}

std::optional<QString> PosterStore::Write(const QByteArray& bytes) {
    // Checked before the folder is touched; an oversized poster is only logged, and the failure
    // handler is not called.
    if (bytes.size() > kPosterSizeLimit) {
        qCWarning(lcLookup) << "a poster of" << bytes.size() << "bytes is not kept";
        return std::nullopt;
    }
    // Has to succeed first: it fills numbers_, which the loop below dereferences.
    if (!UpdateNumbers()) {
        qCWarning(lcLookup) << "the poster folder cannot be made:" << folder_;
        return WriteFailed();
    }
    // Staged once, outside the loop, so a taken name costs another placing attempt and not another
    // write of the bytes.
    StagedFile staged(folder_, bytes);
    if (!staged.IsWritten()) {
        qCWarning(lcLookup) << "writing a poster into" << folder_
                            << "failed:" << staged.ErrorText();
        return WriteFailed();
    }
    // Each taken name is recorded, so the next turn tries a higher number: if 3 turns out taken
    // and 4 is free, 4 is next.
    for (;;) {
        Pump(pump_);
        const qint64 number = numbers_->LowestFree();
        QString path = folder_ + QString::number(number) + kPosterSuffix;
        switch (staged.PlaceAs(path)) {
            case Placement::Placed:
                numbers_->Take(number);
                // Placing the poster changes the folder itself; storing the new stamp keeps the
                // next Write from listing it again for that.
                stamp_ = StampOfFolder(folder_);
                return path;
            case Placement::NameTaken:
                numbers_->Take(number);  // made meanwhile by another program
                break;
            case Placement::Failed:
                qCWarning(lcLookup)
                    << "writing the poster" << path << "failed:" << staged.ErrorText();
                return WriteFailed();
        }
    }
}

bool PosterStore::UpdateNumbers() {
    // Read before the names are listed, so a change made during the listing can still show as a
    // different stamp next time.
    std::optional<FolderStamp> stamp = StampOfFolder(folder_);
    if (!stamp) {
        // The folder may have been removed since the last scan created it.
        if (!QDir().mkpath(folder_)) {
            return false;
        }
        stamp = StampOfFolder(folder_);
        if (!stamp) {
            return false;
        }
    }
    if (!numbers_ || stamp != stamp_) {
        stamp_ = stamp;
        numbers_ = PosterNumbers(NamesIn(folder_));
    }
    return true;
}

std::optional<QString> PosterStore::CopyIn(const QString& source) {
    QFile file(source);
    // A source that cannot be opened or is too large returns nothing without calling the handler,
    // which hears only of failed writes.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kPosterSizeLimit) {
        return std::nullopt;
    }
    // Read with a bound as well: the file may have grown since its size was asked.
    const QByteArray bytes = ReadBounded(file, kPosterSizeLimit);
    if (bytes.isEmpty() || bytes.size() > kPosterSizeLimit) {
        return std::nullopt;
    }
    return Write(bytes);
}

// The result is empty in every case, so Write can return it directly after reporting.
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
