/*
 * Describes the pages read for a movie as a fixed table, pairing each address suffix with the
 * fields it supplies and the function that extracts them. Small adapters wrap the single-value
 * scrapers so that every entry yields a FoundRecord.
 */
#include "lookup/imdb/MovieDatabasePages.h"

#include "lookup/imdb/PlotSummaryScraper.h"
#include "lookup/imdb/TitlePageScraper.h"
#include "lookup/imdb/UserReviewScraper.h"
#include "store/MovieRecord.h"

namespace flickshelf {

using namespace Qt::StringLiterals;

namespace {

FoundRecord PlotSummaryPage(const QString& page, const EventPump& pump) {
    // Sets the plot alone; the other fields keep their defaults.
    return {.plot = ScrapePlotSummary(page, pump)};
}

FoundRecord UserCommentsPage(const QString& page, const EventPump& pump) {
    return {.reviews = ScrapeUserReviews(page, pump)};
}

}  // namespace

const std::array<MovieDatabasePage, 3>& MovieDatabasePages() {
    // Built on the first call, then shared by reference.
    static const std::array<MovieDatabasePage, 3> pages = {{
        {QString(),
         true,
         {kTitleValue, kRatingValue, kSynopsisValue, kCastValue, kPictureValue},
         &ScrapeTitlePage},
        {u"plotsummary"_s, false, {kPlotValue}, &PlotSummaryPage},
        {u"usercomments"_s, false, {kReviewsValue}, &UserCommentsPage},
    }};
    return pages;
}

}  // namespace flickshelf
