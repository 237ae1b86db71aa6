/*
 * Builds the sheet text for a control's fixed colours and decides when the control wears it.
 * SetSheet stores the text, and Apply compares what the control should have with what it has, both
 * then and on each later style change.
 */
#include "ui/FixedColourSheet.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace flickshelf {

using namespace Qt::StringLiterals;

QString FixedColourSheet(const QString& selector, const QColor& background, const QColor& text,
                         const QColor& selection) {
    // With black behind white and the selector QLabel, the result is "QLabel { background-color:
    // #000000; color: #ffffff; }".
    QString rules = u"background-color: %1; color: %2;"_s.arg(background.name(), text.name());
    if (selection.isValid()) {
        rules +=
            u" selection-background-color: %1; selection-color: #ffffff;"_s.arg(selection.name());
    }
    return selector + u" { "_s + rules + u" }"_s;
}

FixedColours::FixedColours(QWidget& control) : QObject(&control), control_(control) {
    control_.installEventFilter(this);
}

void FixedColours::SetSheet(const QString& sheet) {
    sheet_ = sheet;
    Apply();
}

void FixedColours::Apply() {
    const QString wanted = qApp->styleSheet().isEmpty() ? QString() : sheet_;
    // Setting a sheet itself raises StyleChange, which comes back here through the filter; the
    // comparison ends that loop.
    if (control_.styleSheet() != wanted) {
        control_.setStyleSheet(wanted);
    }
}

bool FixedColours::eventFilter(QObject* watched, QEvent* event) {
    // The application's style sheet came or went.
    if (watched == &control_ && event->type() == QEvent::StyleChange) {
        Apply();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace flickshelf
