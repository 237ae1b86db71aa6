#pragma once

#include "lookup/TitlePageScraper.h"
#include "model/ValueBounds.h"

namespace flickshelf {

// The fields of a title page each cut to its limit (see ValueBounds.h); the poster link goes on
// unchanged.
TitlePageFields WithinBounds(TitlePageFields fields);

}  // namespace flickshelf
