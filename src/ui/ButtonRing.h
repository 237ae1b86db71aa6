#pragma once

#include <optional>

namespace flickshelf {

// The keyboard's view of the window: the ring of label-buttons that Left and Right walk, the
// table of navigation keys, and the wrap-around stepping through the movie list.

// The label-buttons by index, in ring order: RANDOM first, CLEAR (far left on screen) last.
enum class LabelButton { Random, Plot, Cast, Reviews, Play, Clear };

inline constexpr int kButtonCount = 6;

struct TwipRect {
    int left;
    int top;
    int width;
    int height;
};

struct TwipLine {
    int x1;
    int y1;
    int x2;
    int y2;
};

// The four lines of the highlight frame: Line1 to Line4.
struct HighlightFrame {
    TwipLine top;
    TwipLine left;
    TwipLine right;
    TwipLine bottom;
};

// The label-button's place in the window's layout, in twips; none outside 0 to 5.
std::optional<TwipRect> ButtonRect(int index);
// The frame around the label-button; none outside 0 to 5, so the frame stays where it is.
std::optional<HighlightFrame> HighlightButton(int index);

// The highlighted index after Left and after Right, as a ring.
int MoveHighlightLeft(int selectedButton);
int MoveHighlightRight(int selectedButton);

// The button Enter runs; none for CLEAR, which needs the mouse.
std::optional<LabelButton> ButtonToActivate(int selectedButton);

enum class NavigationAction {
    None,
    MoveHighlightLeft,
    MoveHighlightRight,
    SelectPreviousMovie,
    SelectNextMovie,
    ActivateSelectedButton,
    PagePaneUp,
    PagePaneDown,
    FirstMovie,
    LastMovie,
};

// The action of a virtual-key code (Left 37, Up 38, ...); modifier keys play no part.
NavigationAction NavigationActionForKey(int keyCode);

// 0-based list indexes; kNoIndex before any movie has been shown.
inline constexpr int kNoIndex = -1;

// The index Down and Up go to from `current`, wrapping at both ends. From no index or from an
// index beyond the list (after the library shrank), Down goes to the first movie and Up to the
// last. kNoIndex when the list is empty.
int NextIndex(int current, int count);
int PreviousIndex(int current, int count);

}  // namespace flickshelf
