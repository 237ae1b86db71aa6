#include "store/SqliteStoreOpening.h"

#include "store/SqliteSchema.h"
#include "store/StoreLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace flickshelf {

using namespace Qt::StringLiterals;

namespace {

constexpr int kBusyTimeoutMs = 5000;

const QString kStoreFileName = u"store.sqlite3"_s;
const QString kDamagedInfix = u".damaged-"_s;
const QString kStampFormat = u"yyyyMMdd-HHmmss"_s;
const QStringList kCompanionSuffixes = {u"-wal"_s, u"-shm"_s};

const QString kReplacedMessage =
    u"The settings store was damaged and could not be read. Flickshelf has kept it as %1 and "
    u"started a new, empty store."_s;
// %2 names what is write-protected: the folder, the file itself or one of its companion files.
const QString kWriteProtectedMessage =
    u"Flickshelf cannot write to its settings store %1, because %2 is write-protected. Stored "
    u"settings and movie information can be read, but changes made in this session will not be "
    u"saved."_s;
// For a store that SQLite would not open for writing for another reason (see the log).
const QString kReadOnlyMessage =
    u"Flickshelf cannot write to its settings store %1. Stored settings and movie information "
    u"can be read, but changes made in this session will not be saved."_s;
const QString kUnavailableMessage =
    u"Flickshelf cannot open its settings store %1. It runs without stored settings, and changes "
    u"made in this session will not be saved."_s;
const QString kNewerVersionMessage =
    u"The settings store %1 was written by a newer version of Flickshelf. Its settings and "
    u"movie information can be read, but nothing will be saved in this session."_s;
const QString kUnreadableMessage =
    u"The settings store %1 was written by a newer version of Flickshelf in a form this version "
    u"cannot read. It is left as it is; Flickshelf runs without stored settings, and nothing will "
    u"be saved in this session."_s;
const QString kDamagedReadOnlyMessage =
    u"The settings store %1 is damaged and can no longer be read. It is left as it is; nothing "
    u"more is read from it, and nothing will be saved in this session."_s;
const QString kKeptNote = u" The damaged store was kept as %1."_s;

// Unreadable: a store whose schema this build's SQLite cannot parse, as a newer build may write
// it; its pages are sound, so it is not damaged.
enum class Failure { None, Damaged, NewerVersion, Unreadable, Other };

struct Connection {
    SqliteConnection db;
    Failure failure = Failure::None;
    QString detail;
    bool newerVersion = false;  // a read-only connection to a newer version's store
};

bool IsDamage(int rc) {
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

bool IsReadableFile(const QString& path) {
    QFile file(path);
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly);
}

// A file that SQLite cannot open counts as damaged only when it is no readable file at all, so a
// passing trouble with the lock files never puts a sound store aside.
Failure Classify(int rc, const QString& path) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return Failure::Damaged;
        case SQLITE_CANTOPEN:
            return IsReadableFile(path) ? Failure::Other : Failure::Damaged;
        default:
            return Failure::Other;
    }
}

constexpr QStringView kSchemaNotParsed = u"malformed database schema";

Connection Failed(int rc, sqlite3* db, const QString& path, const QString& step) {
    const QString error = SqliteErrorText(db);
    const Failure failure = (rc & 0xff) == SQLITE_CORRUPT && error.startsWith(kSchemaNotParsed)
                                ? Failure::Unreadable
                                : Classify(rc, path);
    return {nullptr, failure, step + u": "_s + error};
}

// The checks on the way to the window cost the same for any size of store: the file header,
// the schema and the version row are read. Damage elsewhere in the file is found by the read or
// write that meets it (see SqliteKeyValueStore::SetDamageRecovery).
Connection CheckedConnection(SqliteConnection db, const QString& path, int& version) {
    const int rc = ReadSchemaVersion(db.get(), version);
    if (rc != SQLITE_OK) {
        return Failed(rc, db.get(), path, u"schema version"_s);
    }
    if (version > kStoreSchemaVersion) {
        return {std::move(db), Failure::NewerVersion,
                u"schema version %1 is newer than this program's %2"_s.arg(version).arg(
                    kStoreSchemaVersion)};
    }
    return {std::move(db), Failure::None, {}};
}

