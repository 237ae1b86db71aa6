#pragma once

#include "platform/MonotonicClock.h"

#include <functional>

class QWidget;

namespace flickshelf {

// How long a window just shown is waited for to appear on the screen before it is painted;
// the window system usually shows it within a few milliseconds.
inline constexpr int kShowWaitMs = 150;

// Paints a shown window at once, so that what it holds is on the screen before long work that
// lets no events run. Until the window system has put the window on the screen (at most
// kShowWaitMs), only the window system's own events run, no user input and no sockets.
void PaintNow(QWidget& window);

// The wait of PaintNow: until `isShown` holds or kShowWaitMs have passed on `clock`, calls
// `letEventsRun` with the time left in milliseconds, which it may wait for events.
void WaitUntilShown(const std::function<bool()>& isShown,
                    const std::function<void(int remainingMs)>& letEventsRun,
                    const MonotonicClock& clock);

}  // namespace flickshelf
