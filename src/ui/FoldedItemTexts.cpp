#include "ui/FoldedItemTexts.h"

#include <QChar>

namespace flickshelf {
namespace {

constexpr char16_t kFirstNonAscii = 0x80;

}  // namespace

QString FoldedItemTexts::Fold(QStringView text) {
    // Qt's comparison folds each UTF-16 unit on its own; a low surrogate after a high one stands
    // for the whole character, of which it takes the folded low half.
    QString folded(text.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(folded.data());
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
        last = unit;
    }
    return folded;
}

}  // namespace flickshelf
