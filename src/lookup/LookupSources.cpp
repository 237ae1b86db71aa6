#include "lookup/LookupSources.h"

namespace flickshelf {

LookupSources::LookupSources(MovieLibrary& library, PageSource& pages, MovieDisplay& display,
                             PaneWriter& pane, Dialogs& dialogs,
                             const LocalInformationSource& files)
    : localRecord_(files),
      localTitlePage_(pane),
      webSearch_(library, pages, display, pane, dialogs) {}

std::vector<LookupSource*> LookupSources::InOrder(bool useLocalInformation) {
    std::vector<LookupSource*> sources;
    const auto add = [&sources](LookupSource& source, bool asked = true) {
        if (asked) {
            sources.push_back(&source);
        }
    };
    add(localRecord_, useLocalInformation);
    add(localTitlePage_, useLocalInformation);
    add(webSearch_);
    return sources;
}

}  // namespace flickshelf
