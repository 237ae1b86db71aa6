#include "store/SqliteKeyValueStore.h"

#include "platform/ParallelFor.h"
#include "platform/Prefetch.h"
#include "platform/RunBeside.h"
#include "store/JoinedList.h"
#include "store/SqliteSchema.h"
#include "store/StoreLog.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>

namespace flickshelf {

namespace {

constexpr int kStringType = 1;

constexpr char kReadValueSql[] =
    "SELECT value_type, data FROM registry_values"
    " WHERE folded_key_path = ?1 AND folded_value_name = ?2";
constexpr char kReadKeySql[] =
    "SELECT value_type, data, folded_value_name FROM registry_values WHERE folded_key_path = ?1";
constexpr char kHasKeySql[] = "SELECT 1 FROM registry_keys WHERE folded_key_path = ?1";
constexpr char kAddKeySql[] =
    "INSERT INTO registry_keys (folded_key_path, key_path) VALUES (?1, ?2)"
    " ON CONFLICT (folded_key_path) DO NOTHING";
// The first spelling of a name stays, as the registry keeps it.
constexpr char kUpsertValueSql[] =
    "INSERT INTO registry_values"
    " (folded_key_path, folded_value_name, key_path, value_name, value_type, data)"
    " VALUES (?1, ?2, ?3, ?4, 1, ?5)"
    " ON CONFLICT (folded_key_path, folded_value_name)"
    " DO UPDATE SET value_type = 1, data = excluded.data";

void LogFailedWrite(sqlite3* db, const QString& keyPath, const QString& valueName) {
    qCWarning(lcStore) << "writing" << valueName << "of" << keyPath
                       << "failed:" << (db ? sqlite3_errmsg(db) : "no store");
}

std::string ReadShownValueSql(const QStringList& shownValueNames) {
    return std::string("SELECT value_type, data FROM registry_values INDEXED BY ") +
           kShownValuesIndex + " WHERE folded_key_path = ?1 AND folded_value_name IN " +
           ShownValueNamesSql(shownValueNames) + " AND folded_value_name = ?2";
}

std::string ReadAllShownValuesSql(const QStringList& shownValueNames) {
    return std::string(
               "SELECT value_type, data, folded_key_path, folded_value_name"
               " FROM registry_values INDEXED BY ") +
           kShownValuesIndex + " WHERE folded_value_name IN " + ShownValueNamesSql(shownValueNames);
}

std::string_view ColumnBytes(sqlite3_stmt* statement, int column) {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
    return data == nullptr
               ? std::string_view()
               : std::string_view(data,
                                  static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

std::string_view ViewOf(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

// SQLite answers a write the disk has no room for (ENOSPC) with SQLITE_FULL.
KeyValueStore::WriteFailureCause CauseOf(int rc) {
    return (rc & 0xff) == SQLITE_FULL ? KeyValueStore::WriteFailureCause::DiskFull
                                      : KeyValueStore::WriteFailureCause::Other;
}

bool IsDamage(int rc) {
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

constexpr char16_t kFirstNonAscii = 0x80;

// Appends the UTF-8 of the case-folded `text` to `out`. Folding an ASCII text only lowers its
// capitals, which spares the rebuild two conversions for every movie.
void AppendFolded(QStringView text, QByteArray& out) {
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char* to = out.data() + start;
    for (const QChar character : text) {
        const char16_t c = character.unicode();
        if (c >= kFirstNonAscii) {
            out.resize(start);
            out.append(text.toString().toCaseFolded().toUtf8());
            return;
        }
        *to++ = static_cast<char>(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c);
    }
}

QByteArray Folded(QStringView text) {
    QByteArray folded;
    AppendFolded(text, folded);
    return folded;
}

void BindUtf8(sqlite3_stmt* statement, int index, const QByteArray& utf8) {
    sqlite3_bind_text64(statement, index, utf8.constData(),
                        static_cast<sqlite3_uint64>(utf8.size()), SQLITE_STATIC, SQLITE_UTF8);
}

// Short texts read many times over (ratings), each kept once, so that a bulk read makes no
// text of its own for them: equal texts share one. At most kShortTextsKept of them.
class ShortTexts {
public:
    static constexpr size_t kLongestShared = 8;  // UTF-8 bytes
    static constexpr size_t kShortTextsKept = 1024;

    // `utf8` holds no NUL (a text ends at its first), so its bytes padded with NULs name it.
    QString TextOf(std::string_view utf8) {
        quint64 key = 0;
        std::memcpy(&key, utf8.data(), utf8.size());
        const auto found = texts_.find(key);
        if (found != texts_.end()) {
            return found->second;
        }
        QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
        if (texts_.size() < kShortTextsKept) {
            texts_.emplace(key, text);
        }
        return text;
    }

private:
    static_assert(kLongestShared <= sizeof(quint64));
    std::unordered_map<quint64, QString> texts_;
};

// The UTF-8 of the text of a row whose columns 0 and 1 are the value's type and data: up to the
// first NUL, empty for a value of another type. Valid until the row is stepped past.
std::string_view StringOfRow(sqlite3_stmt* statement) {
    if (sqlite3_column_int(statement, 0) != kStringType) {
        return {};
    }
    // Blob access hands over the stored bytes unconverted, whatever the column's storage class.
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, 1));
    const auto size = static_cast<size_t>(sqlite3_column_bytes(statement, 1));
    if (data == nullptr) {
        return {};
    }
    const void* nul = std::memchr(data, 0, size);
    return {data,
            nul == nullptr ? size : static_cast<size_t>(static_cast<const char*>(nul) - data)};
}

// The text of `utf8`. A short one comes from `shortTexts` when given.
QString TextOf(std::string_view utf8, ShortTexts* shortTexts = nullptr) {
    if (utf8.empty()) {
        return {};
    }
    if (shortTexts != nullptr && utf8.size() <= ShortTexts::kLongestShared) {
        return shortTexts->TextOf(utf8);
    }
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The text of StringOfRow. A short one comes from `shortTexts` when given.
QString TextOfRow(sqlite3_stmt* statement, ShortTexts* shortTexts = nullptr) {
    return TextOf(StringOfRow(statement), shortTexts);
}

// The case-folded forms of many names, one after the other in one buffer, found by their text
// in an open-addressed table: the rows of an index come in the order of their folded key paths,
// not in the order the names were asked for. Names that fold alike (one record listed twice,
// names in other letter cases) are chained, from the first.
class FoldedNames {
public:
    static constexpr size_t kNone = std::numeric_limits<size_t>::max();

    explicit FoldedNames(const QList<QStringView>& names) {
        const auto count = static_cast<size_t>(names.size());
        // Each name folds alone, and folding is most of the work (a name that is not ASCII is
        // folded through a text of its own): the names are folded in pieces, many pieces on a
        // few threads, then joined in order.
        constexpr auto kPerPiece = static_cast<size_t>(kNamesFoldedTogether);
        const size_t pieceCount = (count + kPerPiece - 1) / kPerPiece;
        std::vector<QByteArray> pieces(pieceCount);
        std::vector<quint32> ends(count);  // of each name's text in its piece
        std::vector<size_t> hashes(count);
        ParallelForRuns(
            names.size(), kNamesFoldedTogether, ThreadShare{kFoldThreads, 0},
            [&](qsizetype first, qsizetype end) {
                QByteArray& folded = pieces[static_cast<size_t>(first / kNamesFoldedTogether)];
                qsizetype length = 0;
                for (qsizetype i = first; i < end; ++i) {
                    length += names[i].size();
                }
                folded.reserve(length);
                for (qsizetype i = first; i < end; ++i) {
                    const qsizetype begin = folded.size();
                    AppendFolded(names[i], folded);
                    ends[static_cast<size_t>(i)] = static_cast<quint32>(folded.size());
                    hashes[static_cast<size_t>(i)] = HashOf(
                        {folded.constData() + begin, static_cast<size_t>(folded.size() - begin)});
                }
            });
        qsizetype length = 0;
        for (const QByteArray& piece : pieces) {
            length += piece.size();
        }
        folded_.reserve(length);
        std::vector<quint32> begins(count + 1);
        for (size_t piece = 0; piece < pieceCount; ++piece) {
            const auto offset = static_cast<quint32>(folded_.size());
            folded_.append(pieces[piece]);
            const size_t first = piece * kPerPiece;
            for (size_t i = first; i < std::min(count, first + kPerPiece); ++i) {
                begins[i + 1] = offset + ends[i];
            }
        }
        pieces.clear();
        nextAlike_.assign(count, kNoName);
        slots_.assign(std::bit_ceil(count * 2), Slot{});
        // From the last, so that each chain starts at the first of its names; each slot is
        // fetched some names ahead, as the table is too large for the cache.
        constexpr size_t kSlotsAhead = 16;
        for (size_t i = count; i-- > 0;) {
            if (i >= kSlotsAhead) {
                PrefetchSlot(hashes[i - kSlotsAhead]);
            }
            const std::string_view folded = Text(begins[i], begins[i + 1] - begins[i]);
            const size_t hash = hashes[i];
            Slot& slot = slots_[SlotOf(folded, hash)];
            if (slot.name != kNoName) {
                nextAlike_[i] = slot.name;
            }
            slot = {static_cast<quint32>(hash), static_cast<quint32>(i), begins[i],
                    begins[i + 1] - begins[i]};
        }
    }

    // A quick hash of eight bytes at a time: the names are the user's own (no one chooses them
    // to collide), and the rebuild hashes every listed name and every stored one.
    static size_t HashOf(std::string_view folded) {
        constexpr quint64 kMultiplier = 0x9e3779b97f4a7c15ULL;
        quint64 hash = folded.size() * kMultiplier;
        const char* at = folded.data();
        size_t left = folded.size();
        for (; left >= sizeof(quint64); left -= sizeof(quint64), at += sizeof(quint64)) {
            quint64 word = 0;
            std::memcpy(&word, at, sizeof word);
            hash = (hash ^ word) * kMultiplier;
            hash ^= hash >> 29;
        }
        quint64 tail = 0;
        if (left > 0) {
            std::memcpy(&tail, at, left);
        }
        hash = (hash ^ tail) * kMultiplier;
        return static_cast<size_t>(hash ^ (hash >> 32));
    }

    // Brings what Find(…, hash) reads first into the cache: its slot, and once that is there,
    // the text of the name in it.
    void PrefetchSlot(size_t hash) const { Prefetch(&slots_[hash & Mask()]); }
    void PrefetchText(size_t hash) const {
        Prefetch(folded_.constData() + slots_[hash & Mask()].begin);
    }

    // The first name whose folded form is `folded` (whose hash is `hash`), or kNone.
    size_t Find(std::string_view folded, size_t hash) const {
        const Slot& slot = slots_[SlotOf(folded, hash)];
        return slot.name == kNoName ? kNone : slot.name;
    }
    // The next name that folds as name `i` does, or kNone.
    size_t NextAlike(size_t i) const { return nextAlike_[i] == kNoName ? kNone : nextAlike_[i]; }

private:
    static constexpr quint32 kNoName = std::numeric_limits<quint32>::max();
    // Names folded by one thread in one go, and the threads that share the folding of many.
    static constexpr qsizetype kNamesFoldedTogether = 4096;
    static constexpr int kFoldThreads = 4;

    // A name's hash and the place of its text are kept beside it, so that a lookup reads its
    // slot and then the text alone, and a probe past another name rarely reads its text.
    struct Slot {
        quint32 hash = 0;
        quint32 name = kNoName;
        quint32 begin = 0;  // of its text in folded_
        quint32 size = 0;
    };

    size_t Mask() const { return slots_.size() - 1; }

    std::string_view Text(quint32 begin, quint32 size) const {
        return {folded_.constData() + begin, size};
    }

    // The slot that holds the first name folded as `folded`, or the empty slot it would take.
    size_t SlotOf(std::string_view folded, size_t hash) const {
        const size_t mask = Mask();
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            const Slot& slot = slots_[at];
            if (slot.name == kNoName || (slot.hash == static_cast<quint32>(hash) &&
                                         Text(slot.begin, slot.size) == folded)) {
                return at;
            }
        }
    }

    QByteArray folded_;
    std::vector<quint32> nextAlike_;
    std::vector<Slot> slots_;
};

}  // namespace

SqliteKeyValueStore::SqliteKeyValueStore(SqliteConnection db, Access access,
                                         const QStringList& shownValueNames)
    : db_(std::move(db)), access_(access), shownValueNames_(shownValueNames) {
    if (!shownValueNames.isEmpty()) {
        readShownValueSql_ = ReadShownValueSql(shownValueNames);
        readAllShownValuesSql_ = ReadAllShownValuesSql(shownValueNames);
    }
    for (const QString& name : shownValueNames) {
        foldedShownNames_.push_back(Folded(name));
    }
    PrepareStatements(access);
}

void SqliteKeyValueStore::PrepareStatements(Access access) {
    if (!db_) {
        return;
    }
    readValue_ = PrepareStatement(db_.get(), kReadValueSql);
    PrepareShownValueReads();
    readKey_ = PrepareStatement(db_.get(), kReadKeySql);
    hasKey_ = PrepareStatement(db_.get(), kHasKeySql);
    begin_ = PrepareStatement(db_.get(), "BEGIN");
    beginImmediate_ = PrepareStatement(db_.get(), "BEGIN IMMEDIATE");
    commit_ = PrepareStatement(db_.get(), "COMMIT");
    rollback_ = PrepareStatement(db_.get(), "ROLLBACK");
    if (!readValue_ || !readKey_ || !hasKey_ || !begin_ || !beginImmediate_ || !commit_ ||
        !rollback_) {
        readValue_.reset();
        readShownValue_.reset();
        readAllShownValues_.reset();
        hasKey_.reset();
        return;
    }
    if (access == Access::ReadWrite) {
        addKey_ = PrepareStatement(db_.get(), kAddKeySql);
        upsertValue_ = PrepareStatement(db_.get(), kUpsertValueSql);
        if (!addKey_ || !upsertValue_) {
            addKey_.reset();
            upsertValue_.reset();
        }
    }
}

void SqliteKeyValueStore::PrepareShownValueReads() {
    // A store made by an earlier build lacks the index until MakeReadIndexes made it.
    if (readShownValueSql_.empty()) {
        return;
    }
    readShownValue_ = PrepareStatement(db_.get(), readShownValueSql_.c_str());
    readAllShownValues_ = PrepareStatement(db_.get(), readAllShownValuesSql_.c_str());
    if (!readShownValue_ || !readAllShownValues_) {
        readShownValue_.reset();
        readAllShownValues_.reset();
    }
}

void SqliteKeyValueStore::MakeReadIndexes() {
    if (readAllShownValues_ || !upsertValue_ || !readValue_ || shownValueNames_.isEmpty()) {
        return;
    }
    const int rc = AddReadIndexes(db_.get(), shownValueNames_);
    if (rc == SQLITE_OK) {
        PrepareShownValueReads();
    } else if (!ReplacedWhenDamaged(rc)) {
        qCWarning(lcStore).noquote() << "read indexes not made --" << SqliteErrorText(db_.get());
    }
}

bool SqliteKeyValueStore::ReplacedWhenDamaged(int rc) {
    if (!IsDamage(rc) || !db_) {
        return false;
    }
    const QString detail = SqliteErrorText(db_.get());
    // The damaged file is kept as it was found: no log is folded into it on the close.
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    for (SqliteStatement* statement :
         {&readValue_, &readShownValue_, &readAllShownValues_, &readKey_, &hasKey_, &begin_,
          &beginImmediate_, &commit_, &rollback_, &addKey_, &upsertValue_}) {
        statement->reset();
    }
    db_.reset();
    keyValues_.clear();
    keyValuesLoaded_ = false;
    lastKeyPath_.clear();
    if (!recover_) {
        return true;
    }
    Replacement replacement = recover_(detail);
    db_ = std::move(replacement.db);
    PrepareStatements(access_);
    if (notice_ && !replacement.userMessage.isEmpty()) {
        notice_(replacement.userMessage);
    }
    return true;
}

bool SqliteKeyValueStore::KeepsLog() {
    if (!db_) {
        return false;
    }
    const SqliteStatement mode = PrepareStatement(db_.get(), "PRAGMA journal_mode");
    return mode && sqlite3_step(mode.get()) == SQLITE_ROW &&
           ColumnBytes(mode.get(), 0) == std::string_view("wal");
}

std::optional<qint64> SqliteKeyValueStore::DataVersion() {
    if (!db_) {
        return std::nullopt;
    }
    const SqliteStatement version = PrepareStatement(db_.get(), "PRAGMA data_version");
    if (!version || sqlite3_step(version.get()) != SQLITE_ROW) {
        return std::nullopt;
    }
    return sqlite3_column_int64(version.get(), 0);
}

QString SqliteKeyValueStore::RegistryReadString(const QString& keyPath, const QString& valueName) {
    if (!readValue_) {
        return {};
    }
    const QByteArray& foldedPath = FoldedKeyPath(keyPath);
    const QByteArray foldedName = Folded(valueName);
    sqlite3_stmt* statement = readValue_.get();
    if (readShownValue_ && std::find(foldedShownNames_.begin(), foldedShownNames_.end(),
                                     foldedName) != foldedShownNames_.end()) {
        statement = readShownValue_.get();
    } else if (batchDepth_ > 0 && sqlite3_get_autocommit(db_.get()) == 0 &&
               (keyValuesLoaded_ || std::exchange(keyReadOnce_, true))) {
        // A key's first value is read alone: of the root key, whose lists are large, only
        // "movies" is read at start-up.
        return ReadFromKeyValues(foldedPath, foldedName);
    }
    QString text;
    ReadValueRow(statement, foldedPath, foldedName,
                 [&text](std::string_view utf8) { text = TextOf(utf8); });
    return text;
}

void SqliteKeyValueStore::ReadValueRow(sqlite3_stmt* statement, const QByteArray& foldedPath,
                                       const QByteArray& foldedName,
                                       const std::function<void(std::string_view utf8)>& take) {
    BindUtf8(statement, 1, foldedPath);
    BindUtf8(statement, 2, foldedName);
    int rc = SQLITE_OK;
    {
        const auto reset = ResetAtScopeEnd(statement);
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            take(StringOfRow(statement));
        }
    }
    ReplacedWhenDamaged(rc);
}

std::optional<QByteArray> SqliteKeyValueStore::RegistryReadUtf8(const QString& keyPath,
                                                                const QString& valueName) {
    if (!readValue_) {
        return QByteArray();
    }
    std::optional<QByteArray> bytes = QByteArray();
    ReadValueRow(readValue_.get(), FoldedKeyPath(keyPath), Folded(valueName),
                 [&bytes](std::string_view utf8) {
                     if (QByteArrayView(utf8).isValidUtf8()) {
                         bytes = QByteArray(utf8.data(), static_cast<qsizetype>(utf8.size()));
                     } else {
                         bytes.reset();
                     }
                 });
    return bytes;
}

bool SqliteKeyValueStore::CanReadInOnePass(const QStringList& valueNames,
                                           std::vector<QByteArray>& foldedNames) const {
    if (!readAllShownValues_) {
        return false;
    }
    for (const QString& name : valueNames) {
        foldedNames.push_back(Folded(name));
        if (std::find(foldedShownNames_.begin(), foldedShownNames_.end(), foldedNames.back()) ==
            foldedShownNames_.end()) {
            return false;
        }
    }
    return true;
}

QStringList SqliteKeyValueStore::RegistryReadStrings(const QString& parentKeyPath,
                                                     const QList<QStringView>& subKeyNames,
                                                     const QStringList& valueNames) {
    std::vector<QByteArray> foldedNames;
    if (!CanReadInOnePass(valueNames, foldedNames)) {
        return KeyValueStore::RegistryReadStrings(parentKeyPath, subKeyNames, valueNames);
    }
    const qsizetype names = valueNames.size();
    QStringList values(subKeyNames.size() * names);
    QString* const value = values.data();
    if (subKeyNames.isEmpty()) {
        return values;
    }
    const bool read = ReadShownValuesInOnePass(
        parentKeyPath, [&subKeyNames]() -> const QList<QStringView>& { return subKeyNames; },
        foldedNames,
        [value, names](qsizetype subKey, qsizetype name, QString text) {
            value[subKey * names + name] = std::move(text);
        });
    if (!read) {
        return QStringList(subKeyNames.size() * names);  // a failed read is empty
    }
    return values;
}

bool SqliteKeyValueStore::RegistryReadStringsInto(const QString& parentKeyPath,
                                                  const SubKeyNames& subKeyNames,
                                                  const QStringList& valueNames,
                                                  const StringSink& take) {
    std::vector<QByteArray> foldedNames;
    if (!CanReadInOnePass(valueNames, foldedNames)) {
        return KeyValueStore::RegistryReadStringsInto(parentKeyPath, subKeyNames, valueNames, take);
    }
    return ReadShownValuesInOnePass(parentKeyPath, subKeyNames, foldedNames, take);
}

bool SqliteKeyValueStore::ReadShownValuesInOnePass(const QString& parentKeyPath,
                                                   const SubKeyNames& subKeyNames,
                                                   const std::vector<QByteArray>& foldedNames,
                                                   const StringSink& take) {
    const size_t names = foldedNames.size();
    if (names == 0) {
        return true;
    }
    const QByteArray foldedParent = Folded(QString(parentKeyPath + u'\\'));
    const std::string_view parent = ViewOf(foldedParent);
    // The rows of the index first, as they come: the sub-key of each key path is looked up after
    // the pass, many lookups at a time (see below).
    struct KeyPath {
        quint32 begin;  // of the sub-key's folded name in keyPaths
        quint32 size;
        size_t hash;
        size_t subKey = FoldedNames::kNone;  // the first sub-key of that name, once looked up
    };
    struct Row {
        quint32 keyPath;  // in keyPaths
        quint32 name;
        QString text;
    };
    // Folding and hashing the names costs about a third of the index's scan: once the scan has
    // met this many key paths, it is done on a thread beside the rest of the scan (which first
    // waits for the names where they are still in the making).
    constexpr size_t kNamesFoldedAside = 4096;
    std::future<FoldedNames> folded;
    std::string keyPathTexts;
    std::vector<KeyPath> keyPaths;
    std::vector<Row> rows;
    ShortTexts shortTexts;
    sqlite3_stmt* statement = readAllShownValues_.get();
    int rc = SQLITE_ROW;
    {
        const auto reset = ResetAtScopeEnd(statement);
        // A key's values are neighbours in the index: its name is kept once.
        std::string lastPath;
        bool below = false;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            const std::string_view path = ColumnBytes(statement, 2);
            if (path != lastPath) {
                lastPath.assign(path);
                below = path.starts_with(parent);
                if (below) {
                    const std::string_view subKey = path.substr(parent.size());
                    keyPaths.push_back({static_cast<quint32>(keyPathTexts.size()),
                                        static_cast<quint32>(subKey.size()),
                                        FoldedNames::HashOf(subKey)});
                    keyPathTexts.append(subKey);
                    if (keyPaths.size() == kNamesFoldedAside) {
                        folded = RunBesideWhen(
                            true, [&subKeyNames] { return FoldedNames(subKeyNames()); });
                    }
                }
            }
            if (!below) {
                continue;
            }
            const std::string_view name = ColumnBytes(statement, 3);
            size_t n = 0;
            while (n < names && ViewOf(foldedNames[n]) != name) {
                ++n;
            }
            if (n == names) {
                continue;
            }
            QString text = TextOfRow(statement, &shortTexts);
            if (!text.isEmpty()) {
                rows.push_back({static_cast<quint32>(keyPaths.size() - 1), static_cast<quint32>(n),
                                std::move(text)});
            }
        }
    }
    if (rc != SQLITE_DONE) {
        ReplacedWhenDamaged(rc);
        return false;
    }
    // Each lookup reads a slot and a text at random places of a table too large for the cache:
    // asked for some key paths ahead, they are there when their turn comes.
    constexpr size_t kSlotsAhead = 16;
    constexpr size_t kTextsAhead = 8;
    const FoldedNames foldedSubKeys = folded.valid() ? folded.get() : FoldedNames(subKeyNames());
    for (size_t i = 0; i < keyPaths.size(); ++i) {
        if (i + kSlotsAhead < keyPaths.size()) {
            foldedSubKeys.PrefetchSlot(keyPaths[i + kSlotsAhead].hash);
        }
        if (i + kTextsAhead < keyPaths.size()) {
            foldedSubKeys.PrefetchText(keyPaths[i + kTextsAhead].hash);
        }
        KeyPath& keyPath = keyPaths[i];
        keyPath.subKey = foldedSubKeys.Find(
            std::string_view(keyPathTexts).substr(keyPath.begin, keyPath.size), keyPath.hash);
    }
    // The rows handed over in the order of their sub-keys, so that the taker writes the values
    // one after the other rather than at random places. The number of rows of each sub-key,
    // counted one place up: summed up, each place tells where its rows begin in `order`.
    const auto subKeys = static_cast<size_t>(subKeyNames().size());
    std::vector<quint32> placeOf(subKeys + 1);
    for (const Row& row : rows) {
        if (const size_t subKey = keyPaths[row.keyPath].subKey; subKey != FoldedNames::kNone) {
            ++placeOf[subKey + 1];
        }
    }
    for (size_t subKey = 1; subKey <= subKeys; ++subKey) {
        placeOf[subKey] += placeOf[subKey - 1];
    }
    std::vector<quint32> order(placeOf[subKeys]);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (const size_t subKey = keyPaths[rows[i].keyPath].subKey; subKey != FoldedNames::kNone) {
            order[placeOf[subKey]++] = static_cast<quint32>(i);
        }
    }
    // The taker reads each text's first characters (a title's), which lie at random places too:
    // a row is fetched ahead first, its text once the row is there.
    constexpr size_t kRowsAhead = 16;
    constexpr size_t kRowTextsAhead = 8;
    for (size_t k = 0; k < order.size(); ++k) {
        if (k + kRowsAhead < order.size()) {
            Prefetch(&rows[order[k + kRowsAhead]]);
        }
        if (k + kRowTextsAhead < order.size()) {
            Prefetch(rows[order[k + kRowTextsAhead]].text.constData());
        }
        Row& row = rows[order[k]];
        // Every sub-key of the chain gets the text; the last one takes it.
        const auto n = static_cast<qsizetype>(row.name);
        size_t at = keyPaths[row.keyPath].subKey;
        for (size_t next = 0; (next = foldedSubKeys.NextAlike(at)) != FoldedNames::kNone;
             at = next) {
            take(static_cast<qsizetype>(at), n, row.text);
        }
        take(static_cast<qsizetype>(at), n, std::move(row.text));
    }
    return true;
}

