/*
 * Decides what counts as blank in a title, by the space character alone.
 */
#include "store/ItemText.h"

#include <algorithm>

namespace flickshelf {

QString TrimSpaces(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ') {
        ++begin;
    }
    // Stopping at begin keeps the length from going negative: three spaces leave both at 3, giving
    // the empty text.
    while (end > begin && text.at(end - 1) == u' ') {
        --end;
    }
    return text.mid(begin, end - begin);
}

bool IsBlankTitle(QStringView title) {
    // True for an empty range too.
    return std::all_of(title.begin(), title.end(),
                       [](QChar character) { return character == u' '; });
}

QString ItemTextForTitle(const QString& title, const QString& movieKey) {
    return IsBlankTitle(title) ? movieKey : title;
}

}  // namespace flickshelf
