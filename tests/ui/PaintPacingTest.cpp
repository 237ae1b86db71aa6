// The window's paints and the held writes while a batch shows movie after movie: no more than
// one a frame, on a clock the test moves, and nothing that waits is lost.
#include "ui/HeldWrites.h"
#include "ui/PaintPacing.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// Generous: the waiting timer ends within a millisecond.
constexpr int kTimerWaitMs = 5000;

class CountingWidget : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(PaintPacingTest, PaintsAtMostOnceAFrameWhilePacingAndNoneIsLost) {
    qint64 now = 1000;
    CountingWidget window;
    PaintPacing pacing(window, [&now] { return now; });
    window.resize(100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    const auto paintsAfterUpdate = [&window] {
        const int before = window.paints;
        window.update();
        QCoreApplication::processEvents();
        return window.paints - before;
    };

    EXPECT_EQ(paintsAfterUpdate(), 1);  // not pacing: every update paints
    EXPECT_EQ(paintsAfterUpdate(), 1);
    pacing.SetPacing(true);
    EXPECT_EQ(paintsAfterUpdate(), 1);  // the first of the pace at once
    now += kPaintInterval.count() - 1;
    EXPECT_EQ(paintsAfterUpdate(), 0);  // within the frame: waits
    EXPECT_EQ(paintsAfterUpdate(), 0);
    EXPECT_TRUE(pacing.IsPaintWaiting());
    now += 1;
    // The waiting paint comes when its timer ends, once for everything that changed.
    EXPECT_TRUE(QTest::qWaitFor([&window] { return window.paints == 4; }, kTimerWaitMs));
    QTest::qWait(5);
    EXPECT_EQ(window.paints, 4);

    EXPECT_EQ(paintsAfterUpdate(), 0);
    pacing.SetPacing(false);  // ending the pace paints what waits at the next events
    QCoreApplication::processEvents();
    EXPECT_EQ(window.paints, 5);
    EXPECT_EQ(paintsAfterUpdate(), 1);
}

TEST(PaintPacingTest, HeldWritesRunAtMostOnceAFrame) {
    qint64 now = 1000;
    HeldWrites writes([&now] { return now; });
    QStringList written;
    writes.SetHolding(true);
    writes.Run([&written] { written.append(u"a"_s); });
    QCoreApplication::processEvents();  // the first at the next events
    EXPECT_EQ(written, QStringList{u"a"_s});

    now += kPaintInterval.count() - 1;
    writes.Run([&written] { written.append(u"b"_s); });
    writes.Replace([&written] { written.append(u"c"_s); });  // drops b
    QCoreApplication::processEvents();
    EXPECT_EQ(written, QStringList{u"a"_s});  // within the frame: waits
    EXPECT_TRUE(QTest::qWaitFor([&written] { return written.size() == 2; }, kTimerWaitMs));
    EXPECT_EQ(written, (QStringList{u"a"_s, u"c"_s}));

    writes.Run([&written] { written.append(u"d"_s); });
    writes.SetHolding(false);  // ending the hold runs what waits
    EXPECT_EQ(written, (QStringList{u"a"_s, u"c"_s, u"d"_s}));
    writes.Run([&written] { written.append(u"e"_s); });  // not holding: at once
    EXPECT_EQ(written, (QStringList{u"a"_s, u"c"_s, u"d"_s, u"e"_s}));
}

}  // namespace
}  // namespace flickshelf
