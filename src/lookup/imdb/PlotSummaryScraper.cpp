#include "lookup/imdb/PlotSummaryScraper.h"

#include <array>

#include "lookup/PageSearch.h"

namespace flickshelf {

namespace {

constexpr QStringView kParagraphMarker = u"<p class=\"plotpar\">";
constexpr QStringView kRule = u"<hr";
// The cut leaves out one character after the first marker and one before the rule.
constexpr qsizetype kCutStartAfterMarker = 1;
constexpr qsizetype kCutEndBeforeRule = 1;

// Taken out in this order, each from the result of the ones before.
constexpr std::array<QStringView, 5> kRemovedTexts{kParagraphMarker, u"<i>", u"</i>", u"</p>",
                                                   u"Written by"};

constexpr QStringView kLinkOpen = u"<a href=";
constexpr QStringView kLinkClose = u"</a>";

constexpr QStringView kFiveLineFeeds = u"\n\n\n\n\n";
constexpr QStringView kTwoLineBreaks = u"\r\n\r\n";

// Whether `marker` starts at `position` of the text `kept` followed by `tail`.
bool StartsAcross(QStringView kept, qsizetype position, QStringView tail, QStringView marker) {
    for (qsizetype i = 0; i < marker.size(); ++i) {
        const qsizetype at = position + i;
        const QChar c = at < kept.size() ? kept[at] : CharAt(tail, at - kept.size());
        if (c != marker[i]) {
            return false;
        }
    }
    return true;
}

// Removes every link element, from "<a href=" through its "</a>", always taking the first one
// in the current text, so a link that a removal joins together from two pieces goes too. A
// link without "</a>" after it stays, and so does everything after it.
//
// The text is kept as a part already free of links followed by the untouched rest of the input
// from `restStart` on. A link found first can only start in the last few kept characters (joined
// with the rest) or in the rest, and its "</a>" always lies in the rest, so every step costs
// only the characters it passes over.
QString RemoveLinks(QStringView text, const EventPump& pump) {
    QString kept;
    kept.reserve(text.size());
    qsizetype restStart = 0;
    ForwardMarkerFinder linkOpens(text, kLinkOpen);
    ForwardMarkerFinder linkCloses(text, kLinkClose);
    while (true) {
        const QStringView rest = text.sliced(restStart);
        qsizetype openInKept = -1;
        for (qsizetype at = qMax<qsizetype>(0, kept.size() - kLinkOpen.size() + 1);
             at < kept.size(); ++at) {
            if (StartsAcross(kept, at, rest, kLinkOpen)) {
                openInKept = at;
                break;
            }
        }
        qsizetype open = -1;
        if (openInKept < 0) {
            open = linkOpens.FindFrom(restStart);
            if (open < 0) {
                break;
            }
        }
        // "</a>" cannot start inside "<a href=", so it lies after the opening in any case.
        const qsizetype close = linkCloses.FindFrom(openInKept >= 0 ? restStart : open + 1);
        if (close < 0) {
            break;
        }
        Pump(pump);
        if (openInKept >= 0) {
            kept.truncate(openInKept);
        } else {
            kept.append(text.sliced(restStart, open - restStart));
        }
        restStart = close + kLinkClose.size();
    }
    kept.append(text.sliced(restStart));
    return kept;
}

}  // namespace

std::optional<QString> ScrapePlotSummary(const QString& page, const EventPump& pump) {
    const QStringView view(page);
    const qsizetype marker = FindFrom(view, kParagraphMarker, 0);
    if (marker < 0) {
        return std::nullopt;
    }
    const qsizetype rule = FindFrom(view, kRule, marker + 1);
    if (rule < 0) {
        return std::nullopt;
    }
    const qsizetype cutStart = marker + kParagraphMarker.size() + kCutStartAfterMarker;
    QString plot = CharsAt(view, cutStart, rule - kCutEndBeforeRule - cutStart).toString();
    for (const QStringView removed : kRemovedTexts) {
        plot = ReplaceAll(plot, removed, {});
    }
    return ReplaceAll(RemoveLinks(plot, pump), kFiveLineFeeds, kTwoLineBreaks);
}

}  // namespace flickshelf
