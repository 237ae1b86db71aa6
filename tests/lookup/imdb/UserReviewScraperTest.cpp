#include <gtest/gtest.h>

#include <random>

#include "ExtractionReference.h"
#include "FixturePages.h"
#include "GeneratedPages.h"
#include "lookup/EntityDecoder.h"
#include "lookup/imdb/UserReviewScraper.h"

using namespace Qt::StringLiterals;

namespace flickshelf {
namespace {

// A review as the site writes it: the usefulness line ending in the marker, the heading in bold,
// the author line and the body paragraph.
QString Review(const QString& heading, const QString& paragraphs) {
    return u"<small>3 out of 5 people found the following comment useful:-</small><br>\n"
           u"<a href=\"/user/ur1/\"><b>"_s +
           heading + u"</b></a>, 1 May 2005<br>\n<small>Author: ann</small><br>\n"_s + paragraphs +
           u"\n<hr>\n"_s;
}

QString Entry(const QString& heading, const QString& body) {
    return u"<b>"_s + heading + u"<b>\r\n"_s + body + u"\r\n\r\n"_s;
}

const char16_t kSpoilerNotice[] = u"<p><b>*** This comment may contain spoilers ***</b></p>";

struct ReviewCase {
    const char* name;
    QString page;
    QString expected;
};

void PrintTo(const ReviewCase& param, std::ostream* out) {
    *out << param.name;
}
std::string CaseName(const ::testing::TestParamInfo<ReviewCase>& info) {
    return info.param.name;
}

class UserReviewsTest : public ::testing::TestWithParam<ReviewCase> {};
TEST_P(UserReviewsTest, BuildsTheEntries) {
    EXPECT_EQ(ScrapeUserReviews(GetParam().page), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, UserReviewsTest,
    ::testing::Values(
        ReviewCase{"TwoReviews",
                   Review(u"Gem"_s, u"<p>Loved it.</p>"_s) + Review(u"Meh"_s, u"<p>Slow.</p>"_s),
                   Entry(u"Gem"_s, u"Loved it."_s) + Entry(u"Meh"_s, u"Slow."_s)},
        ReviewCase{"LineBreaksAndBoldCloses",
                   Review(u"A<br>gem"_s, u"<p>One.<br>Two, <b>bold</b>.</p>"_s),
                   Entry(u"A\r\ngem"_s, u"One.\r\nTwo, <b>bold."_s)},
        ReviewCase{"SpoilerNoticeRemoved",
                   Review(u"Gem"_s, QString::fromUtf16(kSpoilerNotice) + u"\n<p>Body.</p>"_s),
                   Entry(u"Gem"_s, u"Body."_s)},
        ReviewCase{"OtherSpoilerNoticeStays",
                   Review(u"Gem"_s,
                          u"<p><b>*** this comment may contain spoilers ***</b></p>\n"
                          u"<p>Body.</p>"_s),
                   Entry(u"Gem"_s, u"<b>*** this comment may contain spoilers ***"_s)},
        ReviewCase{"UnclosedBodyIsNotAvailable",
                   Review(u"Gem"_s, u"<p>Body"_s) + Review(u"Meh"_s, u"<p>Slow"_s),
                   Entry(u"Gem"_s, u"n/a"_s) + Entry(u"Meh"_s, u"n/a"_s)},
        // The first body's "</p>" would lie in the next review: it is not taken.
        ReviewCase{"BodyClosingInTheNextReview",
                   Review(u"Gem"_s, u"<p>Body"_s) + Review(u"Meh"_s, u"<p>Slow.</p>"_s),
                   Entry(u"Gem"_s, u"n/a"_s) + Entry(u"Meh"_s, u"Slow."_s)},
        ReviewCase{"NoParagraphAfterTheHeading",
                   Review(u"Gem"_s, u"no paragraph"_s) + Review(u"Meh"_s, u"no paragraph"_s),
                   Entry(u"Gem"_s, u"n/a"_s) + Entry(u"Meh"_s, u"n/a"_s)},
        ReviewCase{"NoBoldAfterTheMarker", u"x:-</small><br> plain <p>Body.</p>"_s,
                   Entry(QString(), u"Body."_s)},
        ReviewCase{"UnclosedHeading", u":-</small><br><b>Gem <p>Body.</p>"_s,
                   Entry(QString(), u"Body."_s)},
        ReviewCase{"MarkerAloneAtTheEnd", u"text:-</small><br>"_s, Entry(QString(), u"n/a"_s)},
        ReviewCase{"NoReview", u"<p><b>Heading</b></p><p>Body</p>"_s, QString()},
        ReviewCase{"Empty", QString(), QString()}),
    CaseName);

TEST(UserReviewScraperTest, LetsEventsRunOncePerReview) {
    test::PumpCounter counter;
    ScrapeUserReviews(
        Review(u"A"_s, u"<p>1</p>"_s) + Review(u"B"_s, u"<p>2"_s) + Review(u"C"_s, u"none"_s),
        counter.pump());
    EXPECT_EQ(counter.count, 3);
}

TEST(UserReviewScraperTest, ReadsItsOwnCopyWhileEventsRun) {
    QString page = Review(u"A"_s, u"<p>1</p>"_s) + Review(u"B"_s, u"<p>2</p>"_s);
    EXPECT_EQ(ScrapeUserReviews(page, [&page] { page.fill(u'x'); }),
              Entry(u"A"_s, u"1"_s) + Entry(u"B"_s, u"2"_s));
}

TEST(UserReviewScraperTest, ReadsTheFixturePage) {
    const QString page = test::LoadFixturePage(u"usercomments.html"_s);
    ASSERT_FALSE(page.isEmpty());
    EXPECT_EQ(ScrapeUserReviews(DecodeEntities(page)),
              Entry(u"Quiet, strange and kind"_s,
                    u"\nI did not expect much from a film about a tram.\r\n\nIt stayed with me for "
                    u"days.\n"_s) +
                  Entry(u"Slow, but the ending \"works\""_s,
                        u"\nThe watchman never learns her name, and that is the point.\n"_s) +
                  Entry(u"Not for me"_s,
                        u"\nBeautiful to look at, but I <b>fell asleep twice in the caf\u00E9 "
                        u"scenes.\n"_s));
}

TEST(UserReviewScraperTest, EqualsTheStepByStepFormOnGeneratedPages) {
    std::mt19937 random(2005);
    const QStringList pieces = generated::ReviewPagePieces();
    for (int i = 0; i < 3000; ++i) {
        const QString page = generated::RandomPage(random, pieces, 60);
        test::PumpCounter counter;
        test::PumpCounter referenceCounter;
        ASSERT_EQ(ScrapeUserReviews(page, counter.pump()),
                  reference::ScrapeUserReviews(page, referenceCounter.pump()))
            << page.toStdString();
        ASSERT_EQ(counter.count, referenceCounter.count) << page.toStdString();
    }
}

}  // namespace
}  // namespace flickshelf
