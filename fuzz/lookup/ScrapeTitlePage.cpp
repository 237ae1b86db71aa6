// ScrapeTitlePage on raw bytes and on pages made of its markers: every field within bounds, and
// the fields and the number of event turns equal to the step-by-step form.
#include <cstddef>
#include <cstdint>

#include "ExtractionReference.h"
#include "FuzzCheck.h"
#include "GeneratedPages.h"
#include "lookup/imdb/TitlePageScraper.h"

using namespace flickshelf;

namespace {

void RequireWithin(const std::optional<QString>& field, qsizetype limit) {
    fuzz::Require(!field || field->size() <= limit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QStringList pieces = generated::TitlePagePieces();
    const QString page = generated::PageFromBytes(data, size, pieces);
    int turns = 0;
    const FoundRecord fields = ScrapeTitlePage(page, [&turns] { ++turns; });
    RequireWithin(fields.title, page.size());
    RequireWithin(fields.rating, 3);
    RequireWithin(fields.synopsis, page.size());
    RequireWithin(fields.cast, fuzz::OutputLimit(page.size()));
    if (fields.poster) {
        RequireWithin(fields.poster->location, page.size());
    }
    fuzz::Require(turns <= page.size());
    if (page.size() <= fuzz::kReferenceLimit) {
        int referenceTurns = 0;
        const FoundRecord expected =
            reference::ScrapeTitlePage(page, [&referenceTurns] { ++referenceTurns; });
        fuzz::Require(fields.title == expected.title && fields.rating == expected.rating &&
                      fields.synopsis == expected.synopsis && fields.cast == expected.cast &&
                      fields.poster == expected.poster && turns == referenceTurns);
    }
    return 0;
}
