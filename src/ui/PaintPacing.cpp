#include "ui/PaintPacing.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace flickshelf {

PaintPacing::PaintPacing(QWidget& window, MonotonicClock clock)
    : window_(window), clock_(clock ? std::move(clock) : SteadyMilliseconds()) {
    waiting_.setSingleShot(true);
    waiting_.setTimerType(Qt::PreciseTimer);
    connect(&waiting_, &QTimer::timeout, this, &PaintPacing::PostPaint);
    window_.installEventFilter(this);
}

void PaintPacing::SetPacing(bool pacing) {
    pacing_ = pacing;
    painted_ = false;
    if (!pacing && waiting_.isActive()) {
        waiting_.stop();
        PostPaint();
    }
}

// The window's paints start from one update request, which the window is sent again when it
// has painted; one held back leaves the dirty parts for the request posted when the interval ends.
bool PaintPacing::eventFilter(QObject* watched, QEvent* event) {
    if (!pacing_ || watched != &window_ || event->type() != QEvent::UpdateRequest) {
        return false;
    }
    const qint64 now = clock_();
    const qint64 sinceLast = now - lastPaint_;
    if (painted_ && sinceLast < kPaintInterval.count()) {
        if (!waiting_.isActive()) {
            waiting_.start(static_cast<int>(kPaintInterval.count() - sinceLast));
        }
        return true;
    }
    waiting_.stop();
    painted_ = true;
    lastPaint_ = now;
    return false;
}

void PaintPacing::PostPaint() {
    QCoreApplication::postEvent(&window_, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

}  // namespace flickshelf
