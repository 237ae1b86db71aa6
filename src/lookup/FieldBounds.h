#pragma once

#include "model/FoundRecord.h"
#include "model/MovieFields.h"

#include <QString>

namespace flickshelf {

// `text` cut to at most `limit` characters at a character boundary: the two halves of a
// surrogate pair stay together, so the cut may be one shorter.
QString CutToLength(const QString& text, qsizetype limit);

// The fields of a found record each cut to its limit (see kMovieFields); the poster goes on
// unchanged.
FoundRecord WithinBounds(FoundRecord record);

}  // namespace flickshelf
