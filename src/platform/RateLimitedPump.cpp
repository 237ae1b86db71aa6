#include "platform/RateLimitedPump.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>

namespace flickshelf {

EventPump RateLimitedPump(EventPump letEventsRun, std::chrono::milliseconds interval) {
    auto sinceLastTurn = std::make_shared<QElapsedTimer>();
    sinceLastTurn->start();
    return [letEventsRun = std::move(letEventsRun), interval, sinceLastTurn] {
        if (sinceLastTurn->elapsed() < interval.count()) {
            return;
        }
        Pump(letEventsRun);
        // Counted from the end of the turn, so a slow turn is not followed by another at once.
        sinceLastTurn->start();
    };
}

EventPump WindowEventPump() {
    return RateLimitedPump([] { QCoreApplication::processEvents(); });
}

}  // namespace flickshelf
