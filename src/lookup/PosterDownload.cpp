/*
 * Fetches a poster and passes its body to the poster store; a refused link or an unusable response
 * is logged and gives no path, before the store is touched.
 */
#include "lookup/PosterDownload.h"

#include "lookup/LookupLog.h"
#include "lookup/imdb/SearchAddress.h"

namespace flickshelf {

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView kBlankLine = u"\r\n\r\n";
// What a response without a blank line loses from its start.
constexpr qsizetype kHeadlessCut = 3;

}  // namespace

QStringView PosterBodyOf(QStringView rawResponse) {
    const qsizetype blankLine = rawResponse.indexOf(kBlankLine);
    // The 4 skips the blank line itself: found at 17, the body starts at 21.
    return blankLine < 0 ? rawResponse.mid(kHeadlessCut) : rawResponse.mid(blankLine + 4);
}

PosterDownload::PosterDownload(PageSource& pages, PosterStore& posters)
    : pages_(pages), posters_(posters) {}

std::optional<QString> PosterDownload::DownloadPoster(const QString& link) {
    if (!IsSafeRequestAddress(link)) {
        qCWarning(lcLookup) << "poster link refused:" << link;
        return std::nullopt;
    }
    const QString raw = pages_.HttpGetRaw(link);
    if (raw.isEmpty() || raw.size() > kPosterSizeLimit || pages_.LastResponseWasCut()) {
        qCWarning(lcLookup) << "no whole poster fetched from" << link;
        return std::nullopt;
    }
    // toLatin1 gives one byte per character, so the written size equals the body's length in
    // characters.
    return posters_.Write(PosterBodyOf(raw).toLatin1());
}

}  // namespace flickshelf
