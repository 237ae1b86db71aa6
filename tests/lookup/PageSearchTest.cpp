/*
 * Checks the slicing of a text and the search for markers in it, first with fixed examples at the
 * text's edges, then against a plainer search on random texts. The random texts use three letters,
 * so that matches and near matches are frequent, and fixed seeds, so that a failure comes back on
 * the next run.
 */
#include <gtest/gtest.h>

#include <random>

#include <QString>

#include "lookup/PageSearch.h"

using namespace Qt::StringLiterals;

namespace flickshelf {
namespace {

TEST(PageSearchTest, CharsAtStopsAtTheTextsEnds) {
    const QString text = u"abcdef"_s;
    EXPECT_EQ(CharsAt(text, 1, 3), u"bcd"_s);
    EXPECT_EQ(CharsAt(text, 4, 5), u"ef"_s);
    EXPECT_TRUE(CharsAt(text, 2, 0).isEmpty());
    EXPECT_TRUE(CharsAt(text, 2, -4).isEmpty());
    EXPECT_TRUE(CharsAt(text, 6, 1).isEmpty());
    EXPECT_TRUE(CharsAt(text, -1, 2).isEmpty());
}

TEST(PageSearchTest, FindFromOutsideTheTextFindsNothing) {
    const QString text = u"abab"_s;
    EXPECT_EQ(FindFrom(text, u"ab", 1), 2);
    EXPECT_EQ(FindFrom(text, u"ab", 3), -1);
    EXPECT_EQ(FindFrom(text, u"ab", 5), -1);
    // A negative start counts as 0. QStringView::indexOf counts it from the end instead, so -3
    // would start at 1 here and find 2; the comparison with indexOf below therefore begins at 0.
    EXPECT_EQ(FindFrom(text, u"ab", -3), 0);
}

TEST(PageSearchTest, FindFromAnswersLikeIndexOf) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> letter(0, 2);
    std::uniform_int_distribution<int> textLength(0, 70);
    std::uniform_int_distribution<int> markerLength(1, 20);
    const auto randomText = [&](int length) {
        QString text;
        for (int i = 0; i < length; ++i) {
            text += QChar(u'a' + letter(random));
        }
        return text;
    };
    for (int round = 0; round < 20000; ++round) {
        const QString text = randomText(textLength(random));
        // Markers taken from the text are found often; random ones mostly not.
        QString marker = randomText(markerLength(random));
        if (round % 2 == 0 && !text.isEmpty()) {
            const qsizetype start = round % text.size();
            // The length is 1 to 12 and start lies inside the text, so mid may cut the marker
            // short but cannot leave it empty.
            marker = text.mid(start, markerLength(random) % 12 + 1);
        }
        for (qsizetype from = 0; from <= text.size(); ++from) {
            ASSERT_EQ(FindFrom(text, marker, from), QStringView(text).indexOf(marker, from))
                << text.toStdString() << " / " << marker.toStdString() << " from " << from;
        }
    }
}

// Starts move forward mostly, as in the extractors, with some steps back.
TEST(PageSearchTest, ForwardFinderAnswersLikeASearchAfresh) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> letter(0, 2);
    std::uniform_int_distribution<int> step(-3, 6);
    for (int round = 0; round < 200; ++round) {
        QString text;
        for (int i = 0; i < 80; ++i) {
            text += QChar(u'a' + letter(random));
        }
        // One finder serves a whole text, so whatever it keeps between calls is checked against a
        // search that keeps nothing.
        ForwardMarkerFinder finder(text, u"ab");
        qsizetype from = 0;
        // Starts just past the 80 characters are tried too. The steps average 1.5, so the loop
        // gets there despite the steps back.
        while (from <= text.size() + 2) {
            ASSERT_EQ(finder.FindFrom(from), FindFrom(text, u"ab", from)) << from;
            from = qMax<qsizetype>(0, from + step(random));
        }
    }
}

}  // namespace
}  // namespace flickshelf
