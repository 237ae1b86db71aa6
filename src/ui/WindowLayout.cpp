#include "ui/WindowLayout.h"

#include <algorithm>

namespace flickshelf {
namespace {

constexpr int kListLeft = 120;
constexpr int kListTop = 720;
constexpr int kPaneTop = 720;
constexpr int kButtonLeft = 120;
constexpr int kButtonWidth = 3255;
constexpr int kPaneGap = 100;           // between the list and the pane
constexpr int kButtonGap = 100;         // between the list and the button
constexpr int kTitleColumnSlack = 330;  // the list's border and scroll bar beside the columns
constexpr int kPaneWidthSlack = 600;
constexpr int kPaneHeightSlack = 950;
constexpr int kListHeightSlack = 1050;

}  // namespace

WindowLayout ComputeLayout(const LayoutInput& input) {
    WindowLayout layout;
    const int listWidth = std::max(0, input.windowWidth / 3);
    const int listHeight =
        std::max(0, input.windowHeight - kListTop - kListHeightSlack - input.buttonHeight);
    layout.list = {kListLeft, kListTop, listWidth, listHeight};
    layout.ratColumnWidth = input.ratColumnWidth;
    layout.titleColumnWidth = std::max(0, listWidth - input.ratColumnWidth - kTitleColumnSlack);
    layout.pane = {kListLeft + listWidth + kPaneGap, kPaneTop,
                   std::max(0, input.windowWidth - listWidth - kPaneWidthSlack),
                   std::max(0, input.windowHeight - kPaneTop - kPaneHeightSlack)};
    layout.addMoviesButton = {kButtonLeft, kListTop + listHeight + kButtonGap, kButtonWidth,
                              input.buttonHeight};
    return layout;
}

TwipsSize MinimumWindowSize(int ratColumnWidth, int buttonHeight) {
    // The title column needs width / 3 >= rat + slack; the pane, which needs
    // width - width / 3 >= its slack, has room at that width already.
    const int width = 3 * (std::max(0, ratColumnWidth) + kTitleColumnSlack);
    const int height =
        std::max(kListTop + kListHeightSlack + buttonHeight, kPaneTop + kPaneHeightSlack);
    return {width, height};
}

int RatColumnWidth(int fontSize) {
    return 434 + 35 * (fontSize - 8);
}

}  // namespace flickshelf
