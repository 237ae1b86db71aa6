#include <gtest/gtest.h>

#include <random>

#include "ExtractionReference.h"
#include "GeneratedPages.h"
#include "lookup/EntityDecoder.h"

using namespace Qt::StringLiterals;

namespace flickshelf {
namespace {

struct DecodeCase {
    const char* name;
    const char16_t* input;
    const char16_t* expected;
};

void PrintTo(const DecodeCase& param, std::ostream* out) {
    *out << param.name;
}
std::string CaseName(const ::testing::TestParamInfo<DecodeCase>& info) {
    return info.param.name;
}

class DecodeEntitiesTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeEntitiesTest, DecodesTheTableInOrder) {
    EXPECT_EQ(DecodeEntities(QString::fromUtf16(GetParam().input)),
              QString::fromUtf16(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeEntitiesTest,
    ::testing::Values(
        DecodeCase{"Acute", u"Am&#xE9;lie", u"Am\u00E9lie"},
        DecodeCase{"AllLetters",
                   u"&#xE9;&#xE1;&#xF3;&#xED;&#xE7;&#xF6;&#xF1;&#xEB;&#xE8;&#xF4;&#xB7;"
                   u"&#xE5;&#xE4;&#xFB;&#xFC;&#xD4;",
                   u"\u00E9\u00E1\u00F3\u00ED\u00E7\u00F6\u00F1\u00EB\u00E8\u00F4\u00B7"
                   u"\u00E5\u00E4\u00FB\u00FC\u00D4"},
        // An "&" made by one row is decoded further only by a later row.
        DecodeCase{"AmpersandThenQuot", u"&#x26;quot;", u"\""},
        DecodeCase{"AmpersandThenApostrophe", u"&#x26;#39;", u"'"},
        DecodeCase{"AmpersandThenEarlierRow", u"&#x26;#xE9;", u"&#xE9;"},
        // A replacement is not scanned again by its own row.
        DecodeCase{"AmpersandThenSameRow", u"&#x26;#x26;", u"&#x26;"},
        DecodeCase{"AmpersandThenNamed", u"&#x26;amp;", u"&amp;"},
        // Lower-case digits, other decimal forms and the named references stay.
        DecodeCase{"OthersStay", u"&#xe9; &amp; &lt;&gt;&nbsp;&#233;",
                   u"&#xe9; &amp; &lt;&gt;&nbsp;&#233;"},
        DecodeCase{"EllipsisIsThreePeriods", u"Wait&#133;", u"Wait..."},
        DecodeCase{"Quotes", u"&quot;&#x22;&#x27;&#39;", u"\"\"''"},
        DecodeCase{"StrayAmpersands", u"&&#xD4;&#x26", u"&\u00D4&#x26"},
        DecodeCase{"Empty", u"", u""},
        DecodeCase{"NoReference", u"plain text; no references", u"plain text; no references"}),
    CaseName);

TEST(DecodeEntitiesTest, EqualsTheRowByRowReplacementOnGeneratedTexts) {
    std::mt19937 random(20240601);
    const QStringList pieces = generated::EntityPieces();
    for (int i = 0; i < 3000; ++i) {
        const QString text = generated::RandomPage(random, pieces, 40);
        ASSERT_EQ(DecodeEntities(text), reference::DecodeEntities(text)) << text.toStdString();
    }
}

// A page of nothing but "&" (the worst case of the scan) comes back unchanged, letting events
// run once per stretch; a reference across a stretch's end is still decoded.
TEST(DecodeEntitiesTest, LetsEventsRunOncePerStretch) {
    const QString ampersands(4 * kDecodeStretch + 3, u'&');
    int pumps = 0;
    EXPECT_EQ(DecodeEntities(ampersands, [&pumps] { ++pumps; }), ampersands);
    EXPECT_EQ(pumps, 4);

    QString page(kDecodeStretch - 3, u'&');
    page += u"&#x26;quot; &#xE9;"_s;
    QString expected(kDecodeStretch - 3, u'&');
    expected += u"\" \u00E9"_s;
    pumps = 0;
    EXPECT_EQ(DecodeEntities(page, [&pumps] { ++pumps; }), expected);
    EXPECT_EQ(pumps, 1);
}

}  // namespace
}  // namespace flickshelf
