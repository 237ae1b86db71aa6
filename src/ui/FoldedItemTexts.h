#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>
#include <utility>
#include <vector>

namespace flickshelf {

// The list's item texts case-folded, kept beside the list, so that finding by typing compares
// plain characters: no folding and no allocation for each item it passes.
class FoldedItemTexts {
public:
    // `text` folded unit by unit exactly as a case-insensitive comparison of Qt folds it, so
    // that StartsWith(index, Fold(prefix)) answers as
    // itemText.startsWith(prefix, Qt::CaseInsensitive) does.
    static QString Fold(QStringView text);

    int Count() const { return static_cast<int>(folded_.size()); }
    void Append(QStringView text) {
        folded_.push_back(Fold(text));
        firstUnits_.push_back(FirstUnit(folded_.back()));
    }
    void Set(int index, QStringView text) {
        QString& folded = folded_.at(static_cast<size_t>(index));
        folded = Fold(text);
        firstUnits_[static_cast<size_t>(index)] = FirstUnit(folded);
    }
    // Hands the texts over, leaving none.
    std::vector<QString> TakeAll() {
        firstUnits_ = {};
        return std::exchange(folded_, {});
    }
    // Room for `count` texts in all; grows geometrically, so appending one at a time stays linear.
    void Reserve(int count) {
        const auto wanted = static_cast<size_t>(count);
        if (wanted > folded_.capacity()) {
            folded_.reserve(std::max(wanted, 2 * folded_.capacity()));
            firstUnits_.reserve(folded_.capacity());
        }
    }

    // True when the item text at the 0-based `index` starts with the already folded text.
    bool StartsWith(int index, QStringView foldedPrefix) const {
        const auto at = static_cast<size_t>(index);
        // Most items differ in their first unit, read from one array without visiting the text.
        if (!foldedPrefix.isEmpty() && firstUnits_[at] != foldedPrefix.front().unicode()) {
            return false;
        }
        return QStringView(folded_[at]).startsWith(foldedPrefix);
    }

private:
    static char16_t FirstUnit(const QString& folded) {
        return folded.isEmpty() ? u'\0' : folded.front().unicode();
    }

    std::vector<QString> folded_;
    std::vector<char16_t> firstUnits_;  // of each folded text; 0 for an empty one
};

}  // namespace flickshelf
