#pragma once

#include "ui/Twips.h"

namespace flickshelf {

// What the layout depends on, in twips: the window's outer size (frame, title bar and menu bar
// included), the width of the column "Rat" and the height of the "Add Movies..." button.
struct LayoutInput {
    int windowWidth = 0;
    int windowHeight = 0;
    int ratColumnWidth = 0;
    int buttonHeight = 0;
};

// Where the layout puts the resizable controls, in twips of the window's client area.
struct WindowLayout {
    TwipsRect list;
    TwipsRect pane;
    TwipsRect addMoviesButton;
    int titleColumnWidth = 0;
    int ratColumnWidth = 0;

    bool operator==(const WindowLayout&) const = default;
};

// The list takes a third of the width (a fraction of a twip is dropped), the pane the rest; both
// follow the height. A window below MinimumWindowSize gets zero instead of negative sizes.
WindowLayout ComputeLayout(const LayoutInput& input);

// The smallest outer size at which no computed width or height is negative.
TwipsSize MinimumWindowSize(int ratColumnWidth, int buttonHeight);

// The width of the column "Rat" for a base font size: 434 at size 8, 35 more per point.
int RatColumnWidth(int fontSize);

}  // namespace flickshelf
