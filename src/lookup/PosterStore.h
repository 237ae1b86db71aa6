#pragma once

#include "lookup/FolderStamp.h"
#include "lookup/PosterNumbers.h"
#include "platform/EventPump.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace flickshelf {

// The folder that holds the program's executable, with a final separator.
QString AppFolder();
// `folder` with the path separator appended unless it already ends in one.
QString WithFinalSeparator(const QString& folder);

// The folder the posters go into, with a final separator: "Thumbs" beside the program on
// Windows; below the per-user data folder elsewhere, since a program's own folder is usually
// not writable there.
QString PosterFolder(const QString& userDataFolder);

// The largest poster taken, in bytes; for a download, the whole response with its headers. Real
// posters are well under 5 MB; a larger one is no poster worth keeping and is not written.
inline constexpr qsizetype kPosterSizeLimit = qsizetype{8} * 1024 * 1024;

// The poster folder and every file written into it. Each poster becomes the first "<n>.jpg"
// (n = 1, 2, ...) that names nothing yet (names are chosen here; nothing from a page or a movie
// goes into them); a folder or a link of that name counts as taken, since the poster could not be
// written there without replacing it. A poster appears whole or not at all, and never replaces a
// file. A poster that cannot be written is told to the write failure handler, whoever brought it.
//
// The folder's names are listed at the first poster of a run and kept up to date as posters are
// written, so a poster costs a few file operations however many the folder holds. The folder is
// listed again when its own entry shows that another program changed it; a name that another
// program takes between the two is found taken when the poster is given it, and the next free
// number is used.
class PosterStore {
public:
    // Posters in `folder`, which ends in a separator. The pump runs before each attempt to give a
    // poster its name.
    explicit PosterStore(QString folder, EventPump pump = {});

    const QString& Folder() const { return folder_; }

    // Creates the folder and any missing folder above it, ignoring an existing one. A folder that
    // cannot be made is not told here: the first poster written into it tells of it.
    void MakeFolder() const;

    // Writes `bytes` as the next free poster file. The file's full path, or nothing when the bytes
    // are more than kPosterSizeLimit, or when the folder cannot be created or written (told to
    // the write failure handler).
    std::optional<QString> Write(const QByteArray& bytes);

    // Copies the file at `source` as the next free poster file, byte for byte. The copy's full
    // path, or nothing when the file cannot be read, is empty or is larger than kPosterSizeLimit,
    // or when the copy cannot be written (told to the write failure handler).
    std::optional<QString> CopyIn(const QString& source);

    // Hears of a poster that could not be written, with the poster folder.
    void SetWriteFailureHandler(std::function<void(const QString& folder)> handler) {
        writeFailed_ = std::move(handler);
    }

private:
    std::optional<QString> WriteFailed() const;
    // The folder's stamp as it is now, and its poster numbers when they may have changed since
    // they were last learned; false when the folder cannot be made.
    bool UpdateNumbers();

    QString folder_;
    EventPump pump_;
    std::optional<PosterNumbers> numbers_;
    std::optional<FolderStamp> stamp_;  // the folder's stamp when numbers_ were last true
    std::function<void(const QString& folder)> writeFailed_;
};

}  // namespace flickshelf
