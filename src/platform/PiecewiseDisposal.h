#pragma once

#include <QHash>
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace flickshelf {

// Frees what a command dropped a slice at a time between window events, so that emptying a
// library of 100,000 entries does not hold the window up while their memory is given back: each
// turn frees at most kDisposalSlice elements, then the window's events run. What is still waiting
// is freed at once when the disposal is destroyed.
class PiecewiseDisposal : public QObject {
    Q_OBJECT

public:
    // About a millisecond of freeing small strings on a current desktop.
    static constexpr int kDisposalSlice = 4096;

    PiecewiseDisposal();
    ~PiecewiseDisposal() override;

    template <typename T>
    void Dispose(std::vector<T>&& dropped) {
        auto held = std::make_shared<std::vector<T>>(std::move(dropped));
        Add([held](int budget) {
            for (; budget > 0 && !held->empty(); --budget) {
                held->pop_back();
            }
            return held->empty();
        });
    }

    template <typename Key, typename Value>
    void Dispose(QHash<Key, Value>&& dropped) {
        auto held = std::make_shared<QHash<Key, Value>>(std::move(dropped));
        auto next = std::make_shared<typename QHash<Key, Value>::iterator>(held->begin());
        Add([held, next](int budget) {
            for (; budget > 0 && *next != held->end(); --budget) {
                *next = held->erase(*next);
            }
            return *next == held->end();
        });
    }

    // Objects owned through plain pointers, deleted a slice at a time.
    template <typename T>
    void DisposeOwned(QList<T*>&& dropped) {
        auto held = std::make_shared<QList<T*>>(std::move(dropped));
        Add([held](int budget) {
            for (; budget > 0 && !held->isEmpty(); --budget) {
                delete held->takeLast();
            }
            return held->isEmpty();
        });
    }

    bool IsIdle() const { return pending_.empty(); }

private:
    // `freeSome` frees up to the number of elements it is given; true once nothing is left.
    void Add(std::function<bool(int budget)> freeSome);
    void FreeSlice();

    std::deque<std::function<bool(int)>> pending_;
    QTimer turn_;
};

}  // namespace flickshelf