QString SqliteKeyValueStore::ReadFromKeyValues(const QByteArray& foldedPath,
                                               const QByteArray& foldedName) {
    if (!keyValuesLoaded_) {
        keyValues_.clear();
        BindUtf8(readKey_.get(), 1, foldedPath);
        int rc = SQLITE_ROW;
        {
            const auto reset = ResetAtScopeEnd(readKey_.get());
            while ((rc = sqlite3_step(readKey_.get())) == SQLITE_ROW) {
                const auto* name = static_cast<const char*>(sqlite3_column_blob(readKey_.get(), 2));
                keyValues_.push_back({QByteArray(name, sqlite3_column_bytes(readKey_.get(), 2)),
                                      TextOfRow(readKey_.get())});
            }
        }
        keyValuesLoaded_ = rc == SQLITE_DONE;
        if (!keyValuesLoaded_) {
            keyValues_.clear();  // a failed read is the empty text
            ReplacedWhenDamaged(rc);
            return {};
        }
    }
    for (const KeyValue& value : keyValues_) {
        if (value.foldedName == foldedName) {
            return value.text;
        }
    }
    return {};
}

void SqliteKeyValueStore::RegistryWriteString(const QString& keyPath, const QString& valueName,
                                              const QString& text) {
    WriteValue(keyPath, valueName, text.toUtf8());
}

