#pragma once

#include <QSet>
#include <QStringView>

#include <optional>

namespace flickshelf {

// The number of a poster file name "<n>.jpg" (n written in decimal from 1, without leading zeros
// or signs); nothing for any other name.
std::optional<qint64> PosterNumberOf(QStringView fileName);

// The numbers taken in a poster folder and the lowest free one, kept up to date as numbers are
// taken, so that the next name costs no search through the folder.
class PosterNumbers {
public:
    PosterNumbers() = default;
    // The numbers of `fileNames` that name posters; other names take none.
    template <typename Names>
    explicit PosterNumbers(const Names& fileNames) {
        for (const auto& name : fileNames) {
            if (const std::optional<qint64> number = PosterNumberOf(name)) {
                taken_.insert(*number);
            }
        }
        SkipTaken();
    }

    qint64 LowestFree() const { return lowestFree_; }
    void Take(qint64 number);

private:
    void SkipTaken();

    QSet<qint64> taken_;
    qint64 lowestFree_ = 1;
};

}  // namespace flickshelf
