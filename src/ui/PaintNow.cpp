/*
 * Gets a shown window's contents onto the screen without returning to the event loop: PaintNow
 * waits through WaitUntilShown for the window to be exposed, then repaints it even if the time ran
 * out.
 */
#include "ui/PaintNow.h"

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

namespace flickshelf {

void WaitUntilShown(const std::function<bool()>& isShown,
                    const std::function<void(int remainingMs)>& letEventsRun,
                    const MonotonicClock& clock) {
    const qint64 deadline = clock() + kShowWaitMs;
    // With a deadline of 1150, a reading of 1040 passes on 110; at 1150 the loop ends, so the time
    // left is always positive.
    for (qint64 now = clock(); !isShown() && now < deadline; now = clock()) {
        letEventsRun(static_cast<int>(deadline - now));
    }
}

void PaintNow(QWidget& window) {
    if (!window.isVisible()) {
        return;
    }
    WaitUntilShown(
        [&window] {
            const QWindow* handle = window.windowHandle();
            return handle != nullptr && handle->isExposed();
        },
        [](int remainingMs) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                                QEventLoop::ExcludeSocketNotifiers |
                                                QEventLoop::WaitForMoreEvents,
                                            remainingMs);
        },
        SteadyMilliseconds());
    window.repaint();
}

}  // namespace flickshelf
