// The title page address picked out of a search result: when one is found it starts with
// "http://www.", ends in "/", holds the database link and nothing a request line cannot carry.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "GeneratedPages.h"
#include "lookup/imdb/SearchAddress.h"

using namespace flickshelf;
using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QStringList pieces{
        u"imdb.com/title/"_s, u"imdb.com/"_s, u"/title/"_s, u"\""_s,         u"/"_s,
        u"tt1234567"_s,       u" "_s,         u"\r\n"_s,    u"plotsummary"_s};
    const QString result = generated::PageFromBytes(data, size, pieces);
    const std::optional<QString> address = FindTitlePageAddress(result);
    if (address) {
        fuzz::Require(address->startsWith(u"http://www.imdb.com/title/"_s));
        fuzz::Require(address->endsWith(u'/'));
        fuzz::Require(IsSafeRequestAddress(*address));
        fuzz::Require(address->size() <= result.size() + 11);
    }
    // The search address of any text is one request line's worth of safe characters or refused.
    const QString title = SearchTitleOf(result.left(200));
    fuzz::Require(!SearchQueryOf(title).contains(u' '));
    return 0;
}
