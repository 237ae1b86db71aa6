#pragma once

#include "lookup/imdb/TitlePageScraper.h"

#include <QString>

namespace flickshelf {

// The longest value of each field that the lookup stores, lists and shows, in characters. Each
// is far above what a real page holds, and chosen by measuring the information pane: writing a
// value of this length on its tab keeps the window answering (see the pane-write benchmark).
inline constexpr qsizetype kTitleLengthLimit = 2048;
inline constexpr qsizetype kSynopsisLengthLimit = 8192;
inline constexpr qsizetype kCastLengthLimit = 16384;
inline constexpr qsizetype kPlotLengthLimit = 16384;
inline constexpr qsizetype kReviewsLengthLimit = 24576;

// `text` cut to at most `limit` characters at a character boundary: the two halves of a
// surrogate pair stay together, so the cut may be one shorter.
QString CutToLength(const QString& text, qsizetype limit);

// The fields of a title page each cut to its limit; the poster link goes on unchanged.
TitlePageFields WithinBounds(TitlePageFields fields);

}  // namespace flickshelf
