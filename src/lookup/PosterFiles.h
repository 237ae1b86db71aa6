#pragma once

#include "net/PageSource.h"
#include "platform/EventPump.h"

#include <QString>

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

// Downloads posters into the poster folder. File names are numbers chosen here; nothing from
// the page goes into them.
class PosterFiles {
public:
    PosterFiles(PageSource& pages, QString posterFolder, EventPump pump = {});

    const QString& Folder() const { return folder_; }

    // Fetches the poster at `link` and writes its body, byte for byte, as the next free poster
    // file. The file's full path, or nothing when the response was empty, the link is not a safe
    // address, or the folder cannot be created or written (the poster is then skipped quietly).
    // The file appears whole or not at all.
    std::optional<QString> DownloadPoster(const QString& link);

private:
    PageSource& pages_;
    QString folder_;
    EventPump pump_;
};

}  // namespace flickshelf
