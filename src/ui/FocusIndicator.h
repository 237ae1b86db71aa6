#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace flickshelf {

// A thin frame just outside whichever of the watched controls has the keyboard focus, so that
// the focus shows whatever the style draws. It covers only that band and lets the mouse through.
class FocusIndicator : public QWidget {
    Q_OBJECT

public:
    FocusIndicator(const QList<QWidget*>& watched, const QColor& colour, QWidget* parent);

    static constexpr int kWidth = 2;  // pixels

    // The control the frame is around, or none.
    QWidget* Target() const { return target_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Follow(QWidget* focused);
    void Place();

    QList<QWidget*> watched_;
    QColor colour_;
    QPointer<QWidget> target_;
};

}  // namespace flickshelf