void SqliteKeyValueStore::RegistryWriteJoinedList(const QString& keyPath, const QString& valueName,
                                                  const QList<QStringView>& entries) {
    WriteValue(keyPath, valueName, JoinListUtf8(entries));
}

void SqliteKeyValueStore::WriteValue(const QString& keyPath, const QString& valueName,
                                     const QByteArray& utf8) {
    if (!upsertValue_) {
        qCWarning(lcStore) << "the store is read-only; not written:" << valueName << "of"
                           << keyPath;
        return;
    }
    const QString folder = Folder();
    if (batchDepth_ > 0 && batchWriteFailed_) {
        // The batch's writes stand or fall together: after one failed, the rest are not made.
        qCWarning(lcStore) << "a write of this batch failed; not written:" << valueName << "of"
                           << keyPath;
        ReportWriteFailure(folder, batchFailureCause_);
        return;
    }
    WriteFailureCause cause = WriteFailureCause::Other;
    // A write that finds the file damaged is made once more, in the store that replaced it.
    for (int attempt = 0; attempt < 2 && upsertValue_; ++attempt) {
        keyValuesLoaded_ = false;
        // Inside a batch the write joins the batch's transaction.
        const bool ownTransaction = sqlite3_get_autocommit(db_.get()) != 0;
        int rc = ownTransaction ? RunToEnd(beginImmediate_.get()) : SQLITE_DONE;
        if (rc == SQLITE_DONE) {
            rc = AddKeyAndAncestors(keyPath);
        }
        if (rc == SQLITE_DONE) {
            rc = StoreValue(keyPath, valueName, utf8);
        }
        if (rc == SQLITE_DONE && ownTransaction) {
            rc = RunToEnd(commit_.get());
        }
        if (rc == SQLITE_DONE) {
            return;
        }
        LogFailedWrite(db_.get(), keyPath, valueName);
        cause = CauseOf(rc);
        // A failed write inside a batch takes the batch's earlier writes with it, so that no
        // record is left half written; SQLite may have rolled back already.
        if (sqlite3_get_autocommit(db_.get()) == 0) {
            RunToEnd(rollback_.get());
        }
        if (!ReplacedWhenDamaged(rc)) {
            batchWriteFailed_ = batchDepth_ > 0;
            batchFailureCause_ = cause;
            break;
        }
    }
    ReportWriteFailure(folder, cause);
}

