#pragma once

#include "model/FoundRecord.h"
#include "model/MovieCache.h"
#include "model/ValueBounds.h"
#include "store/MovieRecord.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace flickshelf {

// The tabs of the information pane; their labels read "PLOT", "CAST" and "REVIEWS".
enum class PaneTab { Plot, Cast, Reviews };

// The blocks of the information pane that show a field on a movie's first display.
enum class PaneBlock { TitleLine, RatingLine, SynopsisBlock, CastBlock, PlotBlock, ReviewsBlock };

// Where the movie list shows a field: the item's text (the column "Title") or a sub-item (the
// column "Rat").
enum class ListColumn { None, ItemText, SubItem };

// One field of a movie's record. The poster is the field without a text: it has no cache
// member, no bound and no pane block, and is shown behind the list instead.
struct MovieField {
    const QString& valueName;  // below the movie's MovieKey in the store
    qsizetype lengthLimit;     // see ValueBounds.h; 0 for the poster
    // How a longer value is cut to the limit (at whole units where the field has them).
    QString (*cut)(const QString& text, qsizetype limit);
    QString MovieCache::*cacheMember;
    std::optional<QString> FoundRecord::*recordMember;
    std::optional<PaneBlock> paneBlock;
    std::optional<PaneTab> tab;  // the tab whose section shows it; none: shown on every tab
    ListColumn listColumn;
    // Stored (and kept in memory) when a source that gives the field finds none; without it
    // the field is left unstored.
    std::optional<QString> whenNotFound;
};

// The text stored for a movie whose plot summaries were not found.
inline const QString kNoPlotText = QStringLiteral("[No plot available]");

// A movie's fields, in the order in which a lookup stores and shows them. Adding a field is one
// row here (with its members in MovieCache and FoundRecord), its extractor and its pane block.
inline const std::array<MovieField, 7> kMovieFields = {{
    {kTitleValue, kTitleLengthLimit, &CutToLength, &MovieCache::title, &FoundRecord::title,
     PaneBlock::TitleLine, std::nullopt, ListColumn::ItemText, std::nullopt},
    {kRatingValue, kTitleLengthLimit, &CutToLength, &MovieCache::rating, &FoundRecord::rating,
     PaneBlock::RatingLine, std::nullopt, ListColumn::SubItem, std::nullopt},
    {kSynopsisValue, kSynopsisLengthLimit, &CutToLength, &MovieCache::synopsis,
     &FoundRecord::synopsis, PaneBlock::SynopsisBlock, PaneTab::Plot, ListColumn::None,
     std::nullopt},
    {kCastValue, kCastLengthLimit, &CutCastToLength, &MovieCache::cast, &FoundRecord::cast,
     PaneBlock::CastBlock, PaneTab::Cast, ListColumn::None, std::nullopt},
    {kPictureValue, 0, nullptr, nullptr, nullptr, std::nullopt, std::nullopt, ListColumn::None,
     std::nullopt},
    {kPlotValue, kPlotLengthLimit, &CutPlotToLength, &MovieCache::plot, &FoundRecord::plot,
     PaneBlock::PlotBlock, PaneTab::Plot, ListColumn::None, kNoPlotText},
    {kReviewsValue, kReviewsLengthLimit, &CutReviewsToLength, &MovieCache::reviews,
     &FoundRecord::reviews, PaneBlock::ReviewsBlock, PaneTab::Reviews, ListColumn::None, QString()},
}};

// `text` within the field's bound, cut as the field cuts.
inline QString WithinFieldBound(const MovieField& field, const QString& text) {
    return field.cut != nullptr ? field.cut(text, field.lengthLimit) : text;
}

// True for the field without a text: the poster.
inline bool IsPosterField(const MovieField& field) {
    return field.cacheMember == nullptr;
}

// The value names of the fields the movie list shows, read for every movie at start-up.
QStringList ListedValueNames();

// The field whose memory tells whether a tab's section of a movie is known: the last one the
// tab shows.
const MovieField& SectionFieldOf(PaneTab tab);

}  // namespace flickshelf
