#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace flickshelf {

// The style sheet that fixes a control's background together with the text colour it fixes, so
// that a user's style sheet cannot replace one and keep the other (black text on black). A
// control with its own style sheet keeps it over any inherited one. With a valid `selection`,
// selected items keep it with white text.
QString FixedColourSheet(const QString& selector, const QColor& background, const QColor& text,
                         const QColor& selection = QColor());

// Sets the sheet on `widget` when it differs from the one it has.
void ApplyFixedColours(QWidget& widget, const QString& sheet);

}  // namespace flickshelf
