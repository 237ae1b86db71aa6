// The start-up paint's wait for the window to be on the screen, on a clock the test moves.
#include "ui/PaintNow.h"

#include <gtest/gtest.h>

#include <QList>

namespace flickshelf {
namespace {

// Each wait for events moves the clock by `step`; a window system that never shows the window
// is given up on at kShowWaitMs, with the time left passed to each wait.
TEST(PaintNowTest, WaitEndsAtTheDeadlineWhenTheWindowIsNeverShown) {
    constexpr int kStep = 40;
    qint64 now = 500;
    QList<int> waits;
    WaitUntilShown([&waits] { return waits.size() > 100; },  // a runaway wait ends the test
                   [&](int remainingMs) {
                       waits.append(remainingMs);
                       now += kStep;
                   },
                   [&now] { return now; });
    QList<int> expected;
    for (int left = kShowWaitMs; left > 0; left -= kStep) {
        expected.append(left);
    }
    EXPECT_EQ(waits, expected);
    EXPECT_GE(now, 500 + kShowWaitMs);
}

TEST(PaintNowTest, WaitEndsAsSoonAsTheWindowIsShown) {
    qint64 now = 0;
    int waits = 0;
    WaitUntilShown([&waits] { return waits == 2; }, [&](int) { ++waits, now += 1; },
                   [&now] { return now; });
    EXPECT_EQ(waits, 2);

    waits = 0;
    WaitUntilShown([] { return true; }, [&](int) { ++waits; }, [&now] { return now; });
    EXPECT_EQ(waits, 0);  // shown already: no wait at all
}

}  // namespace
}  // namespace flickshelf
