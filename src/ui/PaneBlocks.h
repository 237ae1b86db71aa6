#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace flickshelf {

// The plot summaries the pane shows: the stored plot text cut at every pair of line feeds,
// keeping the pieces longer than 10 characters, in stored order.
QStringList ShownPlotPieces(const QString& plot);

// One piece of the reviews text as the pane writes it.
struct ReviewPiece {
    QString text;
    bool bold = false;  // a review's summary; its body follows in regular type
    bool operator==(const ReviewPiece&) const = default;
};

// The stored reviews text cut at every "<b>": the piece before the first one is dropped, the
// others alternate bold (1, 3, ...) and regular (2, 4, ...). Nothing is added between them.
QList<ReviewPiece> ReviewPieces(const QString& reviews);

}  // namespace flickshelf
