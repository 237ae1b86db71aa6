#include "lookup/PageSearch.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace flickshelf {

namespace {

bool SameAt(const char16_t* at, const char16_t* marker, qsizetype length) {
    return std::memcmp(at, marker, static_cast<std::size_t>(length) * sizeof(char16_t)) == 0;
}

#if defined(__SSE2__)
// Compares eight positions at a time on the marker's first and last characters and checks the
// rest only where both agree, which on page text is rare.
qsizetype FindWithVectors(const char16_t* text, qsizetype size, const char16_t* marker,
                          qsizetype length, qsizetype from) {
    const __m128i first = _mm_set1_epi16(static_cast<short>(marker[0]));
    const __m128i last = _mm_set1_epi16(static_cast<short>(marker[length - 1]));
    qsizetype at = from;
    for (; at + 8 + length - 1 <= size; at += 8) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        const __m128i ends =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at + length - 1));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi16(first, starts), _mm_cmpeq_epi16(last, ends))));
        while (mask != 0) {
            const int bit = __builtin_ctz(mask);
            const qsizetype candidate = at + bit / 2;
            if (SameAt(text + candidate + 1, marker + 1, length - 2)) {
                return candidate;
            }
            mask &= ~(3u << bit);
        }
    }
    for (; at + length <= size; ++at) {
        if (text[at] == marker[0] && SameAt(text + at + 1, marker + 1, length - 1)) {
            return at;
        }
    }
    return -1;
}
#endif

}  // namespace

qsizetype FindFrom(QStringView text, QStringView marker, qsizetype from) {
    if (from < 0) {
        from = 0;
    }
    if (from > text.size()) {
        return -1;
    }
#if defined(__SSE2__)
    if (marker.size() >= 2) {
        return FindWithVectors(text.utf16(), text.size(), marker.utf16(), marker.size(), from);
    }
#endif
    return text.indexOf(marker, from);
}

// Builds the result in a new string: an in-place replacement moves the rest of the text for
// every batch of occurrences, which grows with their number.
QString ReplaceAll(QStringView text, QStringView before, QStringView after) {
    qsizetype found = FindFrom(text, before, 0);
    if (found < 0) {
        return text.toString();
    }
    QString result;
    result.reserve(after.size() > before.size() ? text.size() + text.size() / 2 : text.size());
    qsizetype copied = 0;
    while (found >= 0) {
        result.append(text.sliced(copied, found - copied));
        result.append(after);
        copied = found + before.size();
        found = FindFrom(text, before, copied);
    }
    result.append(text.sliced(copied));
    return result;
}

}  // namespace flickshelf
