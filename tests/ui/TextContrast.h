#pragma once

// Contrast of drawn text as WCAG 2 measures it, for the tests of the window's colours.
#include <QImage>
#include <QRect>
#include <QRgb>

#include <algorithm>
#include <cmath>
#include <map>

namespace flickshelf::test {

inline constexpr double kReadableContrast = 4.5;

inline double Luminance(QRgb rgb) {
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

inline double ContrastRatio(QRgb a, QRgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How often each colour is drawn inside `area`.
inline std::map<QRgb, int> ColourCounts(const QImage& drawn, const QRect& area) {
    const QImage image = drawn.convertToFormat(QImage::Format_RGB32);
    const QRect inside = area.intersected(image.rect());
    std::map<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    return counts;
}

// The commonest colour inside `area`: its background.
inline QRgb BackgroundColour(const std::map<QRgb, int>& counts) {
    QRgb background = counts.empty() ? 0 : counts.begin()->first;
    int most = 0;
    for (const auto& [colour, count] : counts) {
        if (count > most) {
            most = count;
            background = colour;
        }
    }
    return background;
}

inline QRgb BackgroundColour(const QImage& drawn, const QRect& area) {
    return BackgroundColour(ColourCounts(drawn, area));
}

// The contrast of the text inside `area`: the commonest colour is the background, the pixel
// farthest from it is the core of a letter.
inline double TextContrast(const QImage& drawn, const QRect& area) {
    const std::map<QRgb, int> counts = ColourCounts(drawn, area);
    if (counts.empty()) {
        return 0;
    }
    const QRgb background = BackgroundColour(counts);
    double best = 1;
    for (const auto& entry : counts) {
        best = std::max(best, ContrastRatio(entry.first, background));
    }
    return best;
}

}  // namespace flickshelf::test
