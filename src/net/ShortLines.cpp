#include "net/ShortLines.h"

#include <QStringView>

namespace flickshelf {
namespace {

constexpr qsizetype kLineBreakLength = 2;
constexpr qsizetype kShortestRemoved = 2;
constexpr qsizetype kLongestRemoved = 3;

// Position of the next CR LF at or after `from`, or -1.
qsizetype NextLineBreak(QStringView text, qsizetype from) {
    while (from < text.size()) {
        const qsizetype cr = text.indexOf(u'\r', from);
        if (cr < 0 || cr + 1 >= text.size()) {
            return -1;
        }
        if (text[cr + 1] == u'\n') {
            return cr;
        }
        from = cr + 1;
    }
    return -1;
}

}  // namespace

// Every removal takes out a range that lies after all earlier ones, and the scan after it starts
// beyond the joint, in text that is still unchanged. So the scan can run over the original text,
// note the removed ranges and copy the rest once.
QString RemoveShortLines(const QString& text, const EventPump& pump) {
    const QStringView source = text;
    QString result;
    qsizetype copiedUpTo = 0;  // source[copiedUpTo..] is not in result yet
    int breaksSincePump = 0;
    qsizetype first = NextLineBreak(source, 0);
    while (first >= 0) {
        if (++breaksSincePump == kLineBreaksPerPump) {
            breaksSincePump = 0;
            Pump(pump);
        }
        const qsizetype second = NextLineBreak(source, first + 1);
        if (second < 0) {
            break;
        }
        const qsizetype lineLength = second - first - kLineBreakLength;
        if (lineLength < kShortestRemoved || lineLength > kLongestRemoved) {
            first = second;  // the next search from first + 1 finds this break again
            continue;
        }
        if (copiedUpTo == 0) {
            result.reserve(text.size());
        }
        result.append(source.sliced(copiedUpTo, first - copiedUpTo));
        copiedUpTo = second + kLineBreakLength;
        // The character that moved into the place of the removed text is skipped.
        first = NextLineBreak(source, copiedUpTo + 1);
    }
    if (copiedUpTo == 0) {
        return text;
    }
    result.append(source.sliced(copiedUpTo));
    return result;
}

}  // namespace flickshelf
