#include "store/JoinedList.h"

#include <algorithm>

namespace flickshelf {
namespace {

constexpr char16_t kFirstNonAscii = 0x80;
constexpr char16_t kSeparator = u'|';

// The UTF-16 units of the joined list of `entries`.
qsizetype JoinedUnits(const QList<QStringView>& entries) {
    qsizetype units = std::max<qsizetype>(entries.size() - 1, 0);
    for (const QStringView entry : entries) {
        units += entry.size();
    }
    return units;
}

}  // namespace

QString JoinList(const QStringList& entries) {
    return entries.join(kSeparator);
}

QString JoinViews(const QList<QStringView>& entries) {
    QString joined;
    joined.reserve(JoinedUnits(entries));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i > 0) {
            joined.append(kSeparator);
        }
        joined.append(entries[i]);
    }
    return joined;
}

QByteArray JoinListUtf8(const QList<QStringView>& entries) {
    // An ASCII text takes one byte a unit; other units take up to three (a surrogate pair takes
    // four for its two). Sized for ASCII, the buffer grows only for other texts.
    QByteArray joined;
    joined.reserve(JoinedUnits(entries));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i > 0) {
            joined.append(static_cast<char>(kSeparator));
        }
        const QStringView entry = entries[i];
        const qsizetype start = joined.size();
        joined.resize(start + entry.size());
        char* out = joined.data() + start;
        bool ascii = true;
        for (const QChar character : entry) {
            const char16_t unit = character.unicode();
            if (unit >= kFirstNonAscii) {
                ascii = false;
                break;
            }
            *out++ = static_cast<char>(unit);
        }
        if (!ascii) {
            // The separator is ASCII, so each entry's UTF-8 is its own: Qt's encoding of it is
            // the joined text's (a lone surrogate included).
            joined.resize(start);
            joined.append(entry.toUtf8());
        }
    }
    return joined;
}

QStringList SplitList(const QString& joined) {
    if (joined.isEmpty()) {
        return {};
    }
    return joined.split(kSeparator);
}

}  // namespace flickshelf