int SetWriteAheadLog(sqlite3* db) {
    SqliteStatement mode = PrepareStatement(db, "PRAGMA journal_mode = WAL");
    if (!mode) {
        return sqlite3_extended_errcode(db);
    }
    // A file system without shared memory keeps the rollback journal, which is durable too.
    const int rc = RunToEnd(mode.get());
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

SqliteConnection OpenHandle(const QByteArray& name, int flags, int& rc) {
    sqlite3* raw = nullptr;
    rc = sqlite3_open_v2(name.constData(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    SqliteConnection db(raw);
    if (db) {
        sqlite3_extended_result_codes(db.get(), 1);
        sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    }
    return db;
}

Connection ConnectReadWrite(const QString& path, const QStringList& shownValueNames) {
    int rc = SQLITE_OK;
    SqliteConnection db =
        OpenHandle(QFile::encodeName(path), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
    if (rc != SQLITE_OK) {
        return Failed(rc, db.get(), path, u"open"_s);
    }
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        return {nullptr, Failure::Other, u"SQLite opened the file read-only"_s};
    }
    // Until the file has passed its checks, closing must not fold the log into it: a damaged
    // store is kept aside as it was found, and a newer version's store is left as it is.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The version is read before anything is set, so a newer version's store is never changed.
    int version = 0;
    Connection checked = CheckedConnection(std::move(db), path, version);
    if (checked.failure != Failure::None) {
        checked.db.reset();
        return checked;
    }
    db = std::move(checked.db);
    // Large pages hold most of a movie's record in one or two pages, which speeds up the library
    // rebuild. Takes effect in a new store only.
    rc = ExecuteSql(db.get(), "PRAGMA page_size = 16384");
    if (rc == SQLITE_OK) {
        rc = SetWriteAheadLog(db.get());
    }
    if (rc == SQLITE_OK) {
        rc = ExecuteSql(db.get(), "PRAGMA synchronous = FULL");
    }
    if (rc != SQLITE_OK) {
        return Failed(rc, db.get(), path, u"set-up"_s);
    }
    const bool newStore = version == 0;
    rc = UpgradeSchema(db.get(), version);
    if (rc == SQLITE_OK && version > kStoreSchemaVersion) {
        // Another program upgraded the store since the check.
        return {nullptr, Failure::NewerVersion, u"schema version %1"_s.arg(version)};
    }
    if (rc != SQLITE_OK) {
        return Failed(rc, db.get(), path, u"schema"_s);
    }
    // The indexes only speed up reading. A new store gets them at once, at no cost; in a store
    // that lacks them, an earlier build's, making them reads the whole file, so that waits for
    // MakeReadIndexes. One that cannot be made (a full disk) leaves the store writable without it.
    if (newStore) {
        rc = AddReadIndexes(db.get(), shownValueNames);
        if (IsDamage(rc)) {
            return Failed(rc, db.get(), path, u"read indexes"_s);
        }
        if (rc != SQLITE_OK) {
            qCWarning(lcStore).noquote() << "read indexes not made --" << SqliteErrorText(db.get());
        }
    }
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {std::move(db), Failure::None, {}};
}

// Read-only access. The log of the last writer is read too, so the values are the latest ones
// committed. Where the folder does not let the log's index file be made, a store with a log left
// beside it is read by a connection that takes no file locks and keeps the log's index in memory;
// one without a log is read as it lies. Nothing can write in such a folder either.
Connection ConnectReadOnly(const QString& path) {
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
#ifdef Q_OS_UNIX
    const bool logLeft = QFileInfo::exists(path + kCompanionSuffixes.first());
    const char* const kQueries[] = {"?mode=ro",
                                    logLeft ? "?mode=ro&vfs=unix-none" : "?mode=ro&immutable=1"};
#else
    const bool logLeft = false;
    const char* const kQueries[] = {"?mode=ro", "?mode=ro&immutable=1"};
#endif
    Connection result;
    for (const char* query : kQueries) {
        int rc = SQLITE_OK;
        SqliteConnection db = OpenHandle(uri + query, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, rc);
        if (rc == SQLITE_OK && logLeft && query != kQueries[0]) {
            // The log's index is then kept in memory, not in a file beside the store.
            rc = ExecuteSql(db.get(), "PRAGMA locking_mode = EXCLUSIVE");
        }
        if (rc != SQLITE_OK) {
            result = Failed(rc, db.get(), path, u"read-only open"_s);
            continue;
        }
        int version = 0;
        result = CheckedConnection(std::move(db), path, version);
        if (result.failure == Failure::NewerVersion) {
            result.failure = Failure::None;
            result.newerVersion = true;
        }
        // Only a failure to open the log's index tries the next way.
        if (result.failure != Failure::Other) {
            return result;
        }
    }
    return result;
}

bool CanWrite(const QString& path) {
#ifdef Q_OS_UNIX
    // The effective user's rights, not the real user's as access() would check.
    return faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
#else
    return QFileInfo(path).isWritable();
#endif
}

// A start that found the store file write-protected leaves the log and its index with the file's
// mode then (SQLite gives them the store file's). Once the file is writable again they are given
// its mode again, which changes no byte; the first one that stays write-protected is returned.
QString WriteProtectedCompanion(const QString& path) {
    for (const QString& suffix : kCompanionSuffixes) {
        QString companion = path + suffix;
        if (!QFileInfo::exists(companion) || CanWrite(companion)) {
            continue;
        }
        if (!QFileInfo::exists(path) ||
            !QFile::setPermissions(companion, QFile::permissions(path)) || !CanWrite(companion)) {
            return companion;
        }
    }
    return {};
}

QString FileNamed(const QString& path) {
    return u"the file "_s + QDir::toNativeSeparators(path);
}

bool AnyExists(const QString& base) {
    if (QFileInfo::exists(base)) {
        return true;
    }
    for (const QString& suffix : kCompanionSuffixes) {
        if (QFileInfo::exists(base + suffix)) {
            return true;
        }
    }
    return false;
}

// Renames the store file and its -wal and -shm files to a name stamped with `now`; the kept path,
// or the empty text when the store file stayed where it was.
QString KeepDamagedFile(const QString& path, const QDateTime& now) {
    const QString stamped = path + kDamagedInfix + now.toString(kStampFormat);
    QString kept = stamped;
    for (int n = 2; AnyExists(kept); ++n) {
        kept = stamped + u'-' + QString::number(n);
    }
    QDir dir;
    if (!dir.rename(path, kept)) {
        return {};
    }
    for (const QString& suffix : kCompanionSuffixes) {
        // A log left behind would be replayed into the new store, so it must go with the file.
        if (QFileInfo::exists(path + suffix) && !dir.rename(path + suffix, kept + suffix)) {
            dir.rename(kept, path);
            return {};
        }
    }
    return kept;
}

const char* StatusName(StoreOpenStatus status) {
    switch (status) {
        case StoreOpenStatus::Opened:
            return "store opened";
        case StoreOpenStatus::ReplacedDamagedStore:
            return "damaged store kept aside, a new one started";
        case StoreOpenStatus::ReadOnly:
            return "store opened read-only";
        case StoreOpenStatus::Unavailable:
            break;
    }
    return "store unavailable";
}

StoreOpenResult Result(SqliteConnection db, SqliteKeyValueStore::Access access,
                       const QStringList& shownValueNames, StoreOpenStatus status, QString message,
                       QString detail) {
    if (!detail.isEmpty()) {
        qCWarning(lcStore).noquote() << StatusName(status) << "--" << detail;
    }
    return {std::make_unique<SqliteKeyValueStore>(std::move(db), access, shownValueNames),
            status,
            std::move(message),
            std::move(detail),
            {}};
}

StoreOpenResult Unavailable(const QString& path, const QString& detail, const QString& kept = {}) {
    QString message = kUnavailableMessage.arg(QDir::toNativeSeparators(path));
    if (!kept.isEmpty()) {
        message += kKeptNote.arg(QDir::toNativeSeparators(kept));
    }
    StoreOpenResult result = Result(nullptr, SqliteKeyValueStore::Access::ReadOnly, {},
                                    StoreOpenStatus::Unavailable, message, detail);
    result.keptDamagedFile = kept;
    return result;
}

StoreOpenResult Unreadable(const QString& path, const QString& detail) {
    return Result(nullptr, SqliteKeyValueStore::Access::ReadOnly, {}, StoreOpenStatus::Unavailable,
                  kUnreadableMessage.arg(QDir::toNativeSeparators(path)), detail);
}

// The damaged file kept aside and a new store in its place: the connection (null when none
// could be made) and what the user is told.
struct Replacement {
    SqliteConnection db;
    QString userMessage;
    QString detail;
    QString kept;
};

Replacement ReplaceDamagedFile(const QString& path, const QStringList& shownValueNames,
                               const QString& damage, const QDateTime& now) {
    const QString kept = KeepDamagedFile(path, now);
    if (kept.isEmpty()) {
        return {nullptr,
                kUnavailableMessage.arg(QDir::toNativeSeparators(path)),
                damage + u"; the damaged file could not be renamed"_s,
                {}};
    }
    Connection fresh = ConnectReadWrite(path, shownValueNames);
    if (fresh.failure != Failure::None) {
        return {nullptr,
                kUnavailableMessage.arg(QDir::toNativeSeparators(path)) +
                    kKeptNote.arg(QDir::toNativeSeparators(kept)),
                damage + u"; new store: "_s + fresh.detail, kept};
    }
    return {std::move(fresh.db), kReplacedMessage.arg(QDir::toNativeSeparators(kept)), damage,
            kept};
}

StoreOpenResult ReplaceDamaged(const QString& path, const QStringList& shownValueNames,
                               const QString& damage, const QDateTime& now) {
    Replacement replacement = ReplaceDamagedFile(path, shownValueNames, damage, now);
    const bool available = replacement.db != nullptr;
    StoreOpenResult result = Result(
        std::move(replacement.db),
        available ? SqliteKeyValueStore::Access::ReadWrite : SqliteKeyValueStore::Access::ReadOnly,
        shownValueNames,
        available ? StoreOpenStatus::ReplacedDamagedStore : StoreOpenStatus::Unavailable,
        replacement.userMessage, replacement.detail);
    result.keptDamagedFile = replacement.kept;
    return result;
}

StoreOpenResult OpenStoreFile(const QString& path, const QString& dataFolder,
                              const QStringList& shownValueNames, const QDateTime& now) {
    if (!QDir().mkpath(dataFolder)) {
        return Unavailable(path, u"the data folder cannot be made"_s);
    }
    const bool folderWritable = CanWrite(dataFolder);
    const bool exists = QFileInfo::exists(path);
    QString protectedPart;
    if (!folderWritable) {
        protectedPart = u"the folder "_s + QDir::toNativeSeparators(dataFolder);
    } else if (exists && !CanWrite(path)) {
        protectedPart = u"the file itself"_s;
    } else if (const QString companion = WriteProtectedCompanion(path); !companion.isEmpty()) {
        protectedPart = FileNamed(companion);
    }
    QString detail = protectedPart + u" is write-protected"_s;
    if (protectedPart.isEmpty()) {
        Connection connection = ConnectReadWrite(path, shownValueNames);
        if (connection.failure == Failure::None) {
            return Result(std::move(connection.db), SqliteKeyValueStore::Access::ReadWrite,
                          shownValueNames, StoreOpenStatus::Opened, {}, {});
        }
        if (connection.failure == Failure::Damaged) {
            return ReplaceDamaged(path, shownValueNames, connection.detail, now);
        }
        if (connection.failure == Failure::Unreadable) {
            return Unreadable(path, connection.detail);
        }
        // A newer version's store is read, never written: it is opened again read-only.
        detail = connection.detail;
    }
    QString message = protectedPart.isEmpty() ? kReadOnlyMessage.arg(QDir::toNativeSeparators(path))
                                              : kWriteProtectedMessage.arg(
                                                    QDir::toNativeSeparators(path), protectedPart);
    if (!exists) {
        return Unavailable(path, detail);
    }
    Connection connection = ConnectReadOnly(path);
    if (connection.newerVersion) {
        detail = connection.detail;
        message = kNewerVersionMessage.arg(QDir::toNativeSeparators(path));
    }
    if (connection.failure == Failure::None) {
        return Result(std::move(connection.db), SqliteKeyValueStore::Access::ReadOnly,
                      shownValueNames, StoreOpenStatus::ReadOnly, message, detail);
    }
    if (connection.failure == Failure::Unreadable) {
        return Unreadable(path, connection.detail);
    }
    // A store that can only be read is never renamed, damaged or not.
    return Unavailable(path, detail + u"; "_s + connection.detail);
}

}  // namespace

QString StoreFilePath(const QString& dataFolder) {
    return QDir(dataFolder).filePath(kStoreFileName);
}

StoreOpenResult OpenSqliteStore(const QString& dataFolder, const QStringList& shownValueNames,
                                const QDateTime& now) {
    const QString path = StoreFilePath(dataFolder);
    StoreOpenResult result = OpenStoreFile(path, dataFolder, shownValueNames, now);
    if (result.status == StoreOpenStatus::ReadOnly) {
        // A store that is only read stays as it is: the damage is told, and the store goes unused.
        result.store->SetDamageRecovery([path](const QString& detail) {
            qCWarning(lcStore).noquote() << "read-only store damaged, no longer read --" << detail;
            return SqliteKeyValueStore::Replacement{
                nullptr, kDamagedReadOnlyMessage.arg(QDir::toNativeSeparators(path))};
        });
        return result;
    }
    // Damage met later is handled as at the open, at the time it is met.
    result.store->SetDamageRecovery([path, shownValueNames](const QString& detail) {
        Replacement replacement =
            ReplaceDamagedFile(path, shownValueNames, detail, QDateTime::currentDateTime());
        return SqliteKeyValueStore::Replacement{std::move(replacement.db), replacement.userMessage};
    });
    return result;
}

std::unique_ptr<SqliteKeyValueStore> OpenSqliteReadAhead(const QString& dataFolder,
                                                         const QStringList& shownValueNames) {
    const QString path = StoreFilePath(dataFolder);
    if (!QFileInfo::exists(path)) {
        return nullptr;
    }
    int rc = SQLITE_OK;
    SqliteConnection db = OpenHandle(QFile::encodeName(path), SQLITE_OPEN_READONLY, rc);
    int version = 0;
    if (rc != SQLITE_OK || ReadSchemaVersion(db.get(), version) != SQLITE_OK ||
        version != kStoreSchemaVersion) {
        return nullptr;
    }
    auto reader = std::make_unique<SqliteKeyValueStore>(
        std::move(db), SqliteKeyValueStore::Access::ReadOnly, shownValueNames);
    if (!reader->ReadsShownValuesInOnePass() || !reader->KeepsLog()) {
        return nullptr;
    }
    return reader;
}

}  // namespace flickshelf
