/*
 * Checks the progress figures of a batch: the percentage worked out from turn and count, and the
 * window caption that carries it.
 */
#include "library/BatchProgress.h"

#include <gtest/gtest.h>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

TEST(BatchProgressTest, PercentRoundsHalvesToTheEvenNeighbour) {
    struct Case {
        int turn;
        int count;
        int percent;
    };
    // 1/8 is 12.5 and goes down to 12, while 3/8 is 37.5 and goes up to 38, the even neighbour
    // each time. A count of zero gives 0 instead of a division by zero.
    const Case cases[] = {
        {1, 8, 12},     {2, 8, 25},  {3, 8, 38}, {4, 8, 50}, {5, 8, 62},  {6, 8, 75},
        {7, 8, 88},     {8, 8, 100}, {1, 3, 33}, {2, 3, 67}, {1, 200, 0},  // 0.5
        {3, 200, 2},                                                       // 1.5
        {23, 40, 58},    // exactly 57.5, which floating point would compute as 57.4999...
        {109, 200, 54},  // exactly 54.5, which floating point would compute as 54.5000...1
        {1, 1, 100},    {1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundHalfEvenPercent(c.turn, c.count), c.percent) << c.turn << "/" << c.count;
    }
}

TEST(BatchProgressTest, CaptionShowsTurnCountAndPercent) {
    EXPECT_EQ(BatchCaption(3, 8), u"Flickshelf - Grabbing movie information... (3/8) 38%"_s);
    // 1/32767 is about 0.003 percent, so a batch that has begun can still show 0%.
    EXPECT_EQ(BatchCaption(1, 32767), u"Flickshelf - Grabbing movie information... (1/32767) 0%"_s);
}

}  // namespace
}  // namespace flickshelf
