// The button ring, its highlight frame, the navigation key table and list stepping.
#include "ui/ButtonRing.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace flickshelf {
namespace {

// Checks the functions behind the button ring against tables worked out by hand: the lines of the
// frame, the steps of the highlight, the action for a button or key code, and the next row of a
// list. The tests share no state and can run in any order. Button indices don't follow the screen,
// since 5 (CLEAR) is leftmost and 0 (RANDOM) comes next, so the ring test compares rectangles.
// Tie() returns references into the line, which must outlive the tuple.
auto Tie(const TwipLine& line) {
    return std::tie(line.x1, line.y1, line.x2, line.y2);
}

TEST(ButtonRingTest, FrameLiesOnTheLabelWithTheTopLineLifted) {
    struct Case {
        int index;
        TwipRect rect;
    };
    const std::vector<Case> cases = {
        {0, {1680, 240, 1695, 375}}, {1, {3480, 240, 1215, 375}}, {2, {4800, 240, 1215, 375}},
        {3, {6120, 240, 1695, 375}}, {4, {7920, 240, 1695, 375}}, {5, {120, 240, 1455, 375}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const auto frame = HighlightButton(c.index);
        ASSERT_TRUE(frame.has_value());
        const int l = c.rect.left, t = c.rect.top, r = l + c.rect.width, b = t + c.rect.height;
        // Only the top line is raised, by 20; the side lines still begin at the label's own top
        // edge.
        EXPECT_EQ(Tie(frame->top), std::make_tuple(l, t - 20, r, t - 20));
        EXPECT_EQ(Tie(frame->left), std::make_tuple(l, t, l, b));
        EXPECT_EQ(Tie(frame->right), std::make_tuple(r, t, r, b));
        EXPECT_EQ(Tie(frame->bottom), std::make_tuple(l, b, r, b));
    }
    // Plain numbers as a check on the formulas above: 240 - 20 = 220 for the height, 1680 + 1695 =
    // 3375 for the right end.
    EXPECT_EQ(Tie(HighlightButton(0)->top), std::make_tuple(1680, 220, 3375, 220));
    for (int outside : {-1, 6, 100}) {
        EXPECT_FALSE(HighlightButton(outside).has_value()) << outside;
    }
}

TEST(ButtonRingTest, LeftAndRightWalkTheScreenOrderAsARing) {
    EXPECT_EQ(MoveHighlightLeft(0), 5);   // RANDOM -> CLEAR
    EXPECT_EQ(MoveHighlightLeft(5), 4);   // CLEAR -> PLAY
    EXPECT_EQ(MoveHighlightRight(4), 5);  // PLAY -> CLEAR
    EXPECT_EQ(MoveHighlightRight(5), 0);  // CLEAR -> RANDOM

    // From CLEAR, Right visits the buttons from left to right on the screen, and Left undoes it.
    int selected = 5;
    int previousLeft = ButtonRect(selected)->left;
    // One step fewer than there are buttons: five steps lead from CLEAR to PLAY, and a sixth would
    // wrap to CLEAR, whose left edge is smaller again.
    for (int step = 0; step < kButtonCount - 1; ++step) {
        const int next = MoveHighlightRight(selected);
        EXPECT_GT(ButtonRect(next)->left, previousLeft);
        EXPECT_EQ(MoveHighlightLeft(next), selected);
        previousLeft = ButtonRect(next)->left;
        selected = next;
    }
}

TEST(ButtonRingTest, EnterRunsEveryButtonButClear) {
    EXPECT_EQ(ButtonToActivate(0), LabelButton::Random);
    EXPECT_EQ(ButtonToActivate(1), LabelButton::Plot);
    EXPECT_EQ(ButtonToActivate(2), LabelButton::Cast);
    EXPECT_EQ(ButtonToActivate(3), LabelButton::Reviews);
    EXPECT_EQ(ButtonToActivate(4), LabelButton::Play);
    // The highlight can stand on CLEAR, but activating it there yields nothing, the same empty
    // answer as for index 6, which is no button.
    EXPECT_FALSE(ButtonToActivate(5).has_value());
    EXPECT_FALSE(ButtonToActivate(6).has_value());
}

TEST(ButtonRingTest, KeyCodesMapToTheirActions) {
    const std::vector<std::pair<int, NavigationAction>> cases = {
        {37, NavigationAction::MoveHighlightLeft},
        {39, NavigationAction::MoveHighlightRight},
        {38, NavigationAction::SelectPreviousMovie},
        {40, NavigationAction::SelectNextMovie},
        {13, NavigationAction::ActivateSelectedButton},
        {33, NavigationAction::PagePaneUp},
        {34, NavigationAction::PagePaneDown},
        {36, NavigationAction::FirstMovie},
        {35, NavigationAction::LastMovie},
        {0, NavigationAction::None},
        {32, NavigationAction::None},
        {41, NavigationAction::None},
        {65, NavigationAction::None},
        {-37, NavigationAction::None},
    };
    // An unknown code gives None. The codes 32 and 41 lie just outside the mapped run from 33 to
    // 40, and -37 shows that the sign counts.
    for (const auto& [code, action] : cases) {
        EXPECT_EQ(NavigationActionForKey(code), action) << code;
    }
}

TEST(ButtonRingTest, ListSteppingWrapsAndRecoversFromRowsBeyondTheList) {
    struct Case {
        int current;
        int count;
        int next;
        int previous;
    };
    const std::vector<Case> cases = {
        {kNoIndex, 5, 0, 4},  // nothing shown yet: Down first, Up last
        {0, 5, 1, 4},         // Up on the first shows the last
        {2, 5, 3, 1},
        {4, 5, 0, 3},  // Down on the last shows the first
        {7, 5, 0, 4},  // beyond the list after it shrank
        {0, 1, 0, 0},
        {kNoIndex, 0, kNoIndex, kNoIndex},
        {3, 0, kNoIndex, kNoIndex},
    };
    // A row outside the list is treated as no row at all: 7 of 5 goes to 0 or 4, where plain
    // modulo arithmetic would give 8 % 5 = 3 for Down. With a count of 0 the answer is kNoIndex
    // whatever the current row.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " of " << c.count);
        EXPECT_EQ(NextIndex(c.current, c.count), c.next);
        EXPECT_EQ(PreviousIndex(c.current, c.count), c.previous);
    }
}

}  // namespace
}  // namespace flickshelf
