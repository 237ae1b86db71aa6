/*
 * Cuts the stored plot and reviews texts into the pieces the pane shows, keeping their stored
 * order; neither function holds any state.
 */
#include "ui/PaneBlocks.h"

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

const QString kPlotSeparator = u"\n\n"_s;
const QString kReviewMarker = u"<b>"_s;
constexpr qsizetype kShortestShownPlot = 11;

}  // namespace

QStringList ShownPlotPieces(const QString& plot) {
    QStringList shown;
    for (const QString& piece : plot.split(kPlotSeparator)) {
        if (piece.size() >= kShortestShownPlot) {
            shown.append(piece);
        }
    }
    return shown;
}

QList<ReviewPiece> ReviewPieces(const QString& reviews) {
    const QStringList pieces = reviews.split(kReviewMarker);
    QList<ReviewPiece> shown;
    // split gives at least one piece, even for an empty text, so this never reserves a negative
    // size.
    shown.reserve(pieces.size() - 1);
    for (qsizetype k = 1; k < pieces.size(); ++k) {
        shown.append({pieces[k], k % 2 == 1});
    }
    return shown;
}

}  // namespace flickshelf
