// The information file reader over small files written for these tests (tests/fixtures/nfo/).
#include "lookup/InformationFile.h"

#include <gtest/gtest.h>

#include <QFile>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// A file that can't be opened fails the test but does not end it: ASSERT needs a function that
// returns void, so the check is an EXPECT and the caller goes on with an empty array. The message
// names the file.
QByteArray Fixture(const QString& name) {
    QFile file(QStringLiteral(FLICKSHELF_FIXTURES_DIR "/nfo/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// The cast lines show the column rule at both edges. "Ann Example" has 11 characters and gets 19
// periods, "Bob Bare" has 8 and gets 22, while the name of exactly 30 still gets three, so that
// name and role do not run together. A person without a role keeps the periods and the CR LF.
TEST(InformationFileTest, WholeMovieGivesEveryValueInTheWebsForm) {
    const InformationFile file = ReadInformationFile(Fixture(u"full.nfo"_s));
    // The record is optional, so the test must stop here before it is dereferenced below.
    ASSERT_TRUE(file.record);
    EXPECT_FALSE(file.titlePageAddress);
    const InformationRecord& record = *file.record;
    // Entities decoded, markup inside a text reduced to its text, blanks around it trimmed.
    EXPECT_EQ(record.title, u"Tom & Jerry: Café Night (1999)"_s);
    EXPECT_EQ(record.rating, u"7.8"_s);  // the one marked default, rounded
    EXPECT_EQ(record.synopsis, u"A cat & a mouse <at night>."_s);
    EXPECT_EQ(record.plot,
              u"The first paragraph runs over two lines.\r\n\r\n"
              u"The second one <b>stays</b> as text.\r\n\r\nThe third."_s);
    // Names shorter than 30 characters are filled with periods up to column 30.
    EXPECT_EQ(record.cast, u"Ann Example"_s + QString(19, u'.') + u"The Cat\r\n"_s +
                               u"A Name Of Exactly Thirty Chars...Mouse\r\n"_s + u"Bob Bare"_s +
                               QString(22, u'.') + u"\r\n"_s);
}

// A movie element with a title gives a record; otherwise the raw text is searched for a title
// address, even when the XML is broken. A title of blanks counts as no title, and an address
// inside a good record is not reported.
TEST(InformationFileTest, EachKindOfFileGivesARecordAnAddressOrNothing) {
    const struct {
        const char* name;
        // The binary case passes its length, 10, because its first byte is zero and would
        // otherwise end the text at once: three bytes and then the seven of <movie>.
        QByteArray content;
        std::optional<QString> title;  // of the record
        std::optional<QString> address;
    } cases[] = {
        {"title only", Fixture(u"bare.nfo"_s), u"Bare Movie"_s, std::nullopt},
        {"plain text with an address", Fixture(u"address.nfo"_s), std::nullopt,
         u"http://www.imdb.com/title/tt0133093/"_s},
        {"another root", Fixture(u"other-root.nfo"_s), std::nullopt,
         u"http://www.imdb.com/title/tt0000042/"_s},
        {"broken", Fixture(u"broken.nfo"_s), std::nullopt, std::nullopt},
        {"broken, with an address", "<movie><title>X</title>\nimdb.com/title/tt7/\n", std::nullopt,
         u"http://www.imdb.com/title/tt7/"_s},
        {"movie without a title, with an address",
         "<movie><title> </title><url>www.imdb.com/title/tt12/</url></movie>", std::nullopt,
         u"http://www.imdb.com/title/tt12/"_s},
        {"a record wins over an address",
         "<movie><title>Y</title><url>imdb.com/title/tt1/</url></movie>", u"Y"_s, std::nullopt},
        {"empty", QByteArray(), std::nullopt, std::nullopt},
        {"binary", QByteArray("\x00\xff\xfe<movie>", 10), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InformationFile file = ReadInformationFile(c.content);
        // Record and title are compared as one optional, so a missing record and an unexpected one
        // both fail here and an empty optional is not dereferenced.
        EXPECT_EQ(file.record ? std::optional<QString>(file.record->title) : std::nullopt, c.title);
        EXPECT_EQ(file.titlePageAddress, c.address);
    }
}

TEST(InformationFileTest, RecordWithoutYearRatingOrPlotLeavesThoseAbsent) {
    const InformationFile file = ReadInformationFile(Fixture(u"bare.nfo"_s));
    ASSERT_TRUE(file.record);
    EXPECT_EQ(file.record->title, u"Bare Movie"_s);  // no " ()"
    // Values the file lacks are empty optionals, not empty strings.
    EXPECT_FALSE(file.record->rating);
    EXPECT_FALSE(file.record->synopsis);
    EXPECT_FALSE(file.record->plot);
    EXPECT_FALSE(file.record->cast);

    // Without an outline the synopsis is the plot's first paragraph; a plain <rating> counts
    // before <ratings>, and a <ratings> without a default gives its first.
    const InformationFile plotOnly = ReadInformationFile(
        "<movie><title>P</title><rating>6</rating><ratings><rating default=\"true\"><value>2"
        "</value></rating></ratings><plot>One.\n\nTwo.</plot></movie>");
    ASSERT_TRUE(plotOnly.record);
    EXPECT_EQ(plotOnly.record->synopsis, u"One."_s);
    // The plain 6 gains its decimal, and the 2 is passed over although it is marked as the
    // default.
    EXPECT_EQ(plotOnly.record->rating, u"6.0"_s);
    const InformationFile firstRating = ReadInformationFile(
        "<movie><title>F</title><ratings><rating><value>4.44</value></rating>"
        "<rating><value>9</value></rating></ratings></movie>");
    ASSERT_TRUE(firstRating.record);
    // 4.44 rounds down to 4.4; had the second rating been taken, the text would be "9.0".
    EXPECT_EQ(firstRating.record->rating, u"4.4"_s);
}

TEST(InformationFileTest, TheFormsTheToolsWriteGiveTheirTitleAndRating) {
    const struct {
        const char* fixture;
        QString title;
        std::optional<QString> rating;
    } cases[] = {
        {"premiered.nfo", u"Jaws (1975)"_s, std::nullopt},
        {"year-zero.nfo", u"Jaws"_s, std::nullopt},
        {"title-with-year.nfo", u"Jaws (1975)"_s, std::nullopt},
        {"ratings-imdb.nfo", u"Jaws"_s, u"8.1"_s},
        {"ratings-scaled.nfo", u"Jaws"_s, u"8.7"_s},
        {"decimal-comma.nfo", u"Jaws"_s, u"7.9"_s},
        {"windows-1252.nfo", u"Caf\u00E9 \u2013 Night"_s, std::nullopt},
        {"utf16-record.nfo", u"Caf\u00E9 Night"_s, std::nullopt},
        {"entities.nfo", u"Caf\u00E9\u00A0Night & Day"_s, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const InformationFile file = ReadInformationFile(Fixture(QString::fromLatin1(c.fixture)));
        // A failed ASSERT leaves the whole test, so the fixtures after the failing one are not
        // tried in that run.
        ASSERT_TRUE(file.record);
        EXPECT_EQ(file.record->title, c.title);
        EXPECT_EQ(file.record->rating, c.rating);
        EXPECT_FALSE(file.titlePageAddress);
    }
}

TEST(InformationFileTest, TextsOfOtherEncodingsAndMarkupAreRead) {
    const InformationFile windows = ReadInformationFile(Fixture(u"windows-1252.nfo"_s));
    ASSERT_TRUE(windows.record);
    // In Windows-1252 these quotes are single bytes that are not valid UTF-8 by themselves, so
    // reading the file as UTF-8 could not give this text.
    EXPECT_EQ(windows.record->plot, u"It\u2019s \u201Cquoted\u201D."_s);

    const InformationFile entities = ReadInformationFile(Fixture(u"entities.nfo"_s));
    ASSERT_TRUE(entities.record);
    EXPECT_EQ(entities.record->plot, u"\u201CQuoted\u201D \u2026"_s);

    // A <br/> breaks a line; two of them end a paragraph.
    const InformationFile breaks = ReadInformationFile(Fixture(u"breaks.nfo"_s));
    ASSERT_TRUE(breaks.record);
    EXPECT_EQ(breaks.record->synopsis, u"A shark.\r\nA town."_s);
    EXPECT_EQ(breaks.record->plot,
              u"The first paragraph runs on.\r\n\r\nThe second.\r\n\r\nThe third."_s);
    // A line break of the text itself stays as it was; in a title a <br/> is a blank.
    const InformationFile own = ReadInformationFile(
        "<movie><title>Two<br/>Lines</title><outline>One\nTwo<br/>Three</outline></movie>");
    ASSERT_TRUE(own.record);
    EXPECT_EQ(own.record->title, u"Two Lines"_s);
    // The bare \n between One and Two is kept while the <br/> becomes CR LF. An outline is
    // therefore not joined as a plot is, where a single line break turns into a blank.
    EXPECT_EQ(own.record->synopsis, u"One\nTwo\r\nThree"_s);
}

// An address that follows the record is reported beside it, unlike the one inside <movie> in the
// earlier table. A caller can therefore get both values, and must decide which comes first.
TEST(InformationFileTest, AnAddressIsFoundInAnyEncodingAndKeptAfterARecord) {
    const struct {
        const char* fixture;
        std::optional<QString> title;
        QString address;
    } cases[] = {
        {"combination.nfo", u"Jaws (1975)"_s, u"http://www.imdb.com/title/tt0073195/"_s},
        {"utf16-address.nfo", std::nullopt, u"http://www.imdb.com/title/tt0073195/"_s},
        {"utf16be-address.nfo", std::nullopt, u"http://www.imdb.com/title/tt0073196/"_s},
        // A named reference the table does not hold leaves the file no record.
        {"unknown-entity.nfo", std::nullopt, u"http://www.imdb.com/title/tt0000005/"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const InformationFile file = ReadInformationFile(Fixture(QString::fromLatin1(c.fixture)));
        EXPECT_EQ(file.record ? std::optional<QString>(file.record->title) : std::nullopt, c.title);
        EXPECT_EQ(file.titlePageAddress, c.address);
    }
}

// Elements nested past the bound are read in a loop, not by recursion, and make the file any
// other file: a 60,000-deep plot once overflowed the stack.
TEST(InformationFileTest, AFileNestedTooDeeplyIsNoRecordAndDoesNotCrash) {
    // Depth counts the <i> elements alone. The address stands after the closing </movie>, so it
    // can still be found when the record is refused.
    const auto nested = [](int depth) {
        return "<movie><title>Deep</title><plot>" + QByteArray("<i>").repeated(depth) + "x" +
               QByteArray("</i>").repeated(depth) + "</plot></movie>\nimdb.com/title/tt99/";
    };
    const InformationFile deep = ReadInformationFile(nested(60000));
    EXPECT_FALSE(deep.record);
    EXPECT_EQ(deep.titlePageAddress, u"http://www.imdb.com/title/tt99/"_s);

    // Within the bound the record is read (<movie> and <plot> are two of its levels).
    const InformationFile within = ReadInformationFile(nested(kMaxInformationDepth - 2));
    ASSERT_TRUE(within.record);
    EXPECT_EQ(within.record->plot, u"x"_s);
    // One more <i> makes kMaxInformationDepth + 1 levels, and the whole record is dropped rather
    // than its plot being shortened. The bound itself is still allowed.
    EXPECT_FALSE(ReadInformationFile(nested(kMaxInformationDepth - 1)).record);
}

// The value is first written with one decimal and then cut to three characters, so 9.96 becomes
// "10.0" and ends as "10.", just as 10 does. The half in 6.25 goes up to 6.3. Values outside 0 to
// 10, a comma, "nan" and an empty text give no rating.
TEST(InformationFileTest, RatingIsRoundedToOneDecimalAndCutToThreeCharacters) {
    const struct {
        QString value;
        std::optional<QString> text;
    } cases[] = {
        {u"7.8"_s, u"7.8"_s},     {u" 7 "_s, u"7.0"_s},      {u"6.25"_s, u"6.3"_s},
        {u"10"_s, u"10."_s},      {u"9.96"_s, u"10."_s},     {u"0"_s, u"0.0"_s},
        {u"-1"_s, std::nullopt},  {u"10.1"_s, std::nullopt}, {u"7,8"_s, std::nullopt},
        {u"nan"_s, std::nullopt}, {QString(), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RatingText(c.value), c.text) << c.value.toStdString();
    }
}

// The first match counts, and only its number goes into the rebuilt address: host prefix, letter
// case, query and further path are dropped, so "m.IMDB.com/Title/TT5" becomes the www address of
// tt5. At least one digit must follow tt, and "notimdb.com" shows that the host may not be the
// tail of a longer word.
TEST(InformationFileTest, TitleAddressIsFoundInEveryFormAndRebuilt) {
    const struct {
        QString text;
        std::optional<QString> address;
    } cases[] = {
        {u"http://www.imdb.com/title/tt0133093/"_s, u"http://www.imdb.com/title/tt0133093/"_s},
        {u"see https://imdb.com/title/tt42?x"_s, u"http://www.imdb.com/title/tt42/"_s},
        {u"imdb.com/title/tt1/plotsummary"_s, u"http://www.imdb.com/title/tt1/"_s},
        {u"m.IMDB.com/Title/TT5"_s, u"http://www.imdb.com/title/tt5/"_s},
        {u"first imdb.com/title/tt1 then imdb.com/title/tt2"_s,
         u"http://www.imdb.com/title/tt1/"_s},
        {u"imdb.com/title/tt/"_s, std::nullopt},
        {u"imdb.com/title/nm123"_s, std::nullopt},
        {u"notimdb.com/title/tt123"_s, std::nullopt},
        {u"imdb.com/name/tt123"_s, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TitlePageAddressIn(c.text), c.address) << c.text.toStdString();
    }
}

// Line breaks inside a paragraph become one blank, and a line of blanks or tabs counts as empty.
// In the fourth case the outer empty lines vanish and the run between a and b shrinks to one CR LF
// pair. A lone CR is a line break too, so "\r\r" separates paragraphs, and text made of blanks
// alone gives an empty result.
TEST(InformationFileTest, ParagraphsAreSeparatedByEmptyLines) {
    const struct {
        QString text;
        QString joined;
    } cases[] = {
        {u"One."_s, u"One."_s},
        {u"a\nb"_s, u"a b"_s},
        {u"a\r\n\r\nb"_s, u"a\r\n\r\nb"_s},
        {u"\n\n a \n \t \n\n\n b \n\n"_s, u"a\r\n\r\nb"_s},
        {u"a\r\rb"_s, u"a\r\n\r\nb"_s},
        {u" \n "_s, QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JoinParagraphs(c.text), c.joined) << c.text.toStdString();
    }
}

}  // namespace
}  // namespace flickshelf
