#pragma once

#include "lookup/MovieDisplay.h"
#include "lookup/TitlePageSource.h"
#include "lookup/local/LocalInformation.h"

namespace flickshelf {

// The files beside a movie as a title-page source: an information file with a whole record
// gives the record (and the poster file beside the movie); one that only names the title page
// gives its address, so the search and its question are skipped.
class LocalTitlePageSource final : public TitlePageSource {
public:
    LocalTitlePageSource(const LocalInformationSource& files, MovieDisplay& display);

    TitlePageFinding Find(MovieLookup& lookup) override;

private:
    const LocalInformationSource& files_;
    MovieDisplay& display_;
};

}  // namespace flickshelf
