/*
 * Stores case-folded texts back to back in one buffer, with a span and a first unit for each
 * index. Append and Set both fold onto the buffer's end; Set leaves the old units behind as dead
 * space, which Compact later removes. The spans and first units must stay the same length and
 * order, since one index reads both.
 */
#include "ui/FoldedItemTexts.h"

#include <QChar>

#include <algorithm>

namespace flickshelf {
namespace {

constexpr char16_t kFirstNonAscii = 0x80;
// Replaced texts are dropped from the buffer once they fill half of it, and at least this much.
constexpr qsizetype kFewestReplacedToCompact = 4096;

template <typename T>
void ReserveGeometrically(std::vector<T>& vector, size_t wanted) {
    // A plain reserve may allocate exactly what is asked, so growing by one would copy everything
    // each time. Here a capacity of 100 asked for 101 becomes 200.
    if (wanted > vector.capacity()) {
        vector.reserve(std::max(wanted, 2 * vector.capacity()));
    }
}

}  // namespace

// The output needs room for text.size() units; folding unit by unit never changes the length.
void FoldedItemTexts::FoldInto(QStringView text, char16_t* out) {
    // Qt's comparison folds each UTF-16 unit on its own; a low surrogate after a high one stands
    // for the whole character, of which it takes the folded low half.
    char16_t last = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < kFirstNonAscii) {
            // Folding changes only the capital letters of ASCII.
            out[i] =
                unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
        } else if (QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(last)) {
            out[i] = QChar::lowSurrogate(QChar::toCaseFolded(QChar::surrogateToUcs4(last, unit)));
        } else {
            out[i] = static_cast<char16_t>(QChar::toCaseFolded(char32_t{unit}));
        }
        // The unfolded unit is kept, since the next low surrogate must be joined with the original
        // high one.
        last = unit;
    }
}

QString FoldedItemTexts::Fold(QStringView text) {
    QString folded(text.size(), Qt::Uninitialized);
    FoldInto(text, reinterpret_cast<char16_t*>(folded.data()));
    return folded;
}

FoldedItemTexts::Span FoldedItemTexts::AddUnits(QStringView text) {
    const Span span{static_cast<qsizetype>(units_.size()), text.size()};
    units_.resize(units_.size() + static_cast<size_t>(text.size()));
    // The pointer is taken after the resize, which may move the buffer. For the same reason the
    // text must not be a view into units_.
    FoldInto(text, units_.data() + span.start);
    return span;
}

void FoldedItemTexts::Append(QStringView text) {
    const Span span = AddUnits(text);
    spans_.push_back(span);
    firstUnits_.push_back(span.size == 0 ? u'\0' : units_[static_cast<size_t>(span.start)]);
}

void FoldedItemTexts::Set(int index, QStringView text) {
    const auto at = static_cast<size_t>(index);
    // at() throws for an index out of range, a negative one included, before anything has changed.
    replacedUnits_ += spans_.at(at).size;
    const Span span = AddUnits(text);
    spans_[at] = span;
    firstUnits_[at] = span.size == 0 ? u'\0' : units_[static_cast<size_t>(span.start)];
    // With 5000 replaced units, a buffer of 9000 is compacted and one of 12000 is not.
    if (replacedUnits_ >= kFewestReplacedToCompact &&
        2 * replacedUnits_ >= static_cast<qsizetype>(units_.size())) {
        Compact();
    }
}

void FoldedItemTexts::Compact() {
    std::vector<char16_t> units;
    units.reserve(units_.size() - static_cast<size_t>(replacedUnits_));
    for (Span& span : spans_) {
        // The old start has to be read before the next line overwrites it with the position in the
        // new buffer.
        const auto from = units_.begin() + span.start;
        span.start = static_cast<qsizetype>(units.size());
        units.insert(units.end(), from, from + span.size);
    }
    units_ = std::move(units);
    replacedUnits_ = 0;
}

void FoldedItemTexts::Clear() {
    units_ = {};
    spans_ = {};
    firstUnits_ = {};
    replacedUnits_ = 0;
}

void FoldedItemTexts::Reserve(int count, qsizetype units) {
    ReserveGeometrically(spans_, static_cast<size_t>(count));
    ReserveGeometrically(firstUnits_, static_cast<size_t>(count));
    ReserveGeometrically(units_, static_cast<size_t>(units));
}

}  // namespace flickshelf
