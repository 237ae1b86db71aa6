/*
 * Checks how a movie's title page is taken apart into title, rating, synopsis, cast table and
 * poster link. Small hand-made pages pin down each field's markers and edge cases, a fixture page
 * checks the fields together after entity decoding, and generated pages are compared with a
 * reference scraper. Throughout, an absent field means that its markers were not found, while an
 * empty string means they were found with nothing to take. The scraper also calls a pump as it
 * reads the cast rows, and the tests count those calls and change the page during them.
 */
#include <gtest/gtest.h>

#include <random>

#include "ExtractionReference.h"
#include "FixturePages.h"
#include "GeneratedPages.h"
#include "lookup/EntityDecoder.h"
#include "lookup/TitlePageScraper.h"

using namespace Qt::StringLiterals;

namespace flickshelf {
namespace {

// One page and the value a single field should get from it; std::nullopt stands for an absent
// field. The name becomes part of the test's name, so it must be unique in its suite and hold only
// letters, digits and underscores.
struct FieldCase {
    const char* name;
    QString page;
    std::optional<QString> expected;
};

// GoogleTest finds this overload through the namespace of FieldCase and prints the short name in
// place of the object's raw bytes.
void PrintTo(const FieldCase& param, std::ostream* out) {
    *out << param.name;
}
std::string CaseName(const ::testing::TestParamInfo<FieldCase>& info) {
    return info.param.name;
}

// A cast row as the site writes it: a picture link and a name link, each ending its opening tag
// with "';\">", then the character cell.
QString CastRow(const QString& actor, const QString& characterCell) {
    return u"<tr><td class=\"hs\"><a href=\"/name/nm1/\" onclick=\"(new Image()).src='/rg/p';\">"
           u"<img src=\"/i.gif\"></a></td><td class=\"nm\"><a href=\"/name/nm1/\" "
           u"onclick=\"(new Image()).src='/rg/n';\">"_s +
           actor + u"</a></td><td class=\"ddd\"> ... </td><td class=\"char\">"_s + characterCell +
           u"</td></tr>\n"_s;
}

QString CharacterLink(const QString& character) {
    return u"<a href=\"/character/ch1/\">"_s + character + u"</a>"_s;
}

QString CastPage(const QString& rows) {
    return u"<html><body><table class=\"cast\">\n"_s + rows + u"</table></body></html>"_s;
}

// The filler is passed in and not worked out from the actor's name, so that the cases state the
// expected padding themselves.
QString CastLine(const QString& actor, const QString& filler, const QString& character) {
    return actor + filler + character + u"\r\n"_s;
}

// Each field has a fixture class of its own, so its cases form a separate suite and names such as
// Plain and Missing can be used again.
class TitleTest : public ::testing::TestWithParam<FieldCase> {};
TEST_P(TitleTest, TakesTheTextBetweenTheTitleTags) {
    EXPECT_EQ(ScrapeTitlePage(GetParam().page).title, GetParam().expected);
}
// The closing tag is looked for after the opening one, so a stray one earlier does no harm. White
// space around the title is kept, and a title that is never closed counts as absent.
INSTANTIATE_TEST_SUITE_P(
    Cases, TitleTest,
    ::testing::Values(FieldCase{"Plain", u"<head><title>Heat (1995)</title></head>"_s,
                                u"Heat (1995)"_s},
                      FieldCase{"Untrimmed", u"<title> Heat \n</title>"_s, u" Heat \n"_s},
                      FieldCase{"Empty", u"<title></title>"_s, u""_s},
                      FieldCase{"EarlierCloseSkipped", u"</title><title>Heat</title>"_s, u"Heat"_s},
                      FieldCase{"FirstOnly", u"<title>A</title><title>B</title>"_s, u"A"_s},
                      FieldCase{"Unclosed", u"<title>Heat"_s, std::nullopt},
                      FieldCase{"Missing", u"<h1>Heat</h1>"_s, std::nullopt}),
    CaseName);

class RatingTest : public ::testing::TestWithParam<FieldCase> {};
TEST_P(RatingTest, TakesThreeCharactersAfterTheMarker) {
    EXPECT_EQ(ScrapeTitlePage(GetParam().page).rating, GetParam().expected);
}
// The length is fixed at three characters, whatever they are: 7.8/10 gives 7.8, but 10.0/10 gives
// 10. with its point. A page that ends early gives what is left, down to an empty string; only a
// missing marker makes the rating absent.
INSTANTIATE_TEST_SUITE_P(
    Cases, RatingTest,
    ::testing::Values(FieldCase{"OutOfTen", u"var __vrtg = '7.8/10';"_s, u"7.8"_s},
                      FieldCase{"Ten", u"var __vrtg = '10.0/10';"_s, u"10."_s},
                      FieldCase{"ShortAtEnd", u"var __vrtg = '7"_s, u"7"_s},
                      FieldCase{"NothingAtEnd", u"var __vrtg = '"_s, u""_s},
                      FieldCase{"OtherQuote", u"var __vrtg = \"7.8/10\";"_s, std::nullopt}),
    CaseName);

class SynopsisTest : public ::testing::TestWithParam<FieldCase> {};
TEST_P(SynopsisTest, TakesTheDescriptionUpToVisitImdb) {
    EXPECT_EQ(ScrapeTitlePage(GetParam().page).synopsis, GetParam().expected);
}
// The end marker counts only after the description begins. The text before it is not trimmed, so
// the space after the last full stop stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, SynopsisTest,
    ::testing::Values(
        FieldCase{"SpaceStays",
                  u"<meta name=\"description\" content=\"A thief. Visit IMDb for more.\">"_s,
                  u"A thief. "_s},
        FieldCase{"Empty", u"description\" content=\"Visit IMDb"_s, u""_s},
        FieldCase{"NoEnd", u"<meta name=\"description\" content=\"A thief.\">"_s, std::nullopt},
        FieldCase{"EndOnlyBefore", u"Visit IMDb <meta name=\"description\" content=\"A.\">"_s,
                  std::nullopt},
        FieldCase{"Missing", u"<meta name=\"keywords\" content=\"x\"> Visit IMDb"_s, std::nullopt}),
    CaseName);

class PosterLinkTest : public ::testing::TestWithParam<FieldCase> {};
TEST_P(PosterLinkTest, TakesTheFirstImageSourceAfterThePosterAnchor) {
    EXPECT_EQ(ScrapeTitlePage(GetParam().page).posterLink, GetParam().expected);
}
// The anchor comes first and the image source is searched from there, so the logo ahead of it is
// passed over. A link without its closing quote is absent, not cut short.
INSTANTIATE_TEST_SUITE_P(
    Cases, PosterLinkTest,
    ::testing::Values(
        FieldCase{"Plain",
                  u"<img src=\"/logo.gif\"><a name=\"poster\" href=\"/m\"><img alt=\"p\" "
                  u"src=\"http://x.test/p.jpg\" height=\"140\"></a>"_s,
                  u"http://x.test/p.jpg"_s},
        FieldCase{"NoClosingQuote", u"<a name=\"poster\"><img src=\"http://x.test/p.jpg"_s,
                  std::nullopt},
        FieldCase{"SourceOnlyBefore", u"<img src=\"/a.jpg\"><a name=\"poster\"></a>"_s,
                  std::nullopt},
        FieldCase{"NoAnchor", u"<a name=\"other\"><img src=\"/a.jpg\"></a>"_s, std::nullopt}),
    CaseName);

class CastTest : public ::testing::TestWithParam<FieldCase> {};
TEST_P(CastTest, BuildsTheCastTable) {
    EXPECT_EQ(ScrapeTitlePage(GetParam().page).cast, GetParam().expected);
}
// Names are padded with dots to 30 characters, so 12 letters get 18 dots and 29 get one; from 30
// on the filler is three dots. A name or character that is cut off, or a row named more, ends the
// table but keeps the rows already read. A table that yields no row is empty, and only a page
// without the cast markers leaves the field absent. The section calls cut a row off just before
// the name, or just after the character.
INSTANTIATE_TEST_SUITE_P(
    Cases, CastTest,
    ::testing::Values(
        FieldCase{"Name12", CastPage(CastRow(u"Ann Examples"_s, CharacterLink(u"Herself"_s))),
                  CastLine(u"Ann Examples"_s, QString(18, u'.'), u"Herself"_s)},
        FieldCase{"Name29",
                  CastPage(CastRow(u"Abcdefghij Klmnopqrst Uvwxyza"_s, CharacterLink(u"Z"_s))),
                  CastLine(u"Abcdefghij Klmnopqrst Uvwxyza"_s, u"."_s, u"Z"_s)},
        FieldCase{"Name30",
                  CastPage(CastRow(u"Abcdefghij Klmnopqrst Uvwxyzab"_s, CharacterLink(u"Z"_s))),
                  CastLine(u"Abcdefghij Klmnopqrst Uvwxyzab"_s, u"..."_s, u"Z"_s)},
        FieldCase{"Name31",
                  CastPage(CastRow(u"Abcdefghij Klmnopqrst Uvwxyzabc"_s, CharacterLink(u"Z"_s))),
                  CastLine(u"Abcdefghij Klmnopqrst Uvwxyzabc"_s, u"..."_s, u"Z"_s)},
        FieldCase{"PlainCellFollowedByLinkedRow",
                  CastPage(CastRow(u"Ann"_s, u"Himself"_s) +
                           CastRow(u"Bob"_s, CharacterLink(u"The Driver"_s))),
                  CastLine(u"Ann"_s, QString(27, u'.'), u"Himself"_s) +
                      CastLine(u"Bob"_s, QString(27, u'.'), u"The Driver"_s)},
        // The text of a plain cell is taken only where a character link follows the name.
        FieldCase{"PlainCellWithoutALinkAfterItGivesNoRow",
                  CastPage(CastRow(u"Ann"_s, CharacterLink(u"A"_s)) +
                           CastRow(u"Bob"_s, u"Himself (voice)"_s)),
                  CastLine(u"Ann"_s, QString(27, u'.'), u"A"_s)},
        FieldCase{"OnlyAPlainCell", CastPage(CastRow(u"Ann"_s, u"Himself (voice)"_s)), u""_s},
        FieldCase{
            "MoreEndsTheTable",
            CastPage(CastRow(u"Ann"_s, CharacterLink(u"A"_s)) + CastRow(u"more"_s, QString()) +
                     CastRow(u"Bob"_s, CharacterLink(u"B"_s))),
            CastLine(u"Ann"_s, QString(27, u'.'), u"A"_s)},
        FieldCase{"NoNameLink", CastPage(u"<tr><td class=\"nm\">nobody</td></tr>"_s), u""_s},
        FieldCase{"UnclosedNameLinkEndsTheTable",
                  CastPage(CastRow(u"Ann"_s, CharacterLink(u"A"_s))) +
                      CastRow(u"Bob"_s, QString()).section(u"Bob"_s, 0, 0) + u"Bob"_s,
                  CastLine(u"Ann"_s, QString(27, u'.'), u"A"_s)},
        FieldCase{"UnendedCharacterEndsTheTable",
                  CastPage(CastRow(u"Ann"_s, CharacterLink(u"A"_s))) +
                      CastRow(u"Bob"_s, u"Ghost"_s).section(u"</td></tr>"_s, 0, 0),
                  CastLine(u"Ann"_s, QString(27, u'.'), u"A"_s)},
        FieldCase{"Missing", u"<table><tr><td>no cast</td></tr></table>"_s, std::nullopt}),
    CaseName);

TEST(TitlePageScraperTest, LetsEventsRunOncePerCastRow) {
    const QString page =
        CastPage(CastRow(u"Ann"_s, u"A"_s) + CastRow(u"Bob"_s, CharacterLink(u"B"_s)) +
                 CastRow(u"more"_s, QString()));
    test::PumpCounter counter;
    ScrapeTitlePage(page, counter.pump());
    // The row named more is counted as well, although it ends the table and adds no line.
    EXPECT_EQ(counter.count, 3);
}

TEST(TitlePageScraperTest, ReadsItsOwnCopyWhileEventsRun) {
    QString page = CastPage(CastRow(u"Ann"_s, u"A"_s) + CastRow(u"Bob"_s, CharacterLink(u"B"_s)));
    // The pump overwrites the caller's page at the first row, before Bob's row is read. A scraper
    // that only referred to that string would go on reading x's; a copy of the QString keeps its
    // text, because fill detaches from shared data.
    const TitlePageFields fields = ScrapeTitlePage(page, [&page] { page.fill(u'x'); });
    EXPECT_EQ(fields.cast, CastLine(u"Ann"_s, QString(27, u'.'), u"A"_s) +
                               CastLine(u"Bob"_s, QString(27, u'.'), u"B"_s));
}

TEST(TitlePageScraperTest, EmptyPageHasEveryFieldAbsent) {
    const TitlePageFields fields = ScrapeTitlePage(QString());
    // The test is for presence, not for content: a field holding an empty string would fail here
    // too.
    EXPECT_FALSE(fields.title || fields.rating || fields.synopsis || fields.cast ||
                 fields.posterLink);
}

TEST(TitlePageScraperTest, ReadsTheFixturePage) {
    const QString page = test::LoadFixturePage(u"title.html"_s);
    // Stops here if the page could not be loaded, which would otherwise show up as a mismatch in
    // every field.
    ASSERT_FALSE(page.isEmpty());
    // The entities are decoded first, so the markers and the values are both looked for in decoded
    // text.
    const TitlePageFields fields = ScrapeTitlePage(DecodeEntities(page));
    EXPECT_EQ(fields.title, u"The Night Watchman's Caf\u00E9 (1987)"_s);
    EXPECT_EQ(fields.rating, u"7.4"_s);
    EXPECT_EQ(fields.synopsis,
              u"Directed by Ilse Marr\u00F3n. With Tom\u00E1s Quill, Ren\u00E9e Abbot. A night "
              u"watchman and a stranger share one long shift in a city that \"never sleeps\". "_s);
    EXPECT_EQ(fields.posterLink, u"http://posters.fixture.test/tt0000001.jpg"_s);
    // Accented letters count as one character each: the first two names have 11 and get 19 dots.
    // The third has 31 and gets the fixed three dots.
    EXPECT_EQ(fields.cast,
              CastLine(u"Tom\u00E1s Quill"_s, QString(19, u'.'), u"Walter Brandt"_s) +
                  CastLine(u"Ren\u00E9e Abbot"_s, QString(19, u'.'), u"The Stranger"_s) +
                  CastLine(u"Maximilian Bartholomew-Ashcroft"_s, u"..."_s, u"Dr. Oskar Fell"_s) +
                  CastLine(u"Jo O'Neill"_s, QString(20, u'.'), u"Herself (uncredited)"_s));
}

TEST(TitlePageScraperTest, EqualsTheStepByStepFormOnGeneratedPages) {
    // The fixed seed gives the same 3000 pages on every run, so a page that fails can be met
    // again.
    std::mt19937 random(1987);
    const QStringList pieces = generated::TitlePagePieces();
    for (int i = 0; i < 3000; ++i) {
        // Every other page starts a cast table early, so that most have several rows.
        QString page = generated::RandomPage(random, pieces, 60);
        if (i % 2 == 0) {
            // The cast marker is put in after only a few pieces, which leaves the whole of the
            // longer page behind it to supply rows.
            page = generated::RandomPage(random, pieces, 4) + u"class=\"nm\""_s + page;
        }
        test::PumpCounter counter;
        // Each scraper gets a counter of its own, as the number of pump calls is compared along
        // with the fields.
        test::PumpCounter referenceCounter;
        const TitlePageFields fields = ScrapeTitlePage(page, counter.pump());
        const TitlePageFields expected = reference::ScrapeTitlePage(page, referenceCounter.pump());
        // The first difference ends the test and prints the page that caused it.
        ASSERT_EQ(fields.title, expected.title) << page.toStdString();
        ASSERT_EQ(fields.rating, expected.rating) << page.toStdString();
        ASSERT_EQ(fields.synopsis, expected.synopsis) << page.toStdString();
        ASSERT_EQ(fields.cast, expected.cast) << page.toStdString();
        ASSERT_EQ(fields.posterLink, expected.posterLink) << page.toStdString();
        ASSERT_EQ(counter.count, referenceCounter.count) << page.toStdString();
    }
}

}  // namespace
}  // namespace flickshelf
