#pragma once

#include <QColor>
#include <QWidget>

namespace flickshelf {

// The smallest rect that holds a line between two points drawn with a pen of that width.
QRect LineBounds(QPoint from, QPoint to, int penWidth);

// A line drawn between two end points, as the highlight frame's Line1 to Line4 are. It lets
// mouse clicks through to the labels below it and stays hidden until it is placed.
class LineControl : public QWidget {
    Q_OBJECT

public:
    LineControl(const QString& objectName, const QColor& colour, int penWidth, QWidget* parent);

    // End points in pixels of the parent.
    void SetEndpoints(QPoint from, QPoint to);
    QPoint From() const { return from_; }
    QPoint To() const { return to_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
    int penWidth_;
    QPoint from_;
    QPoint to_;
};

}  // namespace flickshelf
