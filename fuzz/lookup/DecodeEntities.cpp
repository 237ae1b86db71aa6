// DecodeEntities on raw bytes and on texts made of references and their pieces: never longer
// than its input, and equal to the row-by-row replacement.
#include <cstddef>
#include <cstdint>

#include "ExtractionReference.h"
#include "FuzzCheck.h"
#include "GeneratedPages.h"
#include "lookup/EntityDecoder.h"

using namespace flickshelf;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QStringList pieces = generated::EntityPieces();
    const QString text = generated::PageFromBytes(data, size, pieces);
    const QString decoded = DecodeEntities(text);
    fuzz::Require(decoded.size() <= text.size());
    if (text.size() <= fuzz::kReferenceLimit) {
        fuzz::Require(decoded == reference::DecodeEntities(text));
    }
    return 0;
}
