#include <gtest/gtest.h>

#include "lookup/EntityDecoder.h"

using namespace Qt::StringLiterals;

namespace flickshelf {
namespace {

struct DecodeCase {
    const char16_t* input;
    const char16_t* expected;
};

class DecodeEntitiesTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeEntitiesTest, DecodesLikeTheTableInOrder) {
    EXPECT_EQ(DecodeEntities(QString::fromUtf16(GetParam().input)),
              QString::fromUtf16(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeEntitiesTest,
    ::testing::Values(
        DecodeCase{u"Am&#xE9;lie", u"Am\u00E9lie"},
        DecodeCase{u"&#x26;quot;", u"\""},  // the "&" made by one row, decoded by a later one
        DecodeCase{u"&#x26;#39;", u"'"},
        DecodeCase{u"&#x26;#xE9;", u"&#xE9;"},  // its row has already run
        DecodeCase{u"&#x26;#x26;", u"&#x26;"},  // a replacement is not scanned again
        DecodeCase{u"&#xe9; &amp; &lt;&gt;&nbsp;&#233;", u"&#xe9; &amp; &lt;&gt;&nbsp;&#233;"},
        DecodeCase{u"Wait&#133;", u"Wait..."}, DecodeCase{u"&quot;&#x22;&#x27;&#39;", u"\"\"''"},
        DecodeCase{u"&&#xD4;&#xB7;&", u"&\u00D4\u00B7&"}, DecodeCase{u"", u""},
        DecodeCase{u"plain text; no references", u"plain text; no references"}));

}  // namespace
}  // namespace flickshelf
