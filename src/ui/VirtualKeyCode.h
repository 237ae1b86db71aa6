#pragma once

namespace flickshelf {

// Key codes as the key handlers know them: the host system's virtual-key codes (Left 37, Up 38,
// Right 39, Down 40, Enter 13, Page Up 33, Page Down 34, Home 36, End 35, letters and digits as
// their upper-case character). A key code of 0 means "consumed".
inline constexpr int kKeyConsumed = 0;
// Keys without a code of their own; no handler acts on it.
inline constexpr int kUnmappedKeyCode = 255;

// The code of a Qt::Key. Punctuation keys have no code of their own: Qt numbers them by their
// character, which would collide with the navigation codes (Qt::Key_ParenLeft is 40, Down's code).
int VirtualKeyCodeOf(int qtKey);

}  // namespace flickshelf
