#pragma once

#include "net/PageSource.h"
#include "platform/EventPump.h"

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

// The body of a raw HTTP response: everything after the first blank line (CR LF CR LF); without
// a blank line, everything but the first three characters. The status is not looked at.
QString PosterBodyOf(const QString& rawResponse);

// The full path of the first "<n>.jpg" (n = 1, 2, ...) in `posterFolder` (which ends in a
// separator) that names nothing yet. A folder or a link of that name counts as taken, since the
// poster could not be written there without replacing it. Runs the pump before each probe.
QString NextPosterFileName(const QString& posterFolder, const EventPump& pump = {});

// The largest poster response taken, in bytes, headers included. Real posters are well under
// 5 MB; a larger response is no poster worth keeping and is not written.
inline constexpr qsizetype kPosterSizeLimit = 8 * 1024 * 1024;

// Downloads posters into the poster folder. File names are numbers chosen here; nothing from
// the page goes into them.
class PosterFiles {
public:
    PosterFiles(PageSource& pages, QString posterFolder, EventPump pump = {});

    const QString& Folder() const { return folder_; }

    // Fetches the poster at `link` and writes its body, byte for byte, as the next free poster
    // file. The file's full path, or nothing when the response was empty, cut short (by the time
    // limit or a broken connection) or larger than kPosterSizeLimit, when the link is not a safe
    // address, or when the folder cannot be created or written (told to the write failure
    // handler). The file appears whole or not at all.
    std::optional<QString> DownloadPoster(const QString& link);

    // Hears of a poster that could not be written, with the poster folder.
    void SetWriteFailureHandler(std::function<void(const QString& folder)> handler) {
        writeFailed_ = std::move(handler);
    }

private:
    std::optional<QString> WriteFailed() const;

    PageSource& pages_;
    QString folder_;
    EventPump pump_;
    std::function<void(const QString& folder)> writeFailed_;
};

}  // namespace flickshelf
