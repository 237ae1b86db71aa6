#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace flickshelf {

// The font families the program asks for by name: Arial for the labels, the buttons, the list and
// the pane (and as the text settings' default), Courier New for the cast.
inline const QString kArialFamily = QStringLiteral("Arial");
inline const QString kCourierNewFamily = QStringLiteral("Courier New");

// Fonts are requested by name with a style hint, so a system without the named font falls back
// to a metric-compatible one ("Arial": sans-serif) or a fixed-pitch one ("Courier New").
QFont::StyleHint StyleHintFor(const QString& family);

// A font of that family and size with its style hint.
QFont RequestFont(const QString& family, qreal pointSize, bool bold);

}  // namespace flickshelf
