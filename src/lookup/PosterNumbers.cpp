/*
 * Reads the number out of a poster file name and tracks which numbers are taken. Each number taken
 * moves the lowest free one past any run that is already used.
 */
#include "lookup/PosterNumbers.h"

#include <QString>

namespace flickshelf {

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView kPosterSuffix = u".jpg";

}  // namespace

std::optional<qint64> PosterNumberOf(QStringView fileName) {
    // File names match without regard to letter case where the file system does.
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity kCase = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity kCase = Qt::CaseSensitive;
#endif
    if (!fileName.endsWith(kPosterSuffix, kCase)) {
        return std::nullopt;
    }
    const QStringView digits = fileName.chopped(kPosterSuffix.size());
    // Turns away ".jpg", "0.jpg" and "007.jpg".
    if (digits.isEmpty() || digits.front() == u'0') {
        return std::nullopt;
    }
    // Checked by hand because toLongLong would also take a sign, as in "+5".
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
    }
    // Digits too large for qint64 clear ok.
    bool ok = false;
    const qint64 number = digits.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

void PosterNumbers::Take(qint64 number) {
    taken_.insert(number);
    SkipTaken();
}

void PosterNumbers::SkipTaken() {
    // With 1, 2 and 4 taken this stops at 3; taking 3 then moves it to 5.
    while (taken_.contains(lowestFree_)) {
        ++lowestFree_;
    }
}

}  // namespace flickshelf
