// Freeing what was dropped a slice at a time between events, and the rest at the end.
#include "platform/PiecewiseDisposal.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <vector>

namespace flickshelf {
namespace {

// Counts its destructions through a shared counter.
struct Counted {
    std::shared_ptr<int> destroyed;
    ~Counted() {
        if (destroyed) {
            ++*destroyed;
        }
    }
};

TEST(PiecewiseDisposalTest, FreesASliceAtEachTurnAndTheRestAtTheEnd) {
    constexpr int kSlice = PiecewiseDisposal::kDisposalSlice;
    auto destroyed = std::make_shared<int>(0);
    auto disposal = std::make_unique<PiecewiseDisposal>();
    std::vector<Counted> dropped(3 * kSlice);
    for (Counted& element : dropped) {
        element.destroyed = destroyed;
    }
    QHash<int, QString> keys;
    for (int key = 0; key < 2 * kSlice; ++key) {
        keys.insert(key, QString::number(key));
    }
    QList<Counted*> owned;
    for (int k = 0; k < 10; ++k) {
        owned.append(new Counted{destroyed});
    }

    disposal->Dispose(std::move(dropped));
    disposal->Dispose(std::move(keys));
    disposal->DisposeOwned(std::move(owned));
    EXPECT_EQ(*destroyed, 0);  // nothing is freed inside the command
    QCoreApplication::processEvents();
    EXPECT_EQ(*destroyed, kSlice);
    for (int turn = 0; turn < 10 && !disposal->IsIdle(); ++turn) {
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(disposal->IsIdle());
    EXPECT_EQ(*destroyed, 3 * kSlice + 10);

    // Destroyed with work left: everything is freed at once.
    std::vector<Counted> more(2 * kSlice);
    for (Counted& element : more) {
        element.destroyed = destroyed;
    }
    disposal->Dispose(std::move(more));
    disposal.reset();
    EXPECT_EQ(*destroyed, 5 * kSlice + 10);
}

}  // namespace
}  // namespace flickshelf
