#include "ui/PaintNow.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWidget>
#include <QWindow>

namespace flickshelf {

void PaintNow(QWidget& window) {
    if (!window.isVisible()) {
        return;
    }
    const QDeadlineTimer deadline(kShowWaitMs);
    for (;;) {
        const QWindow* handle = window.windowHandle();
        if ((handle != nullptr && handle->isExposed()) || deadline.hasExpired()) {
            break;
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                            QEventLoop::ExcludeSocketNotifiers |
                                            QEventLoop::WaitForMoreEvents,
                                        static_cast<int>(deadline.remainingTime()));
    }
    window.repaint();
}

}  // namespace flickshelf
