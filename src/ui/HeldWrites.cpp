#include "ui/HeldWrites.h"

#include <QMetaObject>

#include <utility>

namespace flickshelf {

void HeldWrites::SetHolding(bool holding) {
    holding_ = holding;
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
    if (!std::exchange(applyPosted_, true)) {
        // Runs in the next event pass, before the window paints what changed.
        QMetaObject::invokeMethod(
            &context_,
            [this] {
                applyPosted_ = false;
                Apply();
            },
            Qt::QueuedConnection);
    }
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
    applying_ = true;
    // A write may read what it writes into, which applies again: taken out first.
    const std::vector<std::function<void()>> writes = std::exchange(waiting_, {});
    for (const std::function<void()>& write : writes) {
        write();
    }
    applying_ = false;
}

}  // namespace flickshelf
