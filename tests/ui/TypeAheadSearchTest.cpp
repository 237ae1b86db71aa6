// Finding a movie by typing, over a list of item texts and a clock the test sets.
#include "ui/TypeAheadSearch.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// Appended in order, so a row has the same index here as in the list given.
FoldedItemTexts FoldedOf(const QStringList& items) {
    FoldedItemTexts folded;
    for (const QString& item : items) {
        folded.Append(item);
    }
    return folded;
}

// Plays the list's part: each step sets the clock, types, and passes the resulting selection to
// the next step. The expected rows are indexes into `items`.
TEST(TypeAheadSearchTest, TypedTextSelectsAddsUpStepsAndWraps) {
    const QStringList items{u"Alien"_s,  u"Beta"_s,  u"bravo"_s,
                            u"Brazil"_s, u"Gamma"_s, u"Bb King"_s};
    struct Step {
        const char* name;
        qint64 at;  // ms
        QString typed;
        int selectedAfter;  // -1: none
    };
    // The time since the previous key decides between adding up and starting anew. At 3000, 1.8
    // seconds after the last key, "B" searches from row 4 and finds "Bb King" at 5; at 3500 the
    // same letter goes on past the end to "Beta" at 1. At 5000 exactly a second has passed, so "g"
    // stands alone and finds "Gamma", where letters added up would match nothing. At 7000 the
    // search goes all the way round, back to the only "g".
    const Step steps[] = {
        {"first letter, nothing selected: from the top", 0, u"b"_s, 1},
        {"adds up: 'br' from the selected one", 300, u"r"_s, 2},
        {"'bra' still fits the selected one", 600, u"a"_s, 2},
        {"'braz'", 900, u"z"_s, 3},
        {"no match leaves the selection", 1200, u"q"_s, 3},
        {"after a pause: from the movie after the selected one", 3000, u"B"_s, 5},
        {"one letter again steps on, wrapping to the top", 3500, u"b"_s, 1},
        {"and again", 4000, u"b"_s, 2},
        {"the pause is exactly one second: a new text", 5000, u"g"_s, 4},
        {"after a pause the same letter is a new text, from the next one", 7000, u"g"_s, 4},
        {"a space adds up", 9000, u"b"_s, 5},
        {"'b ' matches nothing", 9100, u" "_s, 5},
    };
    qint64 now = 0;
    // The search reads the clock through the reference, so setting `now` is enough to move time.
    TypeAheadSearch search([&now] { return now; });
    const FoldedItemTexts folded = FoldedOf(items);
    int selected = -1;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        now = step.at;
        // No match gives no row, and the selection is left as it was.
        if (const auto row = search.Type(step.typed, selected, folded)) {
            selected = *row;
        }
        EXPECT_EQ(selected, step.selectedAfter);
    }
}

TEST(TypeAheadSearchTest, ResetAndAnEmptyListStartOver) {
    qint64 now = 0;
    TypeAheadSearch search([&now] { return now; });
    const FoldedItemTexts items = FoldedOf({u"ab"_s, u"ba"_s});
    EXPECT_EQ(search.Type(u"a"_s, -1, items), 0);
    // The clock stands still, so without the reset "b" would add up to "ab" and stay on row 0.
    search.Reset();
    EXPECT_EQ(search.Type(u"b"_s, 0, items), 1);  // not "ab"
    // The selected row 1 does not exist in an empty list; the answer must still be no match.
    EXPECT_EQ(search.Type(u"x"_s, 1, FoldedItemTexts()), std::nullopt);
}

