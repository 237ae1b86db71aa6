#include "ui/ButtonRing.h"

#include <array>

namespace flickshelf {
namespace {

// The label-buttons' places in the window's layout, by index; the layout pass never moves them.
constexpr std::array<TwipRect, kButtonCount> kButtonRects = {{
    {1680, 240, 1695, 375},  // RANDOM
    {3480, 240, 1215, 375},  // PLOT
    {4800, 240, 1215, 375},  // CAST
    {6120, 240, 1695, 375},  // REVIEWS
    {7920, 240, 1695, 375},  // PLAY
    {120, 240, 1455, 375},   // CLEAR
}};

// The top line sits this far above the label; the other three lie on its edges.
constexpr int kTopLineLift = 20;

constexpr int kLastButton = kButtonCount - 1;

struct KeyBinding {
    int keyCode;
    NavigationAction action;
};

// The platform's virtual-key codes of the navigation keys, in the order they are tested.
constexpr std::array<KeyBinding, 9> kKeyTable = {{
    {37, NavigationAction::MoveHighlightLeft},       // Left
    {39, NavigationAction::MoveHighlightRight},      // Right
    {38, NavigationAction::SelectPreviousMovie},     // Up
    {40, NavigationAction::SelectNextMovie},         // Down
    {13, NavigationAction::ActivateSelectedButton},  // Enter
    {33, NavigationAction::PagePaneUp},              // Page Up
    {34, NavigationAction::PagePaneDown},            // Page Down
    {36, NavigationAction::FirstMovie},              // Home
    {35, NavigationAction::LastMovie},               // End
}};

bool IsButtonIndex(int index) {
    return index >= 0 && index < kButtonCount;
}

}  // namespace

std::optional<TwipRect> ButtonRect(int index) {
    if (!IsButtonIndex(index)) {
        return std::nullopt;
    }
    return kButtonRects.at(static_cast<size_t>(index));
}

std::optional<HighlightFrame> HighlightButton(int index) {
    const std::optional<TwipRect> rect = ButtonRect(index);
    if (!rect) {
        return std::nullopt;
    }
    const int left = rect->left;
    const int top = rect->top;
    const int right = rect->left + rect->width;
    const int bottom = rect->top + rect->height;
    return HighlightFrame{
        {left, top - kTopLineLift, right, top - kTopLineLift},
        {left, top, left, bottom},
        {right, top, right, bottom},
        {left, bottom, right, bottom},
    };
}

int MoveHighlightLeft(int selectedButton) {
    return selectedButton < 1 ? kLastButton : selectedButton - 1;
}

int MoveHighlightRight(int selectedButton) {
    return selectedButton > kLastButton - 1 ? 0 : selectedButton + 1;
}

std::optional<LabelButton> ButtonToActivate(int selectedButton) {
    if (!IsButtonIndex(selectedButton)) {
        return std::nullopt;
    }
    const auto button = static_cast<LabelButton>(selectedButton);
    if (button == LabelButton::Clear) {
        return std::nullopt;
    }
    return button;
}

NavigationAction NavigationActionForKey(int keyCode) {
    for (const KeyBinding& binding : kKeyTable) {
        if (binding.keyCode == keyCode) {
            return binding.action;
        }
    }
    return NavigationAction::None;
}

int NextIndex(int current, int count) {
    if (count <= 0) {
        return kNoIndex;
    }
    const int next = current + 1;
    return next < 1 || next >= count ? 0 : next;
}

int PreviousIndex(int current, int count) {
    if (count <= 0) {
        return kNoIndex;
    }
    return current < 1 || current >= count ? count - 1 : current - 1;
}

}  // namespace flickshelf
