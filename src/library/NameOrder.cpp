#include "library/NameOrder.h"

#include <algorithm>
#include <cstring>

namespace flickshelf {
namespace {

constexpr char16_t kFirstNonAscii = 0x80;
constexpr qsizetype kStride = 4;
constexpr qsizetype kHeadUnits = 8;
constexpr int kBitsPerUnit = 8;

// The case folding of an ASCII character: only the capital letters change.
constexpr char16_t FoldedAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

}  // namespace

int CompareIgnoringCase(QStringView a, QStringView b) {
    const qsizetype common = std::min(a.size(), b.size());
    // Names in one folder often share a long start: equal characters are skipped four at a time,
    // but never so that a surrogate pair would be split.
    qsizetype i = 0;
    while (i + kStride <= common &&
           std::memcmp(a.data() + i, b.data() + i, sizeof(char16_t) * kStride) == 0) {
        i += kStride;
    }
    if (i > 0 && a[i - 1].isHighSurrogate()) {
        --i;
    }
    for (; i < common; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x >= kFirstNonAscii || y >= kFirstNonAscii) {
            // Some non-ASCII characters fold to ASCII ones (the Kelvin sign to "k"): from the
            // first of them on, Qt's full folding decides; what lies before ends on no half pair.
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

NameOrderKey::NameOrderKey(const QString& name) : name_(&name) {
    // Up to the first unit that differs, CompareIgnoringCase compares folded ASCII units as
    // numbers, and a name that ends first comes first: as the heads compare.
    const qsizetype units = std::min(name.size(), kHeadUnits);
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t c = name[i].unicode();
        if (c == 0 || c >= kFirstNonAscii) {
            headIsAscii_ = false;
            return;
        }
        head_ = (head_ << kBitsPerUnit) | FoldedAscii(c);
    }
    if (units > 0) {
        head_ <<= kBitsPerUnit * (kHeadUnits - units);  // (an empty name's head is 0 already)
    }
}

}  // namespace flickshelf
