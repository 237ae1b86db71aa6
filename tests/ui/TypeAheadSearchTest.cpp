// Finding a movie by typing, over a list of item texts and a clock the test sets.
#include "ui/TypeAheadSearch.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

TEST(TypeAheadSearchTest, TypedTextSelectsAddsUpStepsAndWraps) {
    const QStringList items{u"Alien"_s,  u"Beta"_s,  u"bravo"_s,
                            u"Brazil"_s, u"Gamma"_s, u"Bb King"_s};
    struct Step {
        const char* name;
        qint64 at;  // ms
        QString typed;
        int selectedAfter;  // -1: none
    };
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
    TypeAheadSearch search([&now] { return now; });
    int selected = -1;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        now = step.at;
        if (const auto row = search.Type(step.typed, selected, int(items.size()),
                                         [&](int index) { return items.at(index); })) {
            selected = *row;
        }
        EXPECT_EQ(selected, step.selectedAfter);
    }
}

TEST(TypeAheadSearchTest, ResetAndAnEmptyListStartOver) {
    qint64 now = 0;
    TypeAheadSearch search([&now] { return now; });
    const QStringList items{u"ab"_s, u"ba"_s};
    const auto text = [&](int index) { return items.at(index); };
    EXPECT_EQ(search.Type(u"a"_s, -1, 2, text), 0);
    search.Reset();
    EXPECT_EQ(search.Type(u"b"_s, 0, 2, text), 1);  // not "ab"
    EXPECT_EQ(search.Type(u"x"_s, 1, 0, text), std::nullopt);
}

}  // namespace
}  // namespace flickshelf
