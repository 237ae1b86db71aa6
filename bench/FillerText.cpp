/*
 * Repeats a numbered sentence until the text is long enough, then cuts it, mid-word if need be, to
 * exactly the size asked.
 */
#include "FillerText.h"

namespace flickshelf::bench {

using namespace Qt::StringLiterals;

QString FillerText(int size, int movie, const QString& word) {
    QString text;
    text.reserve(size + 80);
    for (int part = 0; text.size() < size; ++part) {
        text +=
            u"%1 %2 of movie %3, part %4. "_s.arg(word).arg(part * 31 + movie).arg(movie).arg(part);
    }
    text.truncate(size);
    return text;
}

}  // namespace flickshelf::bench
