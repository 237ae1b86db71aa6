#include "store/ItemText.h"

namespace flickshelf {

QString TrimSpaces(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ') {
        ++begin;
    }
    while (end > begin && text.at(end - 1) == u' ') {
        --end;
    }
    return text.mid(begin, end - begin);
}

QString ItemTextForTitle(const QString& title, const QString& movieKey) {
    return TrimSpaces(title).isEmpty() ? movieKey : title;
}

}  // namespace flickshelf
