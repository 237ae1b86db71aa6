// The rate-limited event pump on a clock the test moves: a turn only once the interval has
// passed since the last turn ended, and the program's pump letting posted events run only then.
#include "platform/RateLimitedPump.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>

namespace flickshelf {
namespace {

TEST(RateLimitedPumpTest, TurnsOnlyOnceTheIntervalHasPassedSinceTheLastTurnEnded) {
    qint64 now = 1000;
    int turns = 0;
    qint64 turnLength = 0;  // how far a turn moves the clock
    const EventPump pump = RateLimitedPump(
        [&] {
            ++turns;
            now += turnLength;
        },
        std::chrono::milliseconds(10), [&now] { return now; });

    const struct Step {
        qint64 at;
        int turnsAfter;
    } steps[] = {
        {1000, 0},  // just made: the interval counts from here
        {1009, 0},  // one short of it
        {1010, 1},  // exactly the interval
        {1011, 1},  // the last turn ended at 1010
        {1019, 1}, {1020, 2},
    };
    for (const Step& step : steps) {
        now = step.at;
        pump();
        EXPECT_EQ(turns, step.turnsAfter) << "at " << step.at;
    }

    // A slow turn: the next one waits the whole interval after it ended, not after it began.
    turnLength = 50;
    now = 1030;
    pump();
    EXPECT_EQ(turns, 3);
    EXPECT_EQ(now, 1080);
    now = 1089;
    pump();
    EXPECT_EQ(turns, 3);
    now = 1090;
    pump();
    EXPECT_EQ(turns, 4);
}

TEST(RateLimitedPumpTest, CopiesShareOneClock) {
    qint64 now = 0;
    int turns = 0;
    const EventPump pump = RateLimitedPump([&turns] { ++turns; }, std::chrono::milliseconds(10),
                                           [&now] { return now; });
    const EventPump copy = pump;
    now = 10;
    pump();
    copy();  // the turn of the original counts for the copy too
    EXPECT_EQ(turns, 1);
}

TEST(RateLimitedPumpTest, WindowPumpLetsPostedEventsRunOncePerTurnInterval) {
    qint64 now = 0;
    const EventPump pump = WindowEventPump([&now] { return now; });
    QObject receiver;
    int delivered = 0;
    const auto post = [&] {
        QMetaObject::invokeMethod(
            &receiver, [&delivered] { ++delivered; }, Qt::QueuedConnection);
    };

    post();
    pump();  // no time has passed: the event waits
    EXPECT_EQ(delivered, 0);
    now = kEventTurnInterval.count() - 1;
    pump();
    EXPECT_EQ(delivered, 0);
    now = kEventTurnInterval.count();
    pump();
    EXPECT_EQ(delivered, 1);

    post();
    pump();  // within the interval of that turn
    EXPECT_EQ(delivered, 1);
    QCoreApplication::processEvents();  // nothing left behind for the next test
}

}  // namespace
}  // namespace flickshelf
