#pragma once

#include <QColor>
#include <QPalette>

namespace flickshelf {

// A complete light palette around the window's fixed grey: white fields with black text, black
// text on the grey, a navy selection. The window's fixed text colours come with these
// backgrounds, so it looks the same under a light or a dark desktop palette.
QPalette FixedWindowPalette(const QColor& window);

}  // namespace flickshelf
