#pragma once

#include <QElapsedTimer>

#include <functional>
#include <memory>

namespace flickshelf {

// Milliseconds on a clock that never goes back; tests pass one they move by hand, so what waits
// for time does not depend on the machine being fast.
using MonotonicClock = std::function<qint64()>;

// The steady clock, counted from the call.
inline MonotonicClock SteadyMilliseconds() {
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return timer->elapsed(); };
}

}  // namespace flickshelf
