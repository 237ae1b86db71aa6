// The layout arithmetic and the text settings' answers.
#include "ui/TextSettings.h"
#include "ui/WindowLayout.h"

#include "InMemoryKeyValueStore.h"

#include <gtest/gtest.h>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// Checks the pure calculations behind the window: where its parts go for a given size, and how
// typed font sizes are read, rounded, shown and stored. The layout cases feed plain numbers in
// twips to the functions, so no window is created. The settings cases run against an in-memory
// store and follow a value from the stored text to the loaded size and back.
TEST(WindowLayoutTest, TableOfWindowSizes) {
    struct Case {
        LayoutInput input;
        WindowLayout expected;
    };
    // In the first case the list is a third of the width, 9720 / 3 = 3240, and the pane gets 9720
    // - 3240 - 600 = 5880. The list's height is 5445 - 2145 = 3300, and its title column 3240 -
    // 434 - 330 = 2476.
    const Case cases[] = {
        // The initial window at size 8.
        {{9720, 5445, 434, 375},
         {{120, 720, 3240, 3300}, {3460, 720, 5880, 3775}, {120, 4120, 3255, 375}, 2476, 434}},
        // Size 12 widens "Rat"; a width that is no multiple of 3 drops the fraction.
        {{9721, 6000, 574, 375},
         {{120, 720, 3240, 3855}, {3460, 720, 5881, 4330}, {120, 4675, 3255, 375}, 2336, 574}},
        // Exactly the minimum size: zero, never negative.
        {{2292, 2145, 434, 375},
         {{120, 720, 764, 0}, {984, 720, 928, 475}, {120, 820, 3255, 375}, 0, 434}},
        {{600, 1000, 434, 375},
         {{120, 720, 200, 0}, {420, 720, 0, 0}, {120, 820, 3255, 375}, 0, 434}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComputeLayout(c.input), c.expected) << c.input.windowWidth;
    }
    // The smallest width is the one at which the title column shrinks to nothing: 3 * (434 + 330)
    // = 2292.
    EXPECT_EQ(MinimumWindowSize(434, 375), (TwipsSize{2292, 2145}));
    EXPECT_EQ(MinimumWindowSize(RatColumnWidth(96), 375), (TwipsSize{11532, 2145}));
    // The column grows by 35 twips a point: 4 points more give 434 + 140 = 574.
    EXPECT_EQ(RatColumnWidth(8), 434);
    EXPECT_EQ(RatColumnWidth(12), 574);
}

TEST(TextSettingsTest, FontSizeAnswers) {
    // The number is rounded before its range is checked: 96.4 becomes 96 and is accepted, while
    // 0.5 becomes 0 and is refused. Outer spaces, a plus sign and a trailing point are allowed, an
    // exponent is not.
    const struct {
        const char16_t* answer;
        std::optional<int> size;
    } cases[] = {
        {u"abc", std::nullopt},
        {u"", std::nullopt},
        {u"10", 10},
        {u"12.5", 12},
        {u"13.5", 14},
        {u"0", std::nullopt},
        {u"97", std::nullopt},
        {u" 9 ", 9},
        {u"+8.", 8},
        {u".", std::nullopt},
        {u"1e1", std::nullopt},
        {u"0.5", std::nullopt},
        {u"96.4", 96},
        {u"-3", std::nullopt},
        {u"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseFontSize(QString::fromUtf16(c.answer)), c.size)
            << QString::fromUtf16(c.answer).toStdString();
    }
    // Ties go to the even neighbour, below zero too.
    EXPECT_EQ(RoundHalfEven(8.5), 8);
    EXPECT_EQ(RoundHalfEven(9.5), 10);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(FontSizeCaption(u" 9 "_s), u"Font Size:  9 "_s);
    EXPECT_EQ(FontNameCaption(u"Verdana"_s), u"Font: 'Verdana'"_s);
}

TEST(TextSettingsTest, DefaultsAreWrittenBackAndSizesStayAsTyped) {
    test::InMemoryKeyValueStore backend;
    SettingsStore store(backend);
    TextSettings first = LoadTextSettings(store);
    EXPECT_EQ(first.fontName, u"Arial"_s);
    EXPECT_EQ(first.fontSize, 8);
    EXPECT_EQ(store.ReadSetting(u"font"_s), u"Arial"_s);
    EXPECT_EQ(store.ReadSetting(u"fontsize"_s), u"8"_s);

    store.WriteSetting(u"fontsize"_s, u"12.5"_s);
    TextSettings typed = LoadTextSettings(store);
    EXPECT_EQ(typed.fontSize, 12);
    EXPECT_EQ(typed.fontSizeText, u"12.5"_s);
    // The size in use is rounded to 12, but the text in the store stays as typed.
    EXPECT_EQ(store.ReadSetting(u"fontsize"_s), u"12.5"_s);

    // One value is no number and the other is out of range; both are replaced by the default, in
    // the result and in the store.
    for (const QString& bad : {u"abc"_s, u"500"_s}) {
        store.WriteSetting(u"fontsize"_s, bad);
        EXPECT_EQ(LoadTextSettings(store).fontSizeText, u"8"_s);
        EXPECT_EQ(store.ReadSetting(u"fontsize"_s), u"8"_s);
    }
}

}  // namespace
}  // namespace flickshelf