void SqliteKeyValueStore::BeginBatch() {
    keyValuesLoaded_ = false;
    keyReadOnce_ = false;
    if (batchDepth_++ == 0 && begin_) {
        ReplacedWhenDamaged(RunToEnd(begin_.get()));
    }
}

void SqliteKeyValueStore::EndBatch() {
    if (--batchDepth_ != 0) {
        return;
    }
    keyValuesLoaded_ = false;
    keyValues_ = {};
    batchWriteFailed_ = false;
    if (!begin_ || sqlite3_get_autocommit(db_.get()) != 0) {
        return;
    }
    if (const int rc = RunToEnd(commit_.get()); rc != SQLITE_DONE) {
        qCWarning(lcStore) << "committing a batch of writes failed:" << sqlite3_errmsg(db_.get());
        const QString folder = Folder();
        const WriteFailureCause cause = CauseOf(rc);
        RunToEnd(rollback_.get());
        if (!ReplacedWhenDamaged(rc) && upsertValue_) {
            ReportWriteFailure(folder, cause);
        }
    }
}

QString SqliteKeyValueStore::Folder() const {
    const char* file = db_ ? sqlite3_db_filename(db_.get(), "main") : nullptr;
    if (file == nullptr || *file == '\0') {
        return {};
    }
    return QDir::toNativeSeparators(QFileInfo(QString::fromUtf8(file)).absolutePath());
}

