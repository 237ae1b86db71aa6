#pragma once

#include "lookup/LookupSource.h"
#include "lookup/MovieDisplay.h"
#include "lookup/PaneWriter.h"
#include "lookup/imdb/WebTitleSearch.h"
#include "lookup/local/LocalInformation.h"
#include "lookup/local/LocalRecordSource.h"
#include "lookup/local/LocalTitlePageSource.h"
#include "lookup/tmdb/TmdbClient.h"
#include "lookup/tmdb/TmdbKey.h"
#include "lookup/tmdb/TmdbSource.h"
#include "model/MovieLibrary.h"
#include "net/PageSource.h"
#include "platform/Dialogs.h"

#include <vector>

namespace flickshelf {

// Every source a lookup can ask, and the one place where their order is written: the record of
// the information file beside the movie, TMDB (only with a key), the title page that file names,
// then the web search for the title, which may ask the user and so comes last; a title the user
// types there is tried on TMDB first. A source is one folder below lookup/ and one line in
// InOrder.
class LookupSources {
public:
    LookupSources(MovieLibrary& library, PageSource& pages, MovieDisplay& display, PaneWriter& pane,
                  Dialogs& dialogs, const LocalInformationSource& files, TmdbClient& tmdbClient,
                  TmdbKey& tmdbKey);
    // The sources point into their owner.
    LookupSources(const LookupSources&) = delete;
    LookupSources& operator=(const LookupSources&) = delete;

    // The sources in the order in which they are asked; without local information the files
    // beside a movie are not looked at.
    std::vector<LookupSource*> InOrder(bool useLocalInformation);

private:
    LocalRecordSource localRecord_;
    TmdbSource tmdb_;
    LocalTitlePageSource localTitlePage_;
    WebTitleSearch webSearch_;
};

}  // namespace flickshelf
