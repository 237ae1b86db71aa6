/*
 * Turns the stored font name and size text into settings that can be used at once, and repairs the
 * store where they cannot. A size passes through three stages: the text is matched as a plain
 * decimal, rounded to a whole number, then checked against the limits. Loading uses the same path
 * for the stored text and for the default.
 */
#include "ui/TextSettings.h"

#include "store/GlobalSettings.h"
#include "ui/FontRequest.h"

#include <QRegularExpression>

#include <cmath>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

}  // namespace

int RoundHalfEven(double value) {
    const double lower = std::floor(value);
    const double fraction = value - lower;
    double rounded = lower;
    // Taking the floor first makes this work below zero too: -2.5 has floor -3 and fraction 0.5,
    // and as -3 is odd the result is -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0)) {
        rounded = lower + 1.0;
    }
    return static_cast<int>(rounded);
}

std::optional<double> ParseDecimalNumber(const QString& text) {
    static const QRegularExpression kNumber(
        u"^[ \\t]*([+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+))[ \\t]*$"_s);
    const QRegularExpressionMatch match = kNumber.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> ParseFontSize(const QString& answer) {
    const std::optional<double> value = ParseDecimalNumber(answer);
    // The bounds before rounding keep the conversion to int in range.
    if (!value || *value < kMinimumFontSize - 1 || *value > kMaximumFontSize + 1) {
        return std::nullopt;
    }
    const int size = RoundHalfEven(*value);
    // Rounding can move a value across a limit, hence the second check: 0.5 passes the first one
    // but becomes 0 and is refused, while 96.5 becomes 96 and is accepted.
    if (size < kMinimumFontSize || size > kMaximumFontSize) {
        return std::nullopt;
    }
    return size;
}

QString FontNameCaption(const QString& fontName) {
    return u"Font: '"_s + fontName + u'\'';
}

QString FontSizeCaption(const QString& fontSizeText) {
    return u"Font Size: "_s + fontSizeText;
}

TextSettings LoadTextSettings(SettingsStore& store) {
    TextSettings settings;
    settings.fontName = store.ReadSetting(kFontSetting);
    if (settings.fontName.isEmpty()) {
        settings.fontName = kArialFamily;
        store.WriteSetting(kFontSetting, settings.fontName);
    }
    settings.fontSizeText = store.ReadSetting(kFontSizeSetting);
    std::optional<int> size = ParseFontSize(settings.fontSizeText);
    if (!size) {
        settings.fontSizeText = kDefaultFontSize;
        store.WriteSetting(kFontSizeSetting, settings.fontSizeText);
        size = ParseFontSize(settings.fontSizeText);
    }
    // Read without another check, so kDefaultFontSize must itself parse to a size within the
    // limits.
    settings.fontSize = *size;
    return settings;
}

}  // namespace flickshelf
