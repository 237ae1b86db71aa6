// RANDOM's picks over seeded sources: no recent repeats, restarts, and no endless draws.
#include "ui/RandomHistory.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <limits>
#include <set>
#include <vector>

namespace flickshelf {
namespace {

RandomSource Seeded(QRandomGenerator& generator) {
    return [&generator] { return generator.generateDouble(); };
}

std::vector<int> Picks(RandomHistory& history, int count, int times, const RandomSource& random) {
    std::vector<int> picks;
    for (int i = 0; i < times; ++i) {
        const std::optional<int> row = history.Pick(count, random);
        EXPECT_TRUE(row.has_value());
        EXPECT_GE(*row, 0);
        EXPECT_LT(*row, count);
        picks.push_back(*row);
    }
    return picks;
}

TEST(RandomHistoryTest, TenMoviesEightDifferentPicksThenOnlyTheLastIsKept) {
    for (quint32 seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        QRandomGenerator generator(seed);
        RandomHistory history;
        const std::vector<int> picks = Picks(history, 10, 9, Seeded(generator));
        const std::set<int> firstEight(picks.begin(), picks.begin() + 8);
        EXPECT_EQ(firstEight.size(), 8u);
        EXPECT_FALSE(firstEight.contains(0));
        EXPECT_NE(picks[8], picks[7]);
    }
    // The ninth pick may be any movie but the eighth, the first one included.
    std::set<int> ninthPicks;
    for (quint32 seed = 1; seed <= 300; ++seed) {
        QRandomGenerator generator(seed);
        RandomHistory history;
        ninthPicks.insert(Picks(history, 10, 9, Seeded(generator))[8]);
    }
    EXPECT_TRUE(ninthPicks.contains(0));
    EXPECT_EQ(ninthPicks.size(), 10u);
}

TEST(RandomHistoryTest, HistoryRestartsWithTheNewestPick) {
    QRandomGenerator generator(7);
    RandomHistory history;
    Picks(history, 10, 7, Seeded(generator));
    EXPECT_EQ(history.End(), 7);
    EXPECT_EQ(history.Entries().size(), 8);
    EXPECT_EQ(history.Entries().first(), 0);
    const int eighth = *history.Pick(10, Seeded(generator));
    EXPECT_EQ(history.End(), 0);
    EXPECT_EQ(history.Entries(), QList<int>{eighth});
}

TEST(RandomHistoryTest, TwoMoviesStartWithTheSecondAndAlternate) {
    QRandomGenerator generator(3);
    RandomHistory history;
    const std::vector<int> picks = Picks(history, 2, 12, Seeded(generator));
    for (size_t i = 0; i < picks.size(); ++i) {
        EXPECT_EQ(picks[i], i % 2 == 0 ? 1 : 0) << i;
    }
}

TEST(RandomHistoryTest, ThreeMoviesNeverStartWithTheFirstNorRepeat) {
    for (quint32 seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        QRandomGenerator generator(seed);
        RandomHistory history;
        const std::vector<int> picks = Picks(history, 3, 30, Seeded(generator));
        EXPECT_NE(picks[0], 0);
        for (size_t i = 1; i < picks.size(); ++i) {
            EXPECT_NE(picks[i], picks[i - 1]) << i;
        }
    }
}

TEST(RandomHistoryTest, EveryRowRecentlyPickedStillGivesAPick) {
    // One movie, with the start-up entry naming it: that movie, every time.
    RandomHistory single;
    EXPECT_EQ(Picks(single, 1, 3, [] { return 0.5; }), (std::vector<int>{0, 0, 0}));

    // The library shrank below what the history holds (CLEAR, then fewer movies added): with
    // the lowest free row drawn every time, ten movies leave 0 to 5 in the history.
    const RandomSource lowest = [] { return 0.0; };
    RandomHistory shrunk;
    EXPECT_EQ(Picks(shrunk, 10, 5, lowest), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(shrunk.Pick(3, lowest), 0);
    EXPECT_EQ(shrunk.Entries(), QList<int>{0});
}

TEST(RandomHistoryTest, SourcesThatBreakTheirRangeStillEnd) {
    const std::vector<RandomSource> sources = {
        [] { return 0.0; },  [] { return 1.0; },
        [] { return -3.0; }, [] { return std::numeric_limits<double>::quiet_NaN(); },
        RandomSource(),
    };
    for (const RandomSource& source : sources) {
        RandomHistory history;
        for (int row : Picks(history, 4, 10, source)) {
            EXPECT_GE(row, 0);
            EXPECT_LT(row, 4);
        }
    }
}

TEST(RandomHistoryTest, DrawLetsEventsRunBeforeCountingTheMovies) {
    RandomHistory history;
    int movies = 5;
    int pumped = 0;
    // The events that run empty the list: nothing is picked and the history stays.
    const auto emptying = [&] {
        ++pumped;
        movies = 0;
    };
    EXPECT_FALSE(history
                     .Draw(
                         emptying, [&] { return movies; }, [] { return 0.5; })
                     .has_value());
    EXPECT_EQ(pumped, 1);
    EXPECT_EQ(history.Entries(), QList<int>{0});

    movies = 5;
    const std::optional<int> row =
        history.Draw([&] { ++pumped; }, [&] { return movies; }, [] { return 0.0; });
    EXPECT_EQ(pumped, 2);
    EXPECT_EQ(row, 1);  // the lowest row not in the history
    EXPECT_FALSE(history.Pick(0, [] { return 0.5; }).has_value());
}

}  // namespace
}  // namespace flickshelf
