/*
 * Frees queued containers in order, one slice per timer turn, with the timer running only while
 * something waits.
 */
#include "platform/PiecewiseDisposal.h"

#include <limits>

namespace flickshelf {

PiecewiseDisposal::PiecewiseDisposal() {
    // A zero timer runs once the pending window events have run.
    turn_.setInterval(0);
    connect(&turn_, &QTimer::timeout, this, &PiecewiseDisposal::FreeSlice);
}

PiecewiseDisposal::~PiecewiseDisposal() {
    for (const auto& freeSome : pending_) {
        // The largest budget lets one call empty the container.
        freeSome(std::numeric_limits<int>::max());
    }
}

void PiecewiseDisposal::Add(std::function<bool(int)> freeSome) {
    pending_.push_back(std::move(freeSome));
    turn_.start();
}

void PiecewiseDisposal::FreeSlice() {
    // An unfinished container stays in front and goes on next turn.
    if (!pending_.empty() && pending_.front()(kDisposalSlice)) {
        pending_.pop_front();
    }
    if (pending_.empty()) {
        turn_.stop();
    }
}

}  // namespace flickshelf
