#pragma once

#include "ui/TypeAheadSearch.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace flickshelf {

class MovieListView;

// Typed characters in the movie list select the first movie whose item text starts with them
// (see TypeAheadSearch). The selection moves at once; the movie is shown through GoToMovie only
// once typing has paused for kShowDelayMs, so one lookup runs rather than one per letter. While
// a lookup runs typed characters do nothing, as the keys that select a movie do. Text an input
// method commits is typed characters too. Another key before the pause shows the movie found
// first (modifier and dead keys are no other key); a click on a movie drops it.
class FindByTyping : public QObject {
    Q_OBJECT

public:
    static constexpr int kShowDelayMs = 500;

    struct Services {
        MovieListView& list;
        std::function<bool()> canSelectMovie;
        std::function<void(int position)> goToMovie;  // 1-based
        TypeAheadSearch::Clock clock;
    };

    explicit FindByTyping(Services services);

    // The 1-based position waiting to be shown once typing pauses, or 0.
    int PendingPosition() const { return pending_; }
    const QTimer& PauseTimer() const { return pause_; }
    // What the pause timer runs: shows the pending movie, unless a lookup runs by then.
    void ShowPendingMovie();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Typed(const QString& characters);

    MovieListView& list_;
    std::function<bool()> canSelectMovie_;
    std::function<void(int)> goToMovie_;
    TypeAheadSearch search_;
    QTimer pause_;
    int pending_ = 0;
};

}  // namespace flickshelf
