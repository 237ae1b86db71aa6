// Twips, colours and key codes at the widget edge.
#include "ui/BgrColor.h"
#include "ui/Twips.h"
#include "ui/VirtualKeyCode.h"

#include <gtest/gtest.h>

#include <Qt>

namespace flickshelf {
namespace {

// An inch is 1440 twips, so a pixel is 15 twips at 96 dpi and 10 at 144.
TEST(TwipsTest, ConvertAtTheScreensLogicalResolution) {
    EXPECT_EQ(TwipsToPixels(1440, 96), 96);
    EXPECT_EQ(TwipsToPixels(865, 96), 58);  // 57.67
    EXPECT_DOUBLE_EQ(TwipsToPixelsF(865, 96), 865.0 / 15);
    EXPECT_EQ(TwipsToPixels(1440, 120), 120);
    EXPECT_EQ(PixelsToTwips(648, 96), 9720);
    EXPECT_EQ(PixelsToTwips(1, 144), 10);

    // Rects that share an edge in twips share it in pixels.
    const ScreenScale scale(144, 96);
    // Across, 10 twips make a pixel; down, 15. The shared edge at 1575 twips is 157.5 and rounds
    // to 158 for both rects, so the left one is 158 - 12 = 146 wide.
    const QRect left = scale.ToPixels(TwipsRect{120, 240, 1455, 375});
    const QRect right = scale.ToPixels(TwipsRect{1575, 240, 100, 375});
    // QRect::right() is the last column inside the rect, hence the 1.
    EXPECT_EQ(left.right() + 1, right.left());
    EXPECT_EQ(left, QRect(12, 16, 146, 25));
}

TEST(BgrColorTest, RedIsTheLowestByte) {
    EXPECT_EQ(BgrFromRgb(qRgb(255, 0, 0)), 0x0000FF);
    EXPECT_EQ(ColorFromBgr(0xFF0000), QColor(0, 0, 255));
    // Each byte is inverted: red gives cyan, white gives black.
    EXPECT_EQ(ContrastingBgr(0x0000FF), 0xFFFF00);
    EXPECT_EQ(ContrastingBgr(0xFFFFFF), 0);
}

TEST(VirtualKeyCodeTest, NavigationKeysHaveTheirCodesAndPunctuationNone) {
    EXPECT_EQ(VirtualKeyCodeOf(Qt::Key_Left), 37);
    EXPECT_EQ(VirtualKeyCodeOf(Qt::Key_Up), 38);
    EXPECT_EQ(VirtualKeyCodeOf(Qt::Key_Right), 39);
    EXPECT_EQ(VirtualKeyCodeOf(Qt::Key_Down), 40);
    // Both Enter keys share one code.
    EXPECT_EQ(VirtualKeyCodeOf(Qt::Key_Return), 13);
    EXPECT_EQ(VirtualKeyCodeOf(Qt::Key_Enter), 13);
    EXPECT_EQ(VirtualKeyCodeOf(Qt::Key_PageUp), 33);
    EXPECT_EQ(VirtualKeyCodeOf(Qt::Key_PageDown), 34);
    EXPECT_EQ(VirtualKeyCodeOf(Qt::Key_End), 35);
    EXPECT_EQ(VirtualKeyCodeOf(Qt::Key_Home), 36);
    // Letters and digits have the code of their character.
    EXPECT_EQ(VirtualKeyCodeOf(Qt::Key_A), 65);
    EXPECT_EQ(VirtualKeyCodeOf(Qt::Key_9), 57);
    EXPECT_EQ(VirtualKeyCodeOf(Qt::Key_F1), 112);
    // Qt numbers these by their character, which equals a navigation code.
    for (int key : {Qt::Key_ParenLeft, Qt::Key_Percent, Qt::Key_Exclam, Qt::Key_NumberSign}) {
        // In Qt '%' is 37 and '(' is 40, here the codes of Left and Down; passed through
        // unchanged, they would count as arrow keys.
        EXPECT_EQ(VirtualKeyCodeOf(key), kUnmappedKeyCode) << key;
    }
}

}  // namespace
}  // namespace flickshelf
