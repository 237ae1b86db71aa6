#include "lookup/local/LocalTitlePageSource.h"

namespace flickshelf {

LocalTitlePageSource::LocalTitlePageSource(const LocalInformationSource& files,
                                           MovieDisplay& display)
    : files_(files), display_(display) {}

TitlePageFinding LocalTitlePageSource::Find(MovieLookup& lookup) {
    LocalInformation local = files_.Find(lookup.filePath);
    if (local.file.record) {
        return {.record = std::move(local.file.record), .posterFile = std::move(local.posterFile)};
    }
    if (local.file.titlePageAddress) {
        display_.ClearPane();
        display_.WriteLoadingLine();
        return {.address = std::move(local.file.titlePageAddress)};
    }
    return {};
}

}  // namespace flickshelf
