// Page size of the information pane and the caret targets of Page Up and Page Down, checked
// against a direct walk over the text on generated line layouts.
#include "ui/PanePaging.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>
#include <vector>

namespace flickshelf {
namespace {

// A text of `length` characters whose displayed lines start at `starts` (0 first, increasing;
// the last may start at the very end, as after a final line break).
class LineLayout final : public PaneLines {
public:
    LineLayout(int length, std::vector<int> starts) : length_(length), starts_(std::move(starts)) {}

    int LineFromChar(int offset) const override {
        const int clamped = std::clamp(offset, 0, length_);
        return static_cast<int>(std::upper_bound(starts_.begin(), starts_.end(), clamped) -
                                starts_.begin()) -
               1;
    }
    int FirstCharOfLine(int line) const override {
        return starts_.at(static_cast<size_t>(std::clamp(line, 0, LineCount() - 1)));
    }
    int LineCount() const override { return static_cast<int>(starts_.size()); }
    int TextLength() const override { return length_; }

private:
    int length_;
    std::vector<int> starts_;
};

// Page Up and Page Down as a walk from the start of the text, one line lookup at a time.
int WalkedTarget(const PaneLines& pane, int selStart, int page, PageDirection direction) {
    const int length = pane.TextLength();
    if (direction == PageDirection::Up) {
        const int target = pane.LineFromChar(selStart) - page;
        if (target <= 0) {
            return 0;
        }
        int p = 0;
        while (true) {
            const int line = pane.LineFromChar(p);
            ++p;
            if (line >= target) {
                break;
            }
        }
        return std::min(p, length);  // the pane keeps the caret within its text
    }
    const int target = pane.LineFromChar(selStart) + page;
    if (target >= pane.LineFromChar(length)) {
        return length;
    }
    int p = 0;
    while (true) {
        const int line = pane.LineFromChar(p);
        p += 10;
        if (p > length || line >= target + 1) {
            break;
        }
    }
    return std::min(p, length);
}

LineLayout RandomLayout(QRandomGenerator& random) {
    const int length = static_cast<int>(random.bounded(0, 240));
    std::vector<int> starts{0};
    const int meanLine = static_cast<int>(random.bounded(1, 40));
    while (true) {
        const int next = starts.back() + 1 + static_cast<int>(random.bounded(meanLine * 2));
        if (next > length) {
            break;
        }
        starts.push_back(next);
    }
    if (length > 0 && starts.back() != length && random.bounded(3) == 0) {
        starts.push_back(length);  // an empty last line after a final line break
    }
    return LineLayout(length, starts);
}

TEST(VisibleLinesTest, PaneHeightOverFontSize) {
    struct Case {
        int height;
        int fontSize;
        int lines;
    };
    const std::vector<Case> cases = {
        {4575, 8, 22},
        {4575, 12, 15},
        // Exact halves go to the even neighbour: 0.5, 1.5, 2.5.
        {105, 8, 0},
        {315, 8, 2},
        {525, 8, 2},
        {0, 8, 0},
        // A font size the setting does not refuse, but that gives no page: one line.
        {4575, 0, 1},
        {4575, -4, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VisibleLines(c.height, c.fontSize), c.lines) << c.height << " " << c.fontSize;
    }
}

TEST(PagePaneTest, ClosedFormMatchesTheWalkOnGeneratedLayouts) {
    QRandomGenerator random(20240611);
    for (int layoutIndex = 0; layoutIndex < 400; ++layoutIndex) {
        const LineLayout layout = RandomLayout(random);
        for (int page : {0, 1, 2, 3, 5, 22}) {
            for (int caret = 0; caret <= layout.TextLength(); ++caret) {
                for (PageDirection direction : {PageDirection::Up, PageDirection::Down}) {
                    ASSERT_EQ(PagePaneTarget(layout, caret, page, direction),
                              WalkedTarget(layout, caret, page, direction))
                        << "layout " << layoutIndex << " length " << layout.TextLength()
                        << " caret " << caret << " page " << page << " "
                        << (direction == PageDirection::Up ? "up" : "down");
                }
            }
        }
    }
}

TEST(PagePaneTest, EdgesOfTheText) {
    // Lines of 12 characters: 0, 12, 24, ..., 96; the text is 100 long.
    std::vector<int> starts;
    for (int start = 0; start < 100; start += 12) {
        starts.push_back(start);
    }
    const LineLayout layout(100, starts);
    // Within one page of the first line Page Up goes to the start.
    EXPECT_EQ(PagePaneTarget(layout, 30, 2, PageDirection::Up), 0);
    // Line 4 minus 2 is line 2, which starts at 24: one past its first character.
    EXPECT_EQ(PagePaneTarget(layout, 50, 2, PageDirection::Up), 25);
    // Within one page of the last line Page Down goes to the end.
    EXPECT_EQ(PagePaneTarget(layout, 80, 2, PageDirection::Down), 100);
    // Line 1 plus 2 is line 3; line 4 starts at 48, the tenth offsets reach it at 50, plus 10.
    EXPECT_EQ(PagePaneTarget(layout, 13, 2, PageDirection::Down), 60);
    // A caret outside the text counts as the end of it.
    EXPECT_EQ(PagePaneTarget(layout, 500, 3, PageDirection::Down), 100);
    // An empty text stays at 0 either way.
    const LineLayout empty(0, {0});
    EXPECT_EQ(PagePaneTarget(empty, 0, 22, PageDirection::Up), 0);
    EXPECT_EQ(PagePaneTarget(empty, 0, 22, PageDirection::Down), 0);
}

}  // namespace
}  // namespace flickshelf
