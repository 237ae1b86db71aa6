#pragma once

#include "model/FoundRecord.h"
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
    // The movie's title page on the movie database ("http://www.imdb.com/title/tt<digits>/"), when
    // a source learnt it without a search (an information file that names it); a later source
    // takes the lookup there.
    std::optional<QString> knownTitlePage{};

    // Events run during fetches and dialogs; the window refuses to change the library while a
    // lookup runs, and this keeps a lookup from writing into another movie's entry if it did.
    bool IsStillListedIn(const MovieLibrary& library) const {
        return index < library.Count() && library.At(index).filePath == filePath;
    }
};

// What a source found of a movie: its whole record (stored and shown without a request, its
// poster copied in or downloaded), or the address of its title page on the movie database (the
// driver fetches it and the pages below it), or nothing.
struct SourceAnswer {
    std::optional<FoundRecord> record{};
    std::optional<QString> titlePageAddress{};

    bool IsEmpty() const { return !record && !titlePageAddress; }
};

// One place where the lookup driver looks for a movie. The driver asks its sources in the order
// of the list (see LookupSources.h) and takes the first answer that is not empty; after the last
// one it gives up, storing nothing. A source shows in the pane what it is doing itself: the
// loading line before a title page is fetched.
class LookupSource {
public:
    virtual ~LookupSource() = default;
    // May change the lookup's search title (to what the user typed) and note what it learnt on
    // the lookup for the sources after it.
    virtual SourceAnswer Find(MovieLookup& lookup) = 0;
};

}  // namespace flickshelf
