#pragma once

#include "platform/MonotonicClock.h"

#include <QObject>
#include <QTimer>

#include <chrono>

class QWidget;

namespace flickshelf {

// Shortest time between two paints of the window while its contents change faster than a screen
// shows them: one frame of a 60 Hz screen.
inline constexpr std::chrono::milliseconds kPaintInterval{16};

// Paints a window at most once per kPaintInterval while pacing: a paint asked for sooner waits
// for the rest of the interval, and then one paint shows everything that changed meanwhile.
// Not pacing, the window paints as usual; ending the pace paints what waits at the next events.
class PaintPacing : public QObject {
public:
    explicit PaintPacing(QWidget& window, MonotonicClock clock = {});

    void SetPacing(bool pacing);
    bool IsPacing() const { return pacing_; }
    // True while a paint waits for its interval to pass.
    bool IsPaintWaiting() const { return waiting_.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PostPaint();

    QWidget& window_;
    MonotonicClock clock_;
    bool pacing_ = false;
    qint64 lastPaint_ = 0;
    bool painted_ = false;  // lastPaint_ holds a paint of this pace
    QTimer waiting_;
};

}  // namespace flickshelf
