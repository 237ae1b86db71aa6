#include "ui/HeldWrites.h"

#include "ui/PaintPacing.h"

#include <QMetaObject>

#include <utility>

namespace flickshelf {

HeldWrites::HeldWrites(MonotonicClock clock)
    : clock_(clock ? std::move(clock) : SteadyMilliseconds()) {
    applyTimer_.setSingleShot(true);
    applyTimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&applyTimer_, &QTimer::timeout, [this] { Apply(); });
}

void HeldWrites::SetHolding(bool holding) {
    holding_ = holding;
    appliedInHold_ = false;
    if (!holding) {
        Apply();
    }
}

void HeldWrites::Run(std::function<void()> write) {
    if (!holding_ || applying_) {
        write();
        return;
    }
    waiting_.push_back(std::move(write));
    if (applyPosted_ || applyTimer_.isActive()) {
        return;
    }
    const qint64 left = appliedInHold_ ? kPaintInterval.count() - (clock_() - lastApplied_) : 0;
    if (left > 0) {
        // Not before the window paints again.
        applyTimer_.start(static_cast<int>(left));
        return;
    }
    // Runs in the next event pass, before the window paints what changed.
    applyPosted_ = true;
    QMetaObject::invokeMethod(
        &context_,
        [this] {
            applyPosted_ = false;
            Apply();
        },
        Qt::QueuedConnection);
}

void HeldWrites::Replace(std::function<void()> write) {
    if (holding_ && !applying_) {
        waiting_.clear();
    }
    Run(std::move(write));
}

void HeldWrites::Apply() {
    if (applying_ || waiting_.empty()) {
        return;
    }
    applyTimer_.stop();
    applying_ = true;
    // A write may read what it writes into, which applies again: taken out first.
    const std::vector<std::function<void()>> writes = std::exchange(waiting_, {});
    for (const std::function<void()>& write : writes) {
        write();
    }
    applying_ = false;
    if (holding_) {
        appliedInHold_ = true;
        lastApplied_ = clock_();
    }
}

}  // namespace flickshelf
