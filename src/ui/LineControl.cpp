/*
 * Draws a straight line as a widget of its own, whose geometry is the line's bounds in the parent.
 */
#include "ui/LineControl.h"

#include <QPainter>

namespace flickshelf {

QRect LineBounds(QPoint from, QPoint to, int penWidth) {
    const int before = penWidth / 2;
    const int after = penWidth - before - 1;
    // With width 2, before is 1 and after is 0: a line from (10,5) to (20,5) covers x 9 to 20 and
    // y 4 to 5.
    return QRect(from, to).normalized().adjusted(-before, -before, after, after);
}

LineControl::LineControl(const QString& objectName, const QColor& colour, int penWidth,
                         QWidget* parent)
    : QWidget(parent), colour_(colour), penWidth_(penWidth) {
    setObjectName(objectName);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void LineControl::SetEndpoints(QPoint from, QPoint to) {
    from_ = from;
    to_ = to;
    setGeometry(LineBounds(from, to, penWidth_));
    raise();
    show();
    update();
}

void LineControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The end points are in the parent's pixels, while the painter works in this widget's.
    const QPoint offset = geometry().topLeft();
    if (from_.x() == to_.x() || from_.y() == to_.y()) {
        painter.fillRect(rect(), colour_);  // the frame's lines: exactly their bounds
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour_, penWidth_, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(from_ - offset, to_ - offset);
}

}  // namespace flickshelf
