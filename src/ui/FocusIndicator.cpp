/*
 * Follows the application's focus changes and moves a masked overlay to the watched control
 * concerned. Follow picks the target, Place fits or hides the frame, and the event filter calls
 * Place again when the target moves, resizes, shows or hides.
 */
#include "ui/FocusIndicator.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace flickshelf {

FocusIndicator::FocusIndicator(const QList<QWidget*>& watched, const QColor& colour,
                               QWidget* parent)
    : QWidget(parent), watched_(watched), colour_(colour) {
    setObjectName(QStringLiteral("focusIndicator"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    for (QWidget* widget : watched_) {
        widget->installEventFilter(this);
    }
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { Follow(now); });
}

void FocusIndicator::Follow(QWidget* focused) {
    QWidget* found = nullptr;
    for (QWidget* widget : watched_) {
        // Focus in a descendant counts too, such as the viewport of a scroll area. If watched
        // controls are nested, the last match in the list wins.
        if (focused != nullptr && (focused == widget || widget->isAncestorOf(focused))) {
            found = widget;
        }
    }
    target_ = found;
    Place();
}

void FocusIndicator::Place() {
    if (target_ == nullptr || !target_->isVisible()) {
        hide();
        return;
    }
    // geometry() is relative to the target's parent, so this widget needs the same parent or one
    // with the same origin. A target at 10,10 sized 100 by 20 gets a frame at 8,8 sized 104 by 24.
    setGeometry(target_->geometry().adjusted(-kWidth, -kWidth, kWidth, kWidth));
    // Only the band around the control belongs to the frame: the control stays uncovered.
    setMask(QRegion(rect()).subtracted(QRegion(rect().adjusted(kWidth, kWidth, -kWidth, -kWidth))));
    show();
    raise();
    update();
}

bool FocusIndicator::eventFilter(QObject* watched, QEvent* event) {
    if (watched == target_) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                Place();
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusIndicator::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), colour_);  // the mask keeps it to the band
}

}  // namespace flickshelf
