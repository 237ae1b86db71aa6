#pragma once

#include "lookup/local/InformationFile.h"
#include "model/MovieLibrary.h"

#include <QString>

#include <optional>

namespace flickshelf {

// The movie one lookup is for.
struct MovieLookup {
    int index = 0;  // 0-based
    QString filePath;
    QString movieKey;
    QString searchTitle;  // the item's text without its movie file suffix, or the user's answer

    // Events run during fetches and dialogs; the window refuses to change the library while a
    // lookup runs, and this keeps a lookup from writing into another movie's entry if it did.
    bool IsStillListedIn(const MovieLibrary& library) const {
        return index < library.Count() && library.At(index).filePath == filePath;
    }
};

// What a source found of a movie's title page: its address (the driver fetches it and the
// plot-summary and user-comments pages below it), or the values those pages would give, found
// without the web (with the poster file that lies beside the movie, if any), or nothing.
struct TitlePageFinding {
    std::optional<QString> address{};
    std::optional<InformationRecord> record{};
    std::optional<QString> posterFile{};
};

// One place where the lookup driver looks for a movie's title page. The driver asks its sources
// in turn and takes the first finding; after the last one it gives up, storing nothing. A source
// shows in the pane what it is doing itself: the loading line before a title page is fetched.
class TitlePageSource {
public:
    virtual ~TitlePageSource() = default;
    // May change the lookup's search title (to what the user typed).
    virtual TitlePageFinding Find(MovieLookup& lookup) = 0;
};

}  // namespace flickshelf
