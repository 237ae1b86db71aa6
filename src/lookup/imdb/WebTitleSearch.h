#pragma once

#include "lookup/MovieDisplay.h"
#include "lookup/TitlePageSource.h"
#include "model/MovieLibrary.h"
#include "net/PageSource.h"
#include "platform/Dialogs.h"

namespace flickshelf {

// Finds a movie's title page with a web search for its title. When the result names none, the
// user is asked for a better title and the search runs again, until the user gives none; during
// a batch grab (any caption but the idle one) the movie is passed over without a question. An
// accepted answer becomes the movie's item text.
class WebTitleSearch final : public TitlePageSource {
public:
    WebTitleSearch(MovieLibrary& library, PageSource& pages, MovieDisplay& display,
                   Dialogs& dialogs);

    TitlePageFinding Find(MovieLookup& lookup) override;

private:
    MovieLibrary& library_;
    PageSource& pages_;
    MovieDisplay& display_;
    Dialogs& dialogs_;
};

}  // namespace flickshelf
