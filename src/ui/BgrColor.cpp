/*
 * Converts between QColor and integers laid out as 0xBBGGRR, so 0x0000FF is red; alpha is dropped.
 */
#include "ui/BgrColor.h"

namespace flickshelf {

QColor ColorFromBgr(int bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int BgrFromRgb(QRgb rgb) {
    return qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16);
}

int BgrFromColor(const QColor& color) {
    return BgrFromRgb(color.rgb());
}

int ContrastingBgr(int bgr) {
    // Inverts each byte without borrowing: 0x102030 gives 0xEFDFCF.
    return 0xFFFFFF - (bgr & 0xFFFFFF);
}

}  // namespace flickshelf
