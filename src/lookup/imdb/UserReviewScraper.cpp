#include "lookup/imdb/UserReviewScraper.h"

#include "lookup/PageSearch.h"

namespace flickshelf {

namespace {

constexpr QStringView kSpoilerNotice = u"<p><b>*** This comment may contain spoilers ***</b></p>";
constexpr QStringView kReviewMarker = u":-</small><br>";
constexpr QStringView kBoldOpen = u"<b>";
constexpr QStringView kBoldClose = u"</b>";
constexpr QStringView kParagraphOpen = u"<p>";
constexpr QStringView kParagraphClose = u"</p>";
constexpr QStringView kNoBody = u"n/a";
constexpr QStringView kLineBreak = u"\r\n";
constexpr QStringView kLineBreakTag = u"<br>";

}  // namespace

// A review is its marker, the first bold text after it (the heading) and the first paragraph
// after the heading's "<b>" (the body); the next review is looked for after that paragraph's
// "<p>". A heading or body is only taken when it closes before the next review starts: a
// missing closing tag gives an empty heading or "n/a", and no page text is ever copied twice.
QString ScrapeUserReviews(const QString& page, const EventPump& pump) {
    const QString text = ReplaceAll(page, kSpoilerNotice, {});
    const QStringView view(text);

    ForwardMarkerFinder reviewMarkers(view, kReviewMarker);
    ForwardMarkerFinder boldOpens(view, kBoldOpen);
    ForwardMarkerFinder boldCloses(view, kBoldClose);
    ForwardMarkerFinder paragraphOpens(view, kParagraphOpen);
    ForwardMarkerFinder paragraphCloses(view, kParagraphClose);

    QString reviews;
    qsizetype marker = reviewMarkers.FindFrom(0);
    while (marker >= 0) {
        Pump(pump);
        const qsizetype boldOpen = boldOpens.FindFrom(marker + 1);
        const qsizetype boldClose = boldOpen < 0 ? -1 : boldCloses.FindFrom(boldOpen + 1);
        const qsizetype paragraphOpen =
            paragraphOpens.FindFrom((boldOpen < 0 ? marker : boldOpen) + 1);
        const qsizetype paragraphClose =
            paragraphOpen < 0 ? -1 : paragraphCloses.FindFrom(paragraphOpen + 1);
        const qsizetype nextMarker =
            reviewMarkers.FindFrom((paragraphOpen < 0 ? marker : paragraphOpen) + 1);
        const auto closesInReview = [nextMarker](qsizetype close) {
            return close >= 0 && (nextMarker < 0 || close < nextMarker);
        };

        reviews.append(kBoldOpen);
        if (closesInReview(boldClose)) {
            const qsizetype headingStart = boldOpen + kBoldOpen.size();
            reviews.append(view.sliced(headingStart, boldClose - headingStart));
        }
        reviews.append(kBoldOpen);
        reviews.append(kLineBreak);
        if (closesInReview(paragraphClose)) {
            const qsizetype bodyStart = paragraphOpen + kParagraphOpen.size();
            reviews.append(view.sliced(bodyStart, paragraphClose - bodyStart));
        } else {
            reviews.append(kNoBody);
        }
        reviews.append(kLineBreak);
        reviews.append(kLineBreak);
        marker = nextMarker;
    }
    return ReplaceAll(ReplaceAll(reviews, kLineBreakTag, kLineBreak), kBoldClose, {});
}

}  // namespace flickshelf
