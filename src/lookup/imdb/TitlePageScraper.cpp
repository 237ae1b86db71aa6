#include "lookup/imdb/TitlePageScraper.h"

#include "lookup/CastTable.h"
#include "lookup/PageSearch.h"

namespace flickshelf {

namespace {

constexpr QStringView kTitleOpen = u"<title>";
constexpr QStringView kTitleClose = u"</title>";

constexpr QStringView kRatingMarker = u"var __vrtg = '";
constexpr qsizetype kRatingLength = 3;

constexpr QStringView kSynopsisMarker = u"description\" content=\"";
constexpr QStringView kSynopsisEnd = u"Visit IMDb";

constexpr QStringView kCastMarker = u"class=\"nm\"";
constexpr QStringView kNameLinkTagEnd = u"';\">";  // ends the opening tag of a name link
constexpr QStringView kLinkClose = u"</a>";
constexpr QStringView kCharacterLinkTagEnd = u"/\">";
constexpr QStringView kCharacterCell = u"class=\"char\">";
constexpr QStringView kTagOpen = u"<";
constexpr QStringView kMoreRowsName = u"more";

constexpr QStringView kPosterAnchor = u"<a name=\"poster\"";
constexpr QStringView kImageSource = u"src=\"";
constexpr QStringView kQuote = u"\"";

std::optional<QString> ScrapeTitle(QStringView page) {
    const qsizetype open = FindFrom(page, kTitleOpen, 0);
    if (open < 0) {
        return std::nullopt;
    }
    const qsizetype close = FindFrom(page, kTitleClose, open + 1);
    if (close < 0) {
        return std::nullopt;
    }
    const qsizetype start = open + kTitleOpen.size();
    return CharsAt(page, start, close - start).toString();
}

std::optional<QString> ScrapeRating(QStringView page) {
    const qsizetype marker = FindFrom(page, kRatingMarker, 0);
    if (marker < 0) {
        return std::nullopt;
    }
    return CharsAt(page, marker + kRatingMarker.size(), kRatingLength).toString();
}

std::optional<QString> ScrapeSynopsis(QStringView page) {
    const qsizetype marker = FindFrom(page, kSynopsisMarker, 0);
    if (marker < 0) {
        return std::nullopt;
    }
    const qsizetype end = FindFrom(page, kSynopsisEnd, marker + 1);
    if (end < 0) {
        return std::nullopt;
    }
    const qsizetype start = marker + kSynopsisMarker.size();
    return CharsAt(page, start, end - start).toString();
}

// Each row is a name link ending its opening tag with kNameLinkTagEnd, then a character cell.
// The character is the text of the first character link after the name, unless the character
// cell comes before that link and starts with text; it ends at the next tag. A name without a
// character link after it gives no row, and neither do the names after it: the table ends
// there, as it does at a row whose name or character does not end, so the scan always moves
// forward.
std::optional<QString> ScrapeCast(QStringView page, const EventPump& pump) {
    const qsizetype castMarker = FindFrom(page, kCastMarker, 0);
    if (castMarker < 0) {
        return std::nullopt;
    }
    ForwardMarkerFinder nameLinkTagEnds(page, kNameLinkTagEnd);
    ForwardMarkerFinder linkCloses(page, kLinkClose);
    ForwardMarkerFinder characterLinkTagEnds(page, kCharacterLinkTagEnd);
    ForwardMarkerFinder characterCells(page, kCharacterCell);
    ForwardMarkerFinder tagOpens(page, kTagOpen);

    QString cast;
    qsizetype nameLinkTagEnd = nameLinkTagEnds.FindFrom(castMarker + 1);
    while (nameLinkTagEnd >= 0) {
        Pump(pump);
        const qsizetype nameStart = nameLinkTagEnd + kNameLinkTagEnd.size();
        const qsizetype nameEnd = linkCloses.FindFrom(nameLinkTagEnd + 1);
        if (nameEnd < 0) {
            break;
        }
        const QStringView name = page.sliced(nameStart, nameEnd - nameStart);
        if (name == kMoreRowsName) {
            break;
        }
        const qsizetype characterLinkTagEnd = characterLinkTagEnds.FindFrom(nameEnd + 1);
        qsizetype characterStart =
            characterLinkTagEnd < 0 ? -1 : characterLinkTagEnd + kCharacterLinkTagEnd.size();
        const qsizetype cell = characterCells.FindFrom(nameEnd + 1);
        const qsizetype cellText = cell + kCharacterCell.size();
        if (cell >= 0 && characterLinkTagEnd >= 0 && cell < characterLinkTagEnd &&
            CharAt(page, cellText) != kTagOpen[0]) {
            characterStart = cellText;
        }
        if (characterStart < 0) {
            break;
        }
        // Both openings end in "\">", so the next tag cannot start before characterStart.
        const qsizetype characterEnd = tagOpens.FindFrom(characterStart);
        if (characterEnd < 0) {
            break;
        }
        AppendCastLine(cast, name, page.sliced(characterStart, characterEnd - characterStart));
        // The first name-link marker after the row belongs to the next row's picture link.
        const qsizetype passed = nameLinkTagEnds.FindFrom(characterEnd + 1);
        if (passed < 0) {
            break;
        }
        nameLinkTagEnd = nameLinkTagEnds.FindFrom(passed + 1);
    }
    return cast;
}

std::optional<QString> ScrapePosterLink(QStringView page) {
    const qsizetype anchor = FindFrom(page, kPosterAnchor, 0);
    if (anchor < 0) {
        return std::nullopt;
    }
    const qsizetype source = FindFrom(page, kImageSource, anchor + 1);
    if (source < 0) {
        return std::nullopt;
    }
    const qsizetype linkStart = source + kImageSource.size();
    // The closing quote is looked for from the link's second character on.
    const qsizetype linkEnd = FindFrom(page, kQuote, linkStart + 1);
    if (linkEnd < 0) {
        return std::nullopt;
    }
    return page.sliced(linkStart, linkEnd - linkStart).toString();
}

}  // namespace

FoundRecord ScrapeTitlePage(const QString& page, const EventPump& pump) {
    // A copy of our own (shared until the caller's text changes), since events that run during
    // the cast scan may change the caller's text.
    const QString text = page;  // NOLINT(performance-unnecessary-copy-initialization)
    const QStringView view(text);
    FoundRecord fields;
    fields.title = ScrapeTitle(view);
    fields.rating = ScrapeRating(view);
    fields.synopsis = ScrapeSynopsis(view);
    fields.cast = ScrapeCast(view, pump);
    if (std::optional<QString> link = ScrapePosterLink(view)) {
        fields.poster =
            FoundPoster{.kind = FoundPoster::Kind::WebAddress, .location = std::move(*link)};
    }
    return fields;
}

}  // namespace flickshelf
