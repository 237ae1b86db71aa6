#pragma once

#include <functional>

namespace flickshelf {

// Lets pending window events run once. Long loops call it on every turn so the window stays
// responsive; pure code takes it as a parameter, so tests pass a counter or nothing.
using EventPump = std::function<void()>;

// Runs the pump when one is given.
inline void Pump(const EventPump& pump) {
    if (pump) {
        pump();
    }
}

}  // namespace flickshelf
