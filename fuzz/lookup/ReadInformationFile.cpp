// The information file reader on any bytes: never a record without a title, a rating of at most
// three characters, and any title address (alone, or after a record) in the one rebuilt form.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "lookup/InformationFile.h"

using namespace flickshelf;
using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const InformationFile file = ReadInformationFile(content);
    if (file.record) {
        fuzz::Require(!file.record->title.isEmpty());
        fuzz::Require(!file.record->rating || file.record->rating->size() <= 3);
    }
    if (file.titlePageAddress) {
        fuzz::Require(file.titlePageAddress->startsWith(u"http://www.imdb.com/title/tt"_s));
        fuzz::Require(file.titlePageAddress->endsWith(u'/'));
    }
    return 0;
}
