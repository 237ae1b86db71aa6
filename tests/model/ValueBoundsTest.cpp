// The cuts that hold a record's values to their bounds: at whole lines, paragraphs and reviews,
// and at a character boundary where one unit alone is too long.
#include "model/ValueBounds.h"

#include <gtest/gtest.h>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// One row of the cut table: `cut` points to the function under test, so cast, plot and review cuts
// share one loop, and `name` tells which row failed.
struct CutCase {
    const char* name;
    QString (*cut)(const QString&, qsizetype);
    QString text;
    qsizetype limit;
    QString expected;
};

// A review in its stored form.
QString Review(const QString& heading, const QString& body) {
    return u"<b>"_s + heading + u"<b>\r\n"_s + body + u"\r\n\r\n"_s;
}

// One character that takes two UTF-16 units, so a limit can fall in its middle.
const QString kPair = u"\U0001F3AC"_s;

TEST(ValueBoundsTest, CutsAtTheLastWholeUnitWithinTheLimit) {
    const QString twoReviews = Review(u"One"_s, u"Fine."_s) + Review(u"Two"_s, u"Also fine."_s);
    // Limits count UTF-16 units. "a\r\nbb\r\nccc\r\n" has 12; at limit 11 the third line does not
    // fit, which leaves the first two lines, 7 units. In the pair case, limit 3 falls between the
    // two halves of `kPair`, so the cut steps back to "ab". A plot loses the break after its last
    // kept paragraph too: at limit 10, "a\r\n\r\nb" and its break would just fit, yet 6 units
    // remain. The review with an empty line in its body has 21 units, and limit 25 must keep it
    // whole instead of ending at that empty line.
    const CutCase cases[] = {
        {"CastAtItsLimit", CutCastToLength, u"a\r\nbb\r\n"_s, 7, u"a\r\nbb\r\n"_s},
        {"CastInsideALine", CutCastToLength, u"a\r\nbb\r\nccc\r\n"_s, 11, u"a\r\nbb\r\n"_s},
        {"CastInsideALineEnd", CutCastToLength, u"a\r\nbb\r\n"_s, 6, u"a\r\n"_s},
        {"CastOneLongLine", CutCastToLength, u"abcdef\r\n"_s, 4, u"abcd"_s},
        {"CastPairAtTheCut", CutCastToLength, u"ab"_s + kPair + u"\r\n"_s, 3, u"ab"_s},
        {"PlotInsideTheSecondParagraph", CutPlotToLength, u"p1\r\n\r\np2 p2"_s, 8, u"p1"_s},
        {"PlotInsideTheBreak", CutPlotToLength, u"p1\r\n\r\np2"_s, 4, u"p1"_s},
        {"PlotThreeParagraphs", CutPlotToLength, u"a\r\n\r\nb\r\n\r\nccc"_s, 10, u"a\r\n\r\nb"_s},
        {"PlotOneLongParagraph", CutPlotToLength, u"one paragraph"_s, 3, u"one"_s},
        {"ReviewsInsideTheSecond", CutReviewsToLength, twoReviews, twoReviews.size() - 1,
         Review(u"One"_s, u"Fine."_s)},
        {"ReviewsInsideTheSecondHeading", CutReviewsToLength, twoReviews,
         Review(u"One"_s, u"Fine."_s).size() + 4, Review(u"One"_s, u"Fine."_s)},
        {"ReviewBodyWithAnEmptyLine", CutReviewsToLength,
         Review(u"One"_s, u"a\r\n\r\nb"_s) + Review(u"Two"_s, u"c"_s), 25,
         Review(u"One"_s, u"a\r\n\r\nb"_s)},
        {"ReviewsFirstTooLong", CutReviewsToLength, twoReviews, 5, u"<b>On"_s},
    };
    for (const CutCase& c : cases) {
        const QString cut = c.cut(c.text, c.limit);
        EXPECT_EQ(cut, c.expected) << c.name;
        EXPECT_LE(cut.size(), c.limit) << c.name;
    }
}

TEST(ValueBoundsTest, ValuesWithinTheirBoundStayWhole) {
    const QString cast = u"a\r\nb\r\n"_s;
    EXPECT_EQ(CutCastToLength(cast, cast.size()), cast);
    EXPECT_EQ(CutPlotToLength(u"p"_s, 1), u"p"_s);
    EXPECT_EQ(CutReviewsToLength(Review(u"h"_s, u"b"_s), 100), Review(u"h"_s, u"b"_s));
}

TEST(ValueBoundsTest, EachValueIsHeldToItsFieldsBound) {
    // Longer than the bounds below and without a line end, so the cut falls back to the limit
    // itself and the sizes can be compared for equality.
    const QString title(2'000'000, u't');
    EXPECT_EQ(WithinValueBound(u"title"_s, title).size(), kTitleLengthLimit);
    EXPECT_EQ(WithinValueBound(u"rating"_s, title).size(), kTitleLengthLimit);
    EXPECT_EQ(WithinValueBound(u"synopsis"_s, title).size(), kSynopsisLengthLimit);
    QString cast;
    // Stops with the first line that crosses the limit. The cut then drops just that line, which
    // is shorter than 40 units, hence the lower bound below.
    for (int i = 0; cast.size() <= kCastLengthLimit; ++i) {
        cast += u"Actor %1.........Character\r\n"_s.arg(i);
    }
    const QString cutCast = WithinValueBound(u"cast"_s, cast);
    EXPECT_LE(cutCast.size(), kCastLengthLimit);
    EXPECT_GT(cutCast.size(), kCastLengthLimit - 40);
    EXPECT_TRUE(cutCast.endsWith(u"Character\r\n"_s));
    // A picture value has no bound here: all 2,000,000 characters come back.
    EXPECT_EQ(WithinValueBound(u"picture"_s, title), title);
}

}  // namespace
}  // namespace flickshelf
