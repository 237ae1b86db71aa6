#include "platform/RateLimitedPump.h"

#include <QCoreApplication>

#include <memory>

namespace flickshelf {

EventPump RateLimitedPump(EventPump letEventsRun, std::chrono::milliseconds interval,
                          MonotonicClock clock) {
    if (!clock) {
        clock = SteadyMilliseconds();
    }
    auto lastTurnEnded = std::make_shared<qint64>(clock());
    return [letEventsRun = std::move(letEventsRun), interval, clock = std::move(clock),
            lastTurnEnded] {
        if (clock() - *lastTurnEnded < interval.count()) {
            return;
        }
        Pump(letEventsRun);
        // Counted from the end of the turn, so a slow turn is not followed by another at once.
        *lastTurnEnded = clock();
    };
}

EventPump WindowEventPump(MonotonicClock clock) {
    return RateLimitedPump([] { QCoreApplication::processEvents(); }, kEventTurnInterval,
                           std::move(clock));
}

}  // namespace flickshelf