const QByteArray& SqliteKeyValueStore::FoldedKeyPath(const QString& keyPath) {
    if (keyPath != lastKeyPath_) {
        lastKeyPath_ = keyPath;
        // Case folding goes character by character, so the parent path, the same for every
        // movie, is folded once.
        const qsizetype nameStart = keyPath.lastIndexOf(u'\\') + 1;
        const QStringView parent = QStringView(keyPath).left(nameStart);
        if (parent != lastParentPath_) {
            lastParentPath_ = parent.toString();
            lastFoldedParentPath_ = Folded(lastParentPath_);
        }
        lastFoldedKeyPath_.resize(0);  // keeps its buffer
        lastFoldedKeyPath_.append(lastFoldedParentPath_);
        AppendFolded(QStringView(keyPath).sliced(nameStart), lastFoldedKeyPath_);
        keyValuesLoaded_ = false;
        keyReadOnce_ = false;
    }
    return lastFoldedKeyPath_;
}

bool SqliteKeyValueStore::HasKey(const QString& keyPath) {
    if (!hasKey_) {
        return false;
    }
    const QByteArray foldedPath = Folded(keyPath);
    BindUtf8(hasKey_.get(), 1, foldedPath);
    int rc = SQLITE_OK;
    {
        const auto reset = ResetAtScopeEnd(hasKey_.get());
        rc = sqlite3_step(hasKey_.get());
    }
    ReplacedWhenDamaged(rc);
    return rc == SQLITE_ROW;
}

