#pragma once

#include "model/FoundRecord.h"
#include "model/MovieFields.h"

namespace flickshelf {

// The fields of a found record each cut to its bound as its row of kMovieFields cuts it (see
// ValueBounds.h); the poster goes on unchanged.
FoundRecord WithinBounds(FoundRecord record);

}  // namespace flickshelf
