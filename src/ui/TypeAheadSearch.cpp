#include "ui/TypeAheadSearch.h"

namespace flickshelf {
namespace {

// True for a text of two or more characters that are all the same letter, case ignored.
bool IsOneLetterRepeated(const QString& text) {
    if (text.size() < 2) {
        return false;
    }
    const QChar first = text.front().toCaseFolded();
    for (const QChar character : text) {
        if (character.toCaseFolded() != first) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<int> TypeAheadSearch::Type(const QString& characters, int selected,
                                         const FoldedItemTexts& itemTexts) {
    const int count = itemTexts.Count();
    const qint64 now = clock_();
    const bool addsUp = !typed_.isEmpty() && now - lastTyped_ < kTypeAheadWindowMs;
    typed_ = addsUp ? typed_ + characters : characters;
    lastTyped_ = now;
    if (count <= 0 || typed_.isEmpty()) {
        return std::nullopt;
    }

    const bool stepping = IsOneLetterRepeated(typed_);
    // Folded once here, so each item costs a plain comparison.
    const QString wanted = FoldedItemTexts::Fold(stepping ? QStringView(typed_).left(1) : typed_);
    int start = (addsUp && !stepping) ? selected : selected + 1;
    if (start < 0 || start >= count) {
        start = 0;
    }
    for (int offset = 0; offset < count; ++offset) {
        const int index = (start + offset) % count;
        if (itemTexts.StartsWith(index, wanted)) {
            return index;
        }
    }
    return std::nullopt;
}

}  // namespace flickshelf
