// Differential target: the linear short-line removal against the direct reference, on texts
// that are either raw bytes or (first byte odd) dense in CR, LF and short lines.
#include "net/ShortLines.h"

#include "ShortLinesReference.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    QString text;
    text.reserve(static_cast<qsizetype>(size));
    const bool dense = (data[0] & 1) != 0;
    for (size_t i = 1; i < size; ++i) {
        static constexpr char16_t kDense[] = {u'\r', u'\n', u'x', u'\r', u'\n', u'y', u'0', u'\r'};
        text += dense ? QChar(kDense[data[i] & 7]) : QChar(static_cast<char16_t>(data[i]));
    }
    int pumps = 0;
    const QString fast = flickshelf::RemoveShortLines(text, [&] { ++pumps; });
    const QString slow = flickshelf::test::RemoveShortLinesReference(text);
    if (fast != slow) {
        std::fprintf(stderr, "short-line removal differs from the reference\n");
        std::abort();
    }
    if (pumps > text.size() / 2 / flickshelf::kLineBreaksPerPump + 1) {
        std::fprintf(stderr, "pump ran more often than once per %d line breaks\n",
                     flickshelf::kLineBreaksPerPump);
        std::abort();
    }
    return 0;
}
