#include "library/NameOrder.h"

#include <algorithm>

namespace flickshelf {
namespace {

constexpr char16_t kFirstNonAscii = 0x80;

// The case folding of an ASCII character: only the capital letters change.
constexpr char16_t FoldedAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

}  // namespace

int CompareIgnoringCase(QStringView a, QStringView b) {
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x >= kFirstNonAscii || y >= kFirstNonAscii) {
            // Some non-ASCII characters fold to ASCII ones (the Kelvin sign to "k"): from the
            // first of them on, Qt's full folding decides. The equal prefix holds no surrogate.
            return a.sliced(i).compare(b.sliced(i), Qt::CaseInsensitive);
        }
        if (x != y) {
            const int difference = FoldedAscii(x) - FoldedAscii(y);
            if (difference != 0) {
                return difference;
            }
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool InNameOrder(const QString& a, const QString& b) {
    const int ignoringCase = CompareIgnoringCase(a, b);
    return ignoringCase != 0 ? ignoringCase < 0 : a < b;
}

}  // namespace flickshelf
