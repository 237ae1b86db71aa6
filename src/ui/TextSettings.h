#pragma once

#include "store/GlobalSettings.h"
#include "store/SettingsStore.h"

#include <QString>

#include <optional>

namespace flickshelf {

// Font sizes the text settings accept, in points; others are refused like a text that is not a
// number (a size of 0 or below has no font, one above this does not fit the window).
inline constexpr int kMinimumFontSize = 1;
inline constexpr int kMaximumFontSize = 96;

// The nearest whole number; an exact half goes to the even neighbour (12.5 -> 12, 13.5 -> 14).
int RoundHalfEven(double value);

// A decimal number: blanks around, an optional sign, digits with an optional fraction ("12",
// "-3", "12.5", ".5", "7."); no exponent, no thousands separator, "." as the decimal point.
std::optional<double> ParseDecimalNumber(const QString& text);

// The font size an answer stands for, rounded half to even, or nothing when the answer is not a
// number or its size lies outside kMinimumFontSize..kMaximumFontSize.
std::optional<int> ParseFontSize(const QString& answer);

QString FontNameCaption(const QString& fontName);      // Font: '<name>'
QString FontSizeCaption(const QString& fontSizeText);  // Font Size: <text as typed>

// The text settings as the window holds them for the run.
struct TextSettings {
    QString fontName;
    QString fontSizeText;  // as stored, shown on the menu
    int fontSize = kDefaultFontPoints;
};

// Reads "font" and "fontsize"; an empty name becomes "Arial" and a size that is empty, not a
// number or out of range becomes kDefaultFontSize, each written back at once.
TextSettings LoadTextSettings(SettingsStore& store);

}  // namespace flickshelf
