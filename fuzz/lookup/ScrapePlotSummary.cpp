// ScrapePlotSummary on raw bytes and on pages made of its markers: never longer than its input,
// and the plot and the number of event turns equal to the step-by-step form.
#include <cstddef>
#include <cstdint>

#include "ExtractionReference.h"
#include "FuzzCheck.h"
#include "GeneratedPages.h"
#include "lookup/imdb/PlotSummaryScraper.h"

using namespace flickshelf;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QStringList pieces = generated::PlotPagePieces();
    const QString page = generated::PageFromBytes(data, size, pieces);
    int turns = 0;
    const std::optional<QString> plot = ScrapePlotSummary(page, [&turns] { ++turns; });
    fuzz::Require(!plot || plot->size() <= page.size());
    fuzz::Require(turns <= page.size());
    if (page.size() <= fuzz::kReferenceLimit) {
        int referenceTurns = 0;
        fuzz::Require(
            plot == reference::ScrapePlotSummary(page, [&referenceTurns] { ++referenceTurns; }) &&
            turns == referenceTurns);
    }
    return 0;
}
