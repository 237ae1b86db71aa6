// ScrapeUserReviews on raw bytes and on pages made of its markers: output within a small
// multiple of the input, and the reviews and the number of event turns equal to the
// step-by-step form.
#include <cstddef>
#include <cstdint>

#include "ExtractionReference.h"
#include "FuzzCheck.h"
#include "GeneratedPages.h"
#include "lookup/imdb/UserReviewScraper.h"

using namespace flickshelf;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QStringList pieces = generated::ReviewPagePieces();
    const QString page = generated::PageFromBytes(data, size, pieces);
    int turns = 0;
    const QString reviews = ScrapeUserReviews(page, [&turns] { ++turns; });
    fuzz::Require(reviews.size() <= fuzz::OutputLimit(page.size()));
    fuzz::Require(turns <= page.size());
    if (page.size() <= fuzz::kReferenceLimit) {
        int referenceTurns = 0;
        fuzz::Require(reviews == reference::ScrapeUserReviews(
                                     page, [&referenceTurns] { ++referenceTurns; }) &&
                      turns == referenceTurns);
    }
    return 0;
}
