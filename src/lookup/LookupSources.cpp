/*
 * Owns one object per source and lists pointers to them in asking order; the pointers are valid
 * only while this owner lives.
 */
#include "lookup/LookupSources.h"

namespace flickshelf {

LookupSources::LookupSources(MovieLibrary& library, PageSource& pages, MovieDisplay& display,
                             PaneWriter& pane, Dialogs& dialogs,
                             const LocalInformationSource& files, TmdbClient& tmdbClient,
                             TmdbKey& tmdbKey)
    : localRecord_(files),
      tmdb_(tmdbClient, tmdbKey, pane, dialogs),
      localTitlePage_(pane),
      webSearch_(library, pages, display, pane, dialogs) {
    // Lets the web search pass a typed title on to tmdb_ without knowing that source; the captured
    // this stays valid because webSearch_ is a member.
    webSearch_.SetTypedTitleSource(
        [this](const QString& title) { return tmdb_.FindByTypedTitle(title); });
}

std::vector<LookupSource*> LookupSources::InOrder(bool useLocalInformation) {
    std::vector<LookupSource*> sources;
    const auto add = [&sources](LookupSource& source, bool asked = true) {
        if (asked) {
            sources.push_back(&source);
        }
    };
    // With useLocalInformation false, the list is tmdb_, then webSearch_.
    add(localRecord_, useLocalInformation);
    add(tmdb_);
    add(localTitlePage_, useLocalInformation);
    add(webSearch_);
    return sources;
}

}  // namespace flickshelf
