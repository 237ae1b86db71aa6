#pragma once

#include <QString>

#include "platform/EventPump.h"

namespace flickshelf {

// The reviews of a user-comments page (after DecodeEntities), one entry per review in page
// order: "<b>", heading, "<b>", CR LF, then the body (or "n/a"), CR LF, CR LF; in headings and
// bodies every "<br>" has become CR LF and every "</b>" is gone, so "<b>" separates the parts.
// Empty when the page has no review. Lets pending window events run once per review.
QString ScrapeUserReviews(const QString& page, const EventPump& pump = {});

}  // namespace flickshelf
