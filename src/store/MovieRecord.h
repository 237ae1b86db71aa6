#pragma once

#include <QString>

namespace flickshelf {

// The value names of a movie's record, below its MovieKey in the store. A record counts as
// present exactly when its title is not empty.
inline const QString kTitleValue = QStringLiteral("title");
inline const QString kRatingValue = QStringLiteral("rating");
inline const QString kSynopsisValue = QStringLiteral("synopsis");
inline const QString kCastValue = QStringLiteral("cast");
inline const QString kPictureValue = QStringLiteral("picture");
inline const QString kPlotValue = QStringLiteral("plot");
inline const QString kReviewsValue = QStringLiteral("reviews");

}  // namespace flickshelf
