#include <gtest/gtest.h>

#include <random>

#include "ExtractionReference.h"
#include "FixturePages.h"
#include "GeneratedPages.h"
#include "lookup/EntityDecoder.h"
#include "lookup/imdb/PlotSummaryScraper.h"

using namespace Qt::StringLiterals;

namespace flickshelf {
namespace {

// The body of a plot page: the paragraph marker, one line feed (cut off with it), the text, one
// line feed (cut off before the rule) and the rule.
QString PlotPage(const QString& text) {
    return u"<h5>Plot</h5><p class=\"plotpar\">\n"_s + text + u"\n<hr>\n</body>"_s;
}

struct PlotCase {
    const char* name;
    QString page;
    std::optional<QString> expected;
};

void PrintTo(const PlotCase& param, std::ostream* out) {
    *out << param.name;
}
std::string CaseName(const ::testing::TestParamInfo<PlotCase>& info) {
    return info.param.name;
}

class PlotSummaryTest : public ::testing::TestWithParam<PlotCase> {};
TEST_P(PlotSummaryTest, CutsAndCleansThePlot) {
    EXPECT_EQ(ScrapePlotSummary(GetParam().page), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, PlotSummaryTest,
    ::testing::Values(
        PlotCase{"CutDropsOneCharacterAtEachEnd", u"<p class=\"plotpar\">xA plot.y<hr>"_s,
                 u"A plot."_s},
        PlotCase{"TagsAndCreditRemoved", PlotPage(u"A plot.\n<i>\nWritten by\n</i>\n</p>"_s),
                 u"A plot.\n\n\n\n"_s},
        PlotCase{"WrittenByInsideASentence", PlotPage(u"A book Written by her."_s),
                 u"A book  her."_s},
        PlotCase{"LowerCaseWrittenByStays", PlotPage(u"A book written by her."_s),
                 u"A book written by her."_s},
        PlotCase{"LinksRemovedWithTheirText",
                 PlotPage(u"See <a href=\"/t\">it</a> now. <a href=\"mailto:a@b.test\">Ann</a>"_s),
                 u"See  now. "_s},
        PlotCase{"LinkJoinedByARemovalGoesToo",
                 PlotPage(u"x<a hr<a href=\"/1\">1</a>ef=\"/2\">2</a>y"_s), u"xy"_s},
        PlotCase{"UnclosedLinkStays", PlotPage(u"a<a href=\"/1\">1</a>b<a href=\"/2\">2 c"_s),
                 u"ab<a href=\"/2\">2 c"_s},
        PlotCase{"FollowingParagraphsJoined",
                 PlotPage(u"One.\n</p>\n<p class=\"plotpar\">\nTwo."_s), u"One.\n\n\nTwo."_s},
        // "<i>" goes before "</p>" is looked for, but after the markers were.
        PlotCase{"RemovalsInOrder", PlotPage(u"a</<i>p>b<p class=\"plot<i>par\">c"_s),
                 u"ab<p class=\"plotpar\">c"_s},
        PlotCase{"OnlyUpToTheFirstRule",
                 u"<p class=\"plotpar\">\nOne.\n<hr><p class=\"plotpar\">\nTwo.\n<hr>"_s,
                 u"One."_s},
        PlotCase{"FiveLineFeeds", PlotPage(u"a\n\n\n\n\nb"_s), u"a\r\n\r\nb"_s},
        PlotCase{"FourLineFeedsStay", PlotPage(u"a\n\n\n\nb"_s), u"a\n\n\n\nb"_s},
        PlotCase{"SevenLineFeeds", PlotPage(u"a\n\n\n\n\n\n\nb"_s), u"a\r\n\r\n\n\nb"_s},
        PlotCase{"TenLineFeeds", PlotPage(u"a"_s + QString(10, u'\n') + u"b"_s),
                 u"a\r\n\r\n\r\n\r\nb"_s},
        PlotCase{"OnlyMarkup", PlotPage(u"<i></i></p>"_s), u""_s},
        PlotCase{"RuleRightAfterMarker", u"<p class=\"plotpar\"><hr>"_s, u""_s},
        PlotCase{"RuleOneAfterMarker", u"<p class=\"plotpar\">x<hr>"_s, u""_s},
        PlotCase{"RuleTwoAfterMarker", u"<p class=\"plotpar\">xy<hr>"_s, u""_s},
        PlotCase{"RuleThreeAfterMarker", u"<p class=\"plotpar\">xyz<hr>"_s, u"y"_s},
        PlotCase{"NoRuleAfterMarker", u"<hr><p class=\"plotpar\">\nA plot.\n</p>"_s, std::nullopt},
        PlotCase{"NoMarker", u"<p>\nA plot.\n</p>\n<hr>"_s, std::nullopt},
        PlotCase{"Empty", QString(), std::nullopt}),
    CaseName);

TEST(PlotSummaryScraperTest, LetsEventsRunOncePerRemovedLink) {
    test::PumpCounter counter;
    ScrapePlotSummary(PlotPage(u"<a href=1>1</a><a href=2>2</a><a href=3>3"_s), counter.pump());
    EXPECT_EQ(counter.count, 2);
}

TEST(PlotSummaryScraperTest, ReadsItsOwnCopyWhileEventsRun) {
    QString page = PlotPage(u"a<a href=1>1</a>b<a href=2>2</a>c"_s);
    EXPECT_EQ(ScrapePlotSummary(page, [&page] { page.fill(u'x'); }), u"abc"_s);
}

TEST(PlotSummaryScraperTest, ReadsTheFixturePage) {
    const QString page = test::LoadFixturePage(u"plotsummary.html"_s);
    ASSERT_FALSE(page.isEmpty());
    EXPECT_EQ(ScrapePlotSummary(DecodeEntities(page)),
              u"When the last tram leaves the depot, a night watchman lets a stranger ride along "
              u"to the all-night caf\u00E9 at the end of the line.\r\n\r\n\n\n"
              u"Years later she finds the tram again, and  begins; she hums a tune written by "
              u"her father.\n"_s);
}

TEST(PlotSummaryScraperTest, EqualsTheStepByStepFormOnGeneratedPages) {
    std::mt19937 random(1895);
    const QStringList pieces = generated::PlotPagePieces();
    for (int i = 0; i < 3000; ++i) {
        // Every other page is framed by the marker and a rule, so that most cuts are long.
        QString page = generated::RandomPage(random, pieces, 60);
        if (i % 2 == 0) {
            page = generated::RandomPage(random, pieces, 4) + u"<p class=\"plotpar\">"_s + page +
                   u"<hr"_s;
        }
        test::PumpCounter counter;
        test::PumpCounter referenceCounter;
        ASSERT_EQ(ScrapePlotSummary(page, counter.pump()),
                  reference::ScrapePlotSummary(page, referenceCounter.pump()))
            << page.toStdString();
        ASSERT_EQ(counter.count, referenceCounter.count) << page.toStdString();
    }
}

}  // namespace
}  // namespace flickshelf
