#include "ui/PanePaging.h"

#include <algorithm>
#include <cmath>

namespace flickshelf {
namespace {

constexpr float kTwipsPerPoint = 105.0f;
constexpr float kLinesPerUnit = 4.0f;
// Down walks the text in steps of this many characters and lands one step past the line.
constexpr int kDownStep = 10;

float RoundHalfToEven(float value) {
    const float rounded = std::round(value);  // halves away from zero
    if (std::fabs(value - std::trunc(value)) == 0.5f) {
        return 2.0f * std::round(value / 2.0f);
    }
    return rounded;
}

}  // namespace

int VisibleLines(int paneHeightTwips, int fontSize) {
    if (fontSize <= 0) {
        return 1;
    }
    const float lines = static_cast<float>(paneHeightTwips) /
                        (static_cast<float>(fontSize) * kTwipsPerPoint) * kLinesPerUnit;
    return std::max(0, static_cast<int>(RoundHalfToEven(lines)));
}

int PagePaneTarget(const PaneLines& pane, int selStart, int visibleLines, PageDirection direction) {
    const int length = std::max(0, pane.TextLength());
    const int caret = std::clamp(selStart, 0, length);
    const int page = std::max(0, visibleLines);
    const int caretLine = pane.LineFromChar(caret);

    if (direction == PageDirection::Up) {
        const int target = caretLine - page;
        if (target <= 0) {
            return 0;
        }
        return std::min(pane.FirstCharOfLine(target) + 1, length);
    }

    const int target = caretLine + page;
    if (!pane.HasLine(target + 1)) {
        return length;
    }
    // The first tenth offset on or past the next line's start, one step further.
    const int nextLineStart = pane.FirstCharOfLine(target + 1);
    const int firstStepOnLine = (nextLineStart + kDownStep - 1) / kDownStep * kDownStep;
    return std::min(firstStepOnLine + kDownStep, length);
}

}  // namespace flickshelf
