#include "store/JoinedList.h"

#include "platform/Prefetch.h"

#include <algorithm>

namespace flickshelf {
namespace {

constexpr char16_t kFirstNonAscii = 0x80;
constexpr char16_t kFirstOfThreeBytes = 0x800;
constexpr qsizetype kMostBytesPerUnit = 3;
constexpr char16_t kSeparator = u'|';
constexpr qsizetype kEntriesFetchedAhead = 8;

// The UTF-16 units of the joined list of `entries`.
qsizetype JoinedUnits(const QList<QStringView>& entries) {
    qsizetype units = std::max<qsizetype>(entries.size() - 1, 0);
    for (const QStringView entry : entries) {
        units += entry.size();
    }
    return units;
}

// Writes the UTF-8 of `entry` at `out`, as QString::toUtf8 gives it; the number of bytes.
qsizetype EncodeUtf8(QStringView entry, char* out) {
    char* const start = out;
    for (const QChar character : entry) {
        const char16_t unit = character.unicode();
        if (unit < kFirstNonAscii) {
            *out++ = static_cast<char>(unit);
        } else if (unit < kFirstOfThreeBytes) {
            *out++ = static_cast<char>(0xC0 | (unit >> 6));
            *out++ = static_cast<char>(0x80 | (unit & 0x3F));
        } else if (!QChar::isSurrogate(unit)) {
            *out++ = static_cast<char>(0xE0 | (unit >> 12));
            *out++ = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            // The separator is ASCII, so each entry's UTF-8 is its own: Qt's encoding of it is
            // the joined text's (a lone surrogate included), and never longer than three bytes
            // a unit.
            const QByteArray encoded = entry.toUtf8();
            std::copy(encoded.begin(), encoded.end(), start);
            return encoded.size();
        }
    }
    return out - start;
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
    // Sized for ASCII, which takes one byte a unit: the buffer always holds the entries not yet
    // written as ASCII, and grows only for other texts. It is cut to the bytes written last.
    qsizetype unitsLeft = JoinedUnits(entries);
    QByteArray joined(unitsLeft, Qt::Uninitialized);
    qsizetype written = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // The entries' texts lie apart in memory: each is fetched while those before it are
        // written.
        if (i + kEntriesFetchedAhead < entries.size()) {
            Prefetch(entries[i + kEntriesFetchedAhead].data());
        }
        const QStringView entry = entries[i];
        if (i > 0) {
            joined[written++] = static_cast<char>(kSeparator);
        }
        unitsLeft -= (i > 0 ? 1 : 0) + entry.size();
        // Copied as ASCII first, straight into the buffer: most paths are ASCII throughout.
        const char16_t* units = entry.utf16();
        char* out = joined.data() + written;
        char16_t seen = 0;
        for (qsizetype k = 0; k < entry.size(); ++k) {
            seen |= units[k];
            out[k] = static_cast<char>(units[k]);
        }
        if (seen < kFirstNonAscii) {
            written += entry.size();
            continue;
        }
        // Written again over the copy, with room for three bytes a unit.
        const qsizetype wanted = written + kMostBytesPerUnit * entry.size() + unitsLeft;
        if (wanted > joined.size()) {
            joined.resize(std::max(wanted, joined.size() + joined.size() / 2));
        }
        written += EncodeUtf8(entry, joined.data() + written);
    }
    joined.resize(written);
    return joined;
}

QStringList SplitList(const QString& joined) {
    if (joined.isEmpty()) {
        return {};
    }
    return joined.split(kSeparator);
}

}  // namespace flickshelf
