#pragma once

#include "lookup/LookupSource.h"
#include "lookup/PaneWriter.h"

namespace flickshelf {

// The title page that an information file names (noted on the lookup by LocalRecordSource):
// its address, so the search and its question are skipped. Asked after the sources that give a
// whole record, so that they may use what the file names before the movie database is fetched.
class LocalTitlePageSource final : public LookupSource {
public:
    explicit LocalTitlePageSource(PaneWriter& pane);

    SourceAnswer Find(MovieLookup& lookup) override;

private:
    PaneWriter& pane_;
};

}  // namespace flickshelf
