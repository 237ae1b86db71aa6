#pragma once

#include "ui/FoldedItemTexts.h"

#include <QString>

#include <functional>
#include <optional>

namespace flickshelf {

// Finding a movie by typing the start of its item text. Characters typed less than
// kTypeAheadWindowMs apart add up to one text; the first one after a pause searches from the
// movie after the selected one, the following ones from the selected one, so the selection
// stays while the text still fits it. One letter typed again and again steps from one movie
// starting with it to the next. The search runs downwards and wraps around to the top; letter
// case is ignored.
class TypeAheadSearch {
public:
    // Milliseconds from any fixed point; injected, so tests type at chosen times.
    using Clock = std::function<qint64()>;
    static constexpr qint64 kTypeAheadWindowMs = 1000;

    explicit TypeAheadSearch(Clock clock) : clock_(std::move(clock)) {}

    // The 0-based index to select after `characters` were typed, or nothing when no item text
    // starts with the typed text (the selection then stays). `selected` is the selected index, or
    // -1 for none.
    std::optional<int> Type(const QString& characters, int selected,
                            const FoldedItemTexts& itemTexts);

    // Forgets the text typed so far, so the next character starts a new one.
    void Reset() { typed_.clear(); }

private:
    Clock clock_;
    QString typed_;
    qint64 lastTyped_ = 0;
};

}  // namespace flickshelf