int SqliteKeyValueStore::AddKeyAndAncestors(const QString& keyPath) {
    for (qsizetype at = keyPath.indexOf(u'\\'); at >= 0; at = keyPath.indexOf(u'\\', at + 1)) {
        if (at > 0) {
            if (const int rc = AddKey(keyPath.left(at)); rc != SQLITE_DONE) {
                return rc;
            }
        }
    }
    return AddKey(keyPath);
}

int SqliteKeyValueStore::AddKey(const QString& keyPath) {
    const QByteArray foldedPath = Folded(keyPath);
    const QByteArray path = keyPath.toUtf8();
    BindUtf8(addKey_.get(), 1, foldedPath);
    BindUtf8(addKey_.get(), 2, path);
    return RunToEnd(addKey_.get());
}

int SqliteKeyValueStore::StoreValue(const QString& keyPath, const QString& valueName,
                                    const QByteArray& utf8) {
    const QByteArray foldedPath = Folded(keyPath);
    const QByteArray foldedName = Folded(valueName);
    const QByteArray path = keyPath.toUtf8();
    const QByteArray name = valueName.toUtf8();
    sqlite3_stmt* statement = upsertValue_.get();
    BindUtf8(statement, 1, foldedPath);
    BindUtf8(statement, 2, foldedName);
    BindUtf8(statement, 3, path);
    BindUtf8(statement, 4, name);
    BindUtf8(statement, 5, utf8);
    return RunToEnd(statement);
}

}  // namespace flickshelf
