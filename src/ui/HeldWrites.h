#pragma once

#include <QObject>

#include <functional>
#include <vector>

namespace flickshelf {

// Writes into a part of the window that may be held back while they follow each other faster
// than the window paints (a batch showing movie after movie): while holding, each write waits
// until window events run next, the window is read or holding ends, and a write that replaces
// all before it drops the ones still waiting, so only what is painted is laid out or decoded.
// Not holding, every write runs at once.
class HeldWrites {
public:
    HeldWrites() = default;
    HeldWrites(const HeldWrites&) = delete;
    HeldWrites& operator=(const HeldWrites&) = delete;

    // Ending the hold runs what waits.
    void SetHolding(bool holding);
    bool IsHolding() const { return holding_; }
    // True while the waiting writes run.
    bool IsApplying() const { return applying_; }

    // Runs `write` now, or after the waiting ones when holding.
    void Run(std::function<void()> write);
    // Like Run, for a write whose result does not depend on the waiting ones: they are dropped.
    void Replace(std::function<void()> write);
    // Drops the waiting writes: what they would do was replaced already.
    void Drop() { waiting_.clear(); }
    // Runs the waiting writes in their order.
    void Apply();

private:
    bool holding_ = false;
    bool applying_ = false;
    bool applyPosted_ = false;
    std::vector<std::function<void()>> waiting_;
    QObject context_;  // ends the posted apply with the writes
};

}  // namespace flickshelf
