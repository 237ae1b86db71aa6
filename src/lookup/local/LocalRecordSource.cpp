/*
 * Answers with a whole record from the files beside the movie, or answers empty after passing on a
 * title page address.
 */
#include "lookup/local/LocalRecordSource.h"

namespace flickshelf {

LocalRecordSource::LocalRecordSource(const LocalInformationSource& files) : files_(files) {}

SourceAnswer LocalRecordSource::Find(MovieLookup& lookup) {
    LocalInformation local = files_.Find(lookup.filePath);
    if (local.file.record) {
        if (local.posterFile) {
            local.file.record->poster = FoundPoster{.kind = FoundPoster::Kind::LocalFile,
                                                    .location = std::move(*local.posterFile)};
        }
        return {.record = std::move(local.file.record)};
    }
    if (local.file.titlePageAddress) {
        // Assigned only when the file names one, so an address noted earlier is not wiped.
        lookup.knownTitlePage = std::move(local.file.titlePageAddress);
    }
    return {};
}

}  // namespace flickshelf
