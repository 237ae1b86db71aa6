/*
 * Converts between twips and pixels by way of the dots per inch, rounding to whole units last.
 */
#include "ui/Twips.h"

#include <QPaintDevice>

#include <cmath>

namespace flickshelf {

qreal TwipsToPixelsF(int twips, qreal dotsPerInch) {
    return twips * dotsPerInch / kTwipsPerInch;
}

int TwipsToPixels(int twips, qreal dotsPerInch) {
    return static_cast<int>(std::lround(TwipsToPixelsF(twips, dotsPerInch)));
}

int PixelsToTwips(int pixels, qreal dotsPerInch) {
    if (dotsPerInch <= 0) {
        return 0;
    }
    return static_cast<int>(std::lround(pixels * kTwipsPerInch / dotsPerInch));
}

ScreenScale ScreenScale::Of(const QPaintDevice& device) {
    return ScreenScale(device.logicalDpiX(), device.logicalDpiY());
}

QRect ScreenScale::ToPixels(const TwipsRect& rect) const {
    const int left = XToPixels(rect.left);
    const int top = YToPixels(rect.top);
    // The size is the difference of the rounded edges: at 96 dpi, left 8 and width 8 give edges 1
    // and 1, so a width of 0.
    return QRect(left, top, XToPixels(rect.Right()) - left, YToPixels(rect.Bottom()) - top);
}

}  // namespace flickshelf
