#pragma once

#include <QColor>
#include <QRgb>

namespace flickshelf {

// Colours of the window's vocabulary are RGB values with red in the lowest byte (&H00BBGGRR).
QColor ColorFromBgr(int bgr);
int BgrFromRgb(QRgb rgb);
int BgrFromColor(const QColor& color);

// The colour whose every component is 255 minus the given one's: &HFFFFFF - bgr.
int ContrastingBgr(int bgr);

}  // namespace flickshelf
