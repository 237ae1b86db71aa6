#pragma once

#include "lookup/LookupSource.h"
#include "lookup/MovieDisplay.h"
#include "lookup/PaneWriter.h"
#include "model/MovieLibrary.h"
#include "net/PageSource.h"
#include "platform/Dialogs.h"

#include <functional>

namespace flickshelf {

// Finds a movie's title page on the movie database with a web search for its title; the source
// asked last, as it may ask the user. When the result names none, the
// user is asked for a better title and the search runs again, until the user gives none; during
// a batch grab (any caption but the idle one) the movie is passed over without a question. An
// accepted answer becomes the movie's item text.
class WebTitleSearch final : public LookupSource {
public:
    WebTitleSearch(MovieLibrary& library, PageSource& pages, MovieDisplay& display,
                   PaneWriter& pane, Dialogs& dialogs);

    SourceAnswer Find(MovieLookup& lookup) override;

    // Asked with each title the user types, before the search runs again; an answer that is not
    // empty ends the search.
    void SetTypedTitleSource(std::function<SourceAnswer(const QString& title)> source) {
        typedTitleSource_ = std::move(source);
    }

private:
    MovieLibrary& library_;
    PageSource& pages_;
    MovieDisplay& display_;
    PaneWriter& pane_;
    Dialogs& dialogs_;
    std::function<SourceAnswer(const QString& title)> typedTitleSource_;
};

}  // namespace flickshelf
