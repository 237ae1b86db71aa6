#pragma once

#include "lookup/LookupSource.h"
#include "lookup/local/LocalInformation.h"

namespace flickshelf {

// The files beside a movie as a source: an information file with a whole record gives the
// record, with the poster file that lies beside the movie. One that only names the movie's title
// page gives nothing here: the address is noted on the lookup (MovieLookup::knownTitlePage) for
// the sources after this one (LocalTitlePageSource takes the lookup there).
class LocalRecordSource final : public LookupSource {
public:
    explicit LocalRecordSource(const LocalInformationSource& files);

    SourceAnswer Find(MovieLookup& lookup) override;

private:
    const LocalInformationSource& files_;
};

}  // namespace flickshelf