// The folded comparison answers exactly as Qt's case-insensitive startsWith, the rule it
// replaces, on texts whose letter case is hard: sharp s, dotted and dotless i, the Kelvin sign,
// final sigma, ligatures, characters beyond 16 bits and surrogates on their own.
TEST(TypeAheadSearchTest, FoldedTextsAnswerAsTheCaseInsensitiveRule) {
    // The two letters differ only in their second unit, D801 DC00 against D801 DC28, so folding
    // units one at a time would not make them equal.
    const QString deseretCapital = QString::fromUcs4(U"\U00010400");
    const QString deseretSmall = QString::fromUcs4(U"\U00010428");
    QStringList texts{u"Stra\u00dfe"_s,
                      u"STRASSE"_s,
                      u"Stra\u1e9ee"_s,
                      u"\u0130stanbul"_s,
                      u"istanbul"_s,
                      u"\u0131stanbul"_s,
                      u"\u212a2"_s,
                      u"k2"_s,
                      u"\u03a3\u03bf\u03c6"_s,
                      u"\u03c2x"_s,
                      u"\ufb01lm"_s,
                      u"film"_s,
                      deseretCapital + u"a"_s,
                      deseretSmall + u"A"_s,
                      QString(QChar(0xd801)) + u"z"_s,
                      QString(QChar(0xdc00)),
                      u"\u00c9clair"_s,
                      u"\u00e9CLAIR"_s,
                      u""_s,
                      u"Reel Z"_s,
                      u"reel z"_s,
                      u"\u01c5ungla"_s};
    // The ASCII letters, and the units beside them, which fold to themselves.
    texts.append({u"AZ[@"_s, u"az{`"_s, u"az[@"_s});
    // Whole texts serve as prefixes too, the empty one included, and the loop adds every shorter
    // beginning. Some of these cut a surrogate pair in half.
    QStringList prefixes = texts;
    for (const QString& text : texts) {
        for (qsizetype length = 1; length < text.size(); ++length) {
            prefixes.append(text.left(length));
        }
    }
    prefixes << u"\u00df"_s << u"ss"_s << u"\u1e9e"_s << u"K"_s << u"\u03c3"_s << u"\u01c6"_s
             << u"\u01c4"_s << deseretCapital.left(1) << QString(QChar(0xdc28));
    const FoldedItemTexts folded = FoldedOf(texts);
    for (const QString& prefix : prefixes) {
        // StartsWith takes a prefix that is folded already, while Qt's rule gets the plain one.
        const QString foldedPrefix = FoldedItemTexts::Fold(prefix);
        for (int index = 0; index < texts.size(); ++index) {
            EXPECT_EQ(folded.StartsWith(index, foldedPrefix),
                      texts.at(index).startsWith(prefix, Qt::CaseInsensitive))
                << "text " << index << ", prefix of " << prefix.size() << " units";
        }
    }
}

// Items whose texts change again and again (a batch naming every movie) answer with their
// latest text, and the texts they replaced do not pile up.
TEST(TypeAheadSearchTest, FoldedTextsFollowChangedTexts) {
    QStringList texts{u"Alien"_s, u""_s, u"Brazil"_s};
    FoldedItemTexts folded = FoldedOf(texts);
    for (int turn = 0; turn < 3000; ++turn) {
        const int index = turn % 3;
        // Every seventh turn empties the text, so replacements both shrink and grow.
        texts[index] = (turn % 7 == 0) ? QString() : u"Movie É %1"_s.arg(turn);
        folded.Set(index, texts[index]);
        // Were replaced texts kept, turns 1000 to 2999 alone would add more than 20,000 units,
        // well over this limit of 12,288.
        EXPECT_LT(folded.UnitCount(), 3 * 4096);
    }
    // An item added after all the replacements must still get the next index, 3.
    folded.Append(u"Zulu"_s);
    texts.append(u"Zulu"_s);
    // The last turns leave "Movie É 2997", 2998 and 2999 in rows 0 to 2. So "MOVIE é 299" fits all
    // three, "movie é 2998" only row 1, "z" only the added row, and the empty prefix every row.
    for (const QString& prefix : {u"m"_s, u"MOVIE é 299"_s, u"movie é 2998"_s, u"z"_s, u""_s}) {
        const QString foldedPrefix = FoldedItemTexts::Fold(prefix);
        for (int index = 0; index < texts.size(); ++index) {
            EXPECT_EQ(folded.StartsWith(index, foldedPrefix),
                      texts.at(index).startsWith(prefix, Qt::CaseInsensitive))
                << "text " << texts.at(index).toStdString() << ", prefix " << prefix.toStdString();
        }
    }
    folded.Clear();
    EXPECT_EQ(folded.Count(), 0);
}

}  // namespace
}  // namespace flickshelf
