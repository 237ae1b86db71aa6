/*
 * Shortens a movie's texts to fixed limits, ending at a whole line, paragraph or review where one
 * fits. WithinValueBound picks the cut by the value's name, and ReadBoundedMovieValue passes a
 * value just read from the store through it. A text within its limit comes back unchanged; the
 * three unit cuts fall back to CutToLength when no whole unit fits.
 */
#include "model/ValueBounds.h"

#include "store/MovieRecord.h"
#include "store/SettingsStore.h"

#include <QStringView>

namespace flickshelf {

namespace {

constexpr QStringView kLineEnd = u"\r\n";
constexpr QStringView kParagraphBreak = u"\r\n\r\n";
constexpr QStringView kReviewEnd = u"\r\n\r\n";
constexpr QStringView kReviewStart = u"<b>";

}  // namespace

QString CutToLength(const QString& text, qsizetype limit) {
    if (text.size() <= limit) {
        return text;
    }
    qsizetype length = std::max<qsizetype>(limit, 0);
    // A surrogate pair at 4 and 5 with limit 5 gives length 4. The text is longer than the limit
    // here, so the character at `length` exists.
    if (length > 0 && text.at(length - 1).isHighSurrogate() && text.at(length).isLowSurrogate()) {
        --length;
    }
    return text.first(length);
}

QString CutCastToLength(const QString& cast, qsizetype limit) {
    if (cast.size() <= limit) {
        return cast;
    }
    // Starting two before the limit lets the line end itself fit: with limit 6, "ab" CR LF "cd" CR
    // LF is cut to 4. A negative start would count from the text's end, hence the guard.
    const qsizetype lineEnd =
        limit >= kLineEnd.size() ? cast.lastIndexOf(kLineEnd, limit - kLineEnd.size()) : -1;
    return lineEnd >= 0 ? cast.first(lineEnd + kLineEnd.size()) : CutToLength(cast, limit);
}

QString CutPlotToLength(const QString& plot, qsizetype limit) {
    if (plot.size() <= limit) {
        return plot;
    }
    // The separator is dropped, so it may begin right at the limit: "abc" before a break fits
    // limit 3. A break at 0 would leave nothing and is passed over.
    const qsizetype paragraphEnd = limit > 0 ? plot.lastIndexOf(kParagraphBreak, limit) : -1;
    return paragraphEnd > 0 ? plot.first(paragraphEnd) : CutToLength(plot, limit);
}

QString CutReviewsToLength(const QString& reviews, qsizetype limit) {
    if (reviews.size() <= limit) {
        return reviews;
    }
    // A body may hold CR LF CR LF itself; only one that a review's start follows ends a review.
    qsizetype end = limit >= kReviewEnd.size()
                        ? reviews.lastIndexOf(kReviewEnd, limit - kReviewEnd.size())
                        : -1;
    while (end >= 0) {
        const qsizetype next = end + kReviewEnd.size();
        if (QStringView(reviews).sliced(next).startsWith(kReviewStart)) {
            return reviews.first(next);
        }
        // A start of -1 would mean the last character and begin the search again, so it stops at
        // 0.
        end = end > 0 ? reviews.lastIndexOf(kReviewEnd, end - 1) : -1;
    }
    return CutToLength(reviews, limit);
}

QString WithinValueBound(const QString& valueName, const QString& text) {
    if (valueName == kTitleValue || valueName == kRatingValue) {
        return CutToLength(text, kTitleLengthLimit);
    }
    if (valueName == kSynopsisValue) {
        return CutToLength(text, kSynopsisLengthLimit);
    }
    if (valueName == kCastValue) {
        return CutCastToLength(text, kCastLengthLimit);
    }
    if (valueName == kPlotValue) {
        return CutPlotToLength(text, kPlotLengthLimit);
    }
    if (valueName == kReviewsValue) {
        return CutReviewsToLength(text, kReviewsLengthLimit);
    }
    return text;
}

QString ReadBoundedMovieValue(const SettingsStore& store, const QString& valueName,
                              const QString& movieKey) {
    return WithinValueBound(valueName, store.ReadMovieValue(valueName, movieKey));
}

}  // namespace flickshelf
