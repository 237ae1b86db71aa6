#pragma once

// The short-line removal written the direct way, positions counted from 1 and the text rebuilt
// at every removal: slow, obviously right, and the yardstick the fast form is compared with in
// tests, benchmarks and fuzzing.

#include <QString>

namespace flickshelf::test {

// Position (from 1) of the first CR LF at or after position `start`, or 0.
inline qsizetype FindLineBreakFrom(qsizetype start, const QString& text) {
    const qsizetype found = text.indexOf(QStringLiteral("\r\n"), start - 1);
    return found < 0 ? 0 : found + 1;
}

inline QString RemoveShortLinesReference(QString text) {
    qsizetype p = 0;
    for (;;) {
        const qsizetype a = FindLineBreakFrom(p + 1, text);
        if (a == 0) {
            return text;
        }
        const qsizetype b = FindLineBreakFrom(a + 1, text);
        if (b - a == 4 || b - a == 5) {
            // Positions a to b + 1 go: the first break, the short line, the second break.
            text = text.left(a - 1) + text.mid(b + 1);
        }
        p = a;
    }
}

}  // namespace flickshelf::test
