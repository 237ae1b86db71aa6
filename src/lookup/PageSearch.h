#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

namespace flickshelf {

// Searches over a page's text for the extractors. Positions are 0-based; -1 means "not found".

// The position of the first occurrence of `marker` in `text` at or after `from`, or -1; an
// empty marker is found at `from`. Equal to QStringView::indexOf for `from` inside the text,
// and several times faster on long pages for markers of two characters or more.
qsizetype FindFrom(QStringView text, QStringView marker, qsizetype from);

// The `count` characters of `text` that start at `from`; fewer when the text ends sooner, none
// when `count` is not positive or `from` lies outside the text.
inline QStringView CharsAt(QStringView text, qsizetype from, qsizetype count) {
    if (count <= 0 || from < 0 || from >= text.size()) {
        return {};
    }
    return text.sliced(from, qMin(count, text.size() - from));
}

// The character at `position`, or a null character outside the text.
inline QChar CharAt(QStringView text, qsizetype position) {
    return position >= 0 && position < text.size() ? text[position] : QChar();
}

// `text` with every occurrence of `before` replaced by `after`, found from left to right and
// without looking again at an inserted `after`, as QString::replace does; unlike it, the cost
// stays linear however many occurrences there are. `before` must not be empty.
QString ReplaceAll(QStringView text, QStringView before, QStringView after);

// Repeated searches for one marker in one text. It remembers its last answer, so a series of
// searches whose start positions move forward reads the text only once, whatever the number of
// searches; a search that starts earlier is simply made afresh. Answers equal FindFrom's.
class ForwardMarkerFinder {
public:
    ForwardMarkerFinder(QStringView text, QStringView marker) : text_(text), marker_(marker) {}

    qsizetype FindFrom(qsizetype from) {
        if (from < 0) {
            from = 0;
        }
        if (!searched_ || from < lastFrom_ || (lastHit_ >= 0 && lastHit_ < from)) {
            lastHit_ = flickshelf::FindFrom(text_, marker_, from);
            searched_ = true;
        }
        lastFrom_ = from;
        return lastHit_;
    }

private:
    QStringView text_;
    QStringView marker_;
    bool searched_ = false;
    qsizetype lastFrom_ = 0;
    qsizetype lastHit_ = -1;
};

}  // namespace flickshelf
