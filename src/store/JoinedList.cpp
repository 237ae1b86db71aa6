#include "store/JoinedList.h"

#include "platform/ParallelFor.h"
#include "platform/Prefetch.h"

#include <algorithm>
#include <vector>

namespace flickshelf {
namespace {

constexpr char16_t kFirstNonAscii = 0x80;
constexpr char16_t kFirstOfThreeBytes = 0x800;
constexpr qsizetype kMostBytesPerUnit = 3;
constexpr char16_t kSeparator = u'|';
constexpr qsizetype kEntriesFetchedAhead = 8;
// A long list is encoded in this many pieces, a few for each thread, so that uneven ones even
// out.
constexpr qsizetype kJoinPieces = qsizetype{4} * kJoinThreads;

// The UTF-16 units of the joined list of `entries`.
qsizetype JoinedUnits(const QStringView* entries, qsizetype count) {
    qsizetype units = std::max<qsizetype>(count - 1, 0);
    for (qsizetype i = 0; i < count; ++i) {
        units += entries[i].size();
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

// The UTF-8 of the joined list of `count` entries from `entries` on, in one pass.
QByteArray JoinUtf8(const QStringView* entries, qsizetype count) {
    // Sized for ASCII, which takes one byte a unit: the buffer always holds the entries not yet
    // written as ASCII, and grows only for other texts. It is cut to the bytes written last.
    qsizetype unitsLeft = JoinedUnits(entries, count);
    QByteArray joined(unitsLeft, Qt::Uninitialized);
    qsizetype written = 0;
    for (qsizetype i = 0; i < count; ++i) {
        // The entries' texts lie apart in memory: each is fetched while those before it are
        // written.
        if (i + kEntriesFetchedAhead < count) {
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

}  // namespace

QString JoinList(const QStringList& entries) {
    return entries.join(kSeparator);
}

QString JoinViews(const QList<QStringView>& entries) {
    QString joined;
    joined.reserve(JoinedUnits(entries.constData(), entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i > 0) {
            joined.append(kSeparator);
        }
        joined.append(entries[i]);
    }
    return joined;
}

QByteArray JoinListUtf8(const QList<QStringView>& entries) {
    if (entries.size() < kLeastEntriesForThreads) {
        return JoinUtf8(entries.constData(), entries.size());
    }
    // The separator is ASCII, so the joined list's UTF-8 is its pieces' UTF-8 joined: pieces of
    // entries are encoded on several threads at once, then copied together.
    const qsizetype perPiece = (entries.size() + kJoinPieces - 1) / kJoinPieces;
    const qsizetype pieceCount = (entries.size() + perPiece - 1) / perPiece;
    std::vector<QByteArray> pieces(static_cast<size_t>(pieceCount));
    const ThreadShare share{kJoinThreads, 0};
    ParallelForRuns(entries.size(), perPiece, share, [&](qsizetype first, qsizetype end) {
        pieces[static_cast<size_t>(first / perPiece)] =
            JoinUtf8(entries.constData() + first, end - first);
    });
    // Each piece's place in the whole, after the separator before it.
    std::vector<qsizetype> places;
    places.reserve(pieces.size());
    qsizetype size = 0;
    for (const QByteArray& piece : pieces) {
        size += places.empty() ? 0 : 1;
        places.push_back(size);
        size += piece.size();
    }
    QByteArray joined(size, Qt::Uninitialized);
    ParallelFor(pieceCount, share, [&](qsizetype piece) {
        char* out = joined.data() + places[static_cast<size_t>(piece)];
        if (piece > 0) {
            out[-1] = static_cast<char>(kSeparator);
        }
        const QByteArray& bytes = pieces[static_cast<size_t>(piece)];
        std::copy(bytes.begin(), bytes.end(), out);
    });
    return joined;
}

QStringList SplitList(const QString& joined) {
    if (joined.isEmpty()) {
        return {};
    }
    return joined.split(kSeparator);
}

}  // namespace flickshelf
