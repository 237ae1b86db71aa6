#include "ui/FixedColourSheet.h"

#include <QWidget>

namespace flickshelf {

using namespace Qt::StringLiterals;

QString FixedColourSheet(const QString& selector, const QColor& background, const QColor& text,
                         const QColor& selection) {
    QString rules = u"background-color: %1; color: %2;"_s.arg(background.name(), text.name());
    if (selection.isValid()) {
        rules +=
            u" selection-background-color: %1; selection-color: #ffffff;"_s.arg(selection.name());
    }
    return selector + u" { "_s + rules + u" }"_s;
}

void ApplyFixedColours(QWidget& widget, const QString& sheet) {
    if (widget.styleSheet() != sheet) {
        widget.setStyleSheet(sheet);
    }
}

}  // namespace flickshelf
