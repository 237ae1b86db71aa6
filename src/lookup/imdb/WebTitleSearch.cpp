#include "lookup/imdb/WebTitleSearch.h"

#include "lookup/imdb/SearchAddress.h"
#include "platform/ProgramCaption.h"

namespace flickshelf {

using namespace Qt::StringLiterals;

namespace {

QString TitlePrompt(const QString& searchTitle) {
    return u"We can't find information for the title '"_s + searchTitle +
           u".'\r\n\r\nPlease enter the title of the movie"_s;
}

}  // namespace

WebTitleSearch::WebTitleSearch(MovieLibrary& library, PageSource& pages, MovieDisplay& display,
                               PaneWriter& pane, Dialogs& dialogs)
    : library_(library), pages_(pages), display_(display), pane_(pane), dialogs_(dialogs) {}

SourceAnswer WebTitleSearch::Find(MovieLookup& lookup) {
    for (;;) {
        pane_.Clear();
        pane_.WriteLoadingLine();
        const QString searchAddress = SearchAddressOf(lookup.searchTitle);
        // A title that would break the request line (a file name with a line break)
        // is searched for by nobody; the user is asked for a better one.
        const QString result =
            IsSafeRequestAddress(searchAddress) ? pages_.webgetsource(searchAddress) : QString();
        if (!lookup.IsStillListedIn(library_)) {
            return {};
        }
        if (std::optional<QString> address = FindTitlePageAddress(result)) {
            return {.titlePageAddress = std::move(address)};
        }
        // Any caption but the program's own means a batch grab runs: nobody is asked.
        if (display_.Caption() != kProgramCaption) {
            return {};  // a batch grab runs: skip the movie without asking
        }
        const QString answer =
            dialogs_.InputBox(TitlePrompt(lookup.searchTitle), library_.At(lookup.index).itemText);
        if (answer.isEmpty() || !lookup.IsStillListedIn(library_)) {
            return {};
        }
        library_.SetItemText(lookup.index, answer);
        lookup.searchTitle = answer;
        if (typedTitleSource_) {
            SourceAnswer typed = typedTitleSource_(answer);
            if (!lookup.IsStillListedIn(library_)) {
                return {};
            }
            if (!typed.IsEmpty()) {
                return typed;
            }
        }
    }
}

}  // namespace flickshelf
