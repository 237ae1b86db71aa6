#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace flickshelf {

// The list's item texts case-folded, kept beside the list, so that finding by typing compares
// plain characters: no folding and no allocation for each item it passes. The texts lie one
// after the other in one buffer, so that 100,000 of them are kept without an allocation each.
class FoldedItemTexts {
public:
    // `text` folded unit by unit exactly as a case-insensitive comparison of Qt folds it, so
    // that StartsWith(index, Fold(prefix)) answers as
    // itemText.startsWith(prefix, Qt::CaseInsensitive) does.
    static QString Fold(QStringView text);

    int Count() const { return static_cast<int>(spans_.size()); }
    // The UTF-16 units the texts take in all (replaced ones included until they are dropped).
    qsizetype UnitCount() const { return static_cast<qsizetype>(units_.size()); }
    void Append(QStringView text);
    void Set(int index, QStringView text);
    void Clear();
    // Room for `count` texts of `units` UTF-16 units in all; grows geometrically, so appending
    // one at a time stays linear.
    void Reserve(int count, qsizetype units);

    // True when the item text at the 0-based `index` starts with the already folded text.
    bool StartsWith(int index, QStringView foldedPrefix) const {
        const auto at = static_cast<size_t>(index);
        // Most items differ in their first unit, read from one array without visiting the text.
        if (!foldedPrefix.isEmpty() && firstUnits_[at] != foldedPrefix.front().unicode()) {
            return false;
        }
        const Span span = spans_[at];
        return QStringView(units_.data() + span.start, span.size).startsWith(foldedPrefix);
    }

private:
    struct Span {
        qsizetype start = 0;  // in units_
        qsizetype size = 0;
    };

    static void FoldInto(QStringView text, char16_t* out);
    // Folds `text` onto the end of the buffer.
    Span AddUnits(QStringView text);
    // Moves the texts together, dropping the units of replaced ones.
    void Compact();

    std::vector<char16_t> units_;
    std::vector<Span> spans_;
    std::vector<char16_t> firstUnits_;  // of each folded text; 0 for an empty one
    qsizetype replacedUnits_ = 0;       // in units_, of texts that Set replaced
};

}  // namespace flickshelf
