#pragma once

#include <QString>

namespace flickshelf {

class SettingsStore;

// The longest value of each field of a movie's record that is stored, listed and shown, in
// characters. Each is far above what a real page holds, and chosen by measuring the information
// pane: writing a value of this length on its tab keeps the window answering (see the
// pane-write benchmark).
inline constexpr qsizetype kTitleLengthLimit = 2048;  // the rating line is held to it as well
inline constexpr qsizetype kSynopsisLengthLimit = 8192;
inline constexpr qsizetype kCastLengthLimit = 16384;
inline constexpr qsizetype kPlotLengthLimit = 16384;
inline constexpr qsizetype kReviewsLengthLimit = 24576;

// `text` cut to at most `limit` characters at a character boundary: the two halves of a
// surrogate pair stay together, so the cut may be one shorter.
QString CutToLength(const QString& text, qsizetype limit);

// The cuts at whole units, each within `limit`. Where the first unit alone is longer than
// `limit`, it is cut at a character boundary (CutToLength).
// A cast table (one line per row, each ending in CR LF) after its last whole line.
QString CutCastToLength(const QString& cast, qsizetype limit);
// A plot (paragraphs separated by CR LF CR LF) after its last whole paragraph, without the
// separator that followed it.
QString CutPlotToLength(const QString& plot, qsizetype limit);
// The reviews ("<b>", the heading, "<b>", CR LF, the body, CR LF CR LF, each) after the last
// whole review: at the end of a CR LF CR LF that the text ends with or that a "<b>" follows.
QString CutReviewsToLength(const QString& reviews, qsizetype limit);

// A value of a movie's record (named as in MovieRecord.h) cut to its field's bound as above;
// values of other names as they are.
QString WithinValueBound(const QString& valueName, const QString& text);

// A movie's stored value, bounded as it is listed, kept in memory and shown; the stored record
// is left as it is.
QString ReadBoundedMovieValue(const SettingsStore& store, const QString& valueName,
                              const QString& movieKey);

}  // namespace flickshelf
