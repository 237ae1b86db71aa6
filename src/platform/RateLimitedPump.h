#pragma once

#include "platform/EventPump.h"
#include "platform/MonotonicClock.h"

#include <chrono>

namespace flickshelf {

// How long long work may go on before window events run again. Far below the 200 ms after which a
// window feels stuck, and long enough that a loop calling the pump on every turn spends its time
// on its own work rather than on looking for events.
inline constexpr std::chrono::milliseconds kEventTurnInterval{10};

// A pump that runs `letEventsRun` only when `interval` has passed since its last turn ended (or
// since it was made), and otherwise returns after reading the clock (the steady one when empty).
// Copies share one clock.
EventPump RateLimitedPump(EventPump letEventsRun,
                          std::chrono::milliseconds interval = kEventTurnInterval,
                          MonotonicClock clock = {});

// The program's own pump: pending window events run, at most once per kEventTurnInterval. The
// window's work and the benchmarks that time it both use this one.
EventPump WindowEventPump(MonotonicClock clock = {});

}  // namespace flickshelf
