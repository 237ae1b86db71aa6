#include "net/ShortLines.h"

#include "NetTestSupport.h"
#include "ShortLinesReference.h"

#include <gtest/gtest.h>

#include <random>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

struct ShortLinesCase {
    QString text;
    QString expected;
};

void PrintTo(const ShortLinesCase& c, std::ostream* out) {
    PrintTo(c.text, out);
}

class RemoveShortLinesCases : public ::testing::TestWithParam<ShortLinesCase> {};

TEST_P(RemoveShortLinesCases, MatchesTheDescribedResult) {
    const ShortLinesCase& c = GetParam();
    EXPECT_EQ(RemoveShortLines(c.text), c.expected);
    EXPECT_EQ(test::RemoveShortLinesReference(c.text), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RemoveShortLinesCases,
    ::testing::Values(
        ShortLinesCase{u"a\r\nxy\r\nb"_s, u"ab"_s}, ShortLinesCase{u"a\r\nxyz\r\nb"_s, u"ab"_s},
        ShortLinesCase{u"a\r\nx\r\nb"_s, u"a\r\nx\r\nb"_s},
        ShortLinesCase{u"a\r\nwxyz\r\nb"_s, u"a\r\nwxyz\r\nb"_s},
        ShortLinesCase{u"a\r\n\r\nb"_s, u"a\r\n\r\nb"_s}, ShortLinesCase{u""_s, u""_s},
        ShortLinesCase{u"\r\nxy"_s, u"\r\nxy"_s},      // no second break
        ShortLinesCase{u"\r\nxy\r\n"_s, u""_s},        // the whole text goes
        ShortLinesCase{u"a\nxy\nb"_s, u"a\nxy\nb"_s},  // a lone LF is no line break
        ShortLinesCase{u"a\r\nx\ry\r\nb"_s, u"ab"_s},  // a lone CR is a character of the line
        // After a removal the character that moved in is not looked at as a line break:
        // the second size line stays.
        ShortLinesCase{u"a\r\nxy\r\n\r\nzw\r\nb"_s, u"a\r\nzw\r\nb"_s},
        // ...but one character later the scan goes on.
        ShortLinesCase{u"a\r\nxy\r\nc\r\nzw\r\nb"_s, u"acb"_s},
        // A break formed by the joining (CR before, LF after) is not examined either.
        ShortLinesCase{u"a\r\r\nxy\r\n\nzw\r\nb"_s, u"a\r\nzw\r\nb"_s},
        // The break that ends a long line starts the next line's test.
        ShortLinesCase{u"long line\r\nab\r\ncd\r\nend"_s, u"long linecd\r\nend"_s}));

TEST(RemoveShortLinesTest, TakesOutTheSizeLinesOfAChunkedResponse) {
    const QString data = u"abcdefghijklmnopqrstuvwxyz"_s;
    const QString response = u"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1a\r\n"_s +
                             data + u"\r\n0\r\n\r\n"_s;
    // The blank line that ends the header goes together with the size line "1a".
    const QString expected =
        u"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n"_s + data + u"\r\n0\r\n\r\n"_s;
    EXPECT_EQ(RemoveShortLines(response), expected);
}

// Every text of up to 8 characters made of CR, LF and one letter: all the ways breaks, lone
// CRs and LFs and short lines can touch.
TEST(RemoveShortLinesTest, EqualsTheReferenceOnAllSmallTexts) {
    const QChar alphabet[] = {u'\r', u'\n', u'x'};
    int mismatches = 0;
    for (int length = 0; length <= 8; ++length) {
        int combinations = 1;
        for (int i = 0; i < length; ++i) {
            combinations *= 3;
        }
        for (int n = 0; n < combinations; ++n) {
            QString text;
            for (int i = 0, rest = n; i < length; ++i, rest /= 3) {
                text += alphabet[rest % 3];
            }
            if (RemoveShortLines(text) != test::RemoveShortLinesReference(text) &&
                ++mismatches < 5) {
                ADD_FAILURE() << "differs on " << text.toStdString();
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Longer generated texts: lines of 0 to 5 characters, CR LF breaks, lone CRs and LFs.
TEST(RemoveShortLinesTest, EqualsTheReferenceOnGeneratedTexts) {
    const QString pieces[] = {u"\r\n"_s, u"\r\n"_s, u"\r\n"_s, u"\r"_s, u"\n"_s,  u"a"_s,
                              u"ab"_s,   u"abc"_s,  u"abcd"_s, u"1a"_s, u"fff"_s, u"0"_s};
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> count(0, 80);
    int mismatches = 0;
    for (int round = 0; round < 20000; ++round) {
        QString text;
        for (int n = count(random); n > 0; --n) {
            text += pieces[pick(random)];
        }
        if (RemoveShortLines(text) != test::RemoveShortLinesReference(text) && ++mismatches < 5) {
            ADD_FAILURE() << "differs on " << text.toStdString();
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(RemoveShortLinesTest, LetsEventsRunAtABoundedRate) {
    QString text;
    const int breaks = 10 * kLineBreaksPerPump;
    for (int i = 0; i < breaks; ++i) {
        text += u"line\r\n"_s;
    }
    int pumps = 0;
    EXPECT_EQ(RemoveShortLines(text, [&] { ++pumps; }), text);
    EXPECT_EQ(pumps, 10);
}

}  // namespace
}  // namespace flickshelf
