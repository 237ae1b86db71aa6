/*
 * Answers with the address already noted on the lookup, and touches the pane only when there is
 * one.
 */
#include "lookup/local/LocalTitlePageSource.h"

namespace flickshelf {

LocalTitlePageSource::LocalTitlePageSource(PaneWriter& pane) : pane_(pane) {}

SourceAnswer LocalTitlePageSource::Find(MovieLookup& lookup) {
    if (!lookup.knownTitlePage) {
        return {};
    }
    pane_.Clear();
    pane_.WriteLoadingLine();
    return {.titlePageAddress = lookup.knownTitlePage};
}

}  // namespace flickshelf
