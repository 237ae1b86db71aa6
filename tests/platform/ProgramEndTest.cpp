// The ways the program can be ended from outside: the termination signals through the event
// loop, a second signal at once, and an exit() from inside a library.
#include "platform/TerminationSignals.h"
#include "platform/UnplannedExitHook.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace flickshelf {
namespace {

// The children print a marker in brackets when they get past where they should end; Qt's own
// warnings have none.
constexpr char kNoMarker[] = "^[^[]*$";

TEST(ProgramEndTest, EachSignalArrivesThroughTheEventLoopOnce) {
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        TerminationSignals termination;
        QList<int> received;
        QEventLoop loop;
        QObject::connect(&termination, &TerminationSignals::Received, &loop, [&](int number) {
            received.append(number);
            loop.quit();
        });
        std::raise(signalNumber);
        EXPECT_TRUE(received.isEmpty());  // nothing runs inside the handler
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_EQ(received, QList<int>{signalNumber});
    }
    EXPECT_EQ(TerminationSignals::ExitStatusFor(SIGTERM), 143);
}

TEST(ProgramEndDeathTest, ASecondSignalBeforeTheEndEndsAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TerminationSignals termination;
            std::raise(SIGTERM);  // waits for the event loop, which never runs here
            std::raise(SIGHUP);
            std::fputs("[running]", stderr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(128 + SIGHUP), kNoMarker);
}

TEST(ProgramEndDeathTest, AnExitFromInsideRunsTheArmedActionOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const UnplannedExitHook hook([] { std::fputs("[saved]", stderr); });
            std::exit(1);
        },
        ::testing::ExitedWithCode(1), "\\[saved\\]$");
    // A hook destroyed before the end runs nothing.
    EXPECT_EXIT(
        {
            {
                const UnplannedExitHook hook([] { std::fputs("[saved]", stderr); });
            }
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), kNoMarker);
}

}  // namespace
}  // namespace flickshelf
