#pragma once

#include <QPoint>
#include <QRect>
#include <QtGlobal>

class QPaintDevice;

namespace flickshelf {

// Window geometry is kept in twips, 1/1440 of a logical inch of the screen.
inline constexpr int kTwipsPerInch = 1440;

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
    bool operator==(const TwipsRect&) const = default;
};

struct TwipsSize {
    int width = 0;
    int height = 0;

    bool operator==(const TwipsSize&) const = default;
};

// Conversions at a logical resolution given in dots per inch.
qreal TwipsToPixelsF(int twips, qreal dotsPerInch);
int TwipsToPixels(int twips, qreal dotsPerInch);   // to the nearest pixel
int PixelsToTwips(int pixels, qreal dotsPerInch);  // to the nearest twip

// The logical resolution of a screen in both directions, converting twips to pixels and back.
class ScreenScale {
public:
    ScreenScale(qreal dotsPerInchX, qreal dotsPerInchY)
        : dpiX_(dotsPerInchX), dpiY_(dotsPerInchY) {}
    static ScreenScale Of(const QPaintDevice& device);

    int XToPixels(int twips) const { return TwipsToPixels(twips, dpiX_); }
    int YToPixels(int twips) const { return TwipsToPixels(twips, dpiY_); }
    qreal XToPixelsF(int twips) const { return TwipsToPixelsF(twips, dpiX_); }
    int XToTwips(int pixels) const { return PixelsToTwips(pixels, dpiX_); }
    int YToTwips(int pixels) const { return PixelsToTwips(pixels, dpiY_); }

    QPoint ToPixels(int xTwips, int yTwips) const { return {XToPixels(xTwips), YToPixels(yTwips)}; }
    // Both edges are converted, so rects that share an edge in twips share it in pixels.
    QRect ToPixels(const TwipsRect& rect) const;
    TwipsSize ToTwips(QSize pixels) const {
        return {XToTwips(pixels.width()), YToTwips(pixels.height())};
    }
    QSize ToPixels(TwipsSize size) const { return {XToPixels(size.width), YToPixels(size.height)}; }

private:
    qreal dpiX_;
    qreal dpiY_;
};

}  // namespace flickshelf
