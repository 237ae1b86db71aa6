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
const QString kReadOnlyMessage =
    u"Flickshelf cannot write to its settings store %1. Stored settings and movie information "
    u"can be read, but changes made in this session will not be saved."_s;
const QString kUnavailableMessage =
    u"Flickshelf cannot open its settings store %1. It runs without stored settings, and changes "
    u"made in this session will not be saved."_s;
const QString kKeptNote = u" The damaged store was kept as %1."_s;

enum class Failure { None, Damaged, Other };

struct Connection {
    SqliteConnection db;
    Failure failure = Failure::None;
    QString detail;
};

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

Connection Failed(int rc, sqlite3* db, const QString& path, const QString& step) {
    return {nullptr, Classify(rc, path), step + u": "_s + SqliteErrorText(db)};
}

// SQLITE_OK when the integrity check passes; SQLITE_CORRUPT with its first finding otherwise.
int QuickCheck(sqlite3* db, QString& finding) {
    SqliteStatement check = PrepareStatement(db, "PRAGMA quick_check");
    if (!check) {
        return sqlite3_extended_errcode(db);
    }
    const int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) {
        return rc;
    }
    finding = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0)));
    return finding == u"ok"_s ? SQLITE_OK : SQLITE_CORRUPT;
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

Connection ConnectReadWrite(const QString& path) {
    int rc = SQLITE_OK;
    SqliteConnection db =
        OpenHandle(QFile::encodeName(path), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
    if (rc != SQLITE_OK) {
        return Failed(rc, db.get(), path, u"open"_s);
    }
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        return {nullptr, Failure::Other, u"the file is write-protected"_s};
    }
    // Until the file has passed its check, closing must not fold the log into it: a damaged
    // store is kept aside as it was found.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    QString finding;
    rc = QuickCheck(db.get(), finding);
    if (rc == SQLITE_CORRUPT && !finding.isEmpty()) {
        return {nullptr, Failure::Damaged, u"integrity check: "_s + finding};
    }
    if (rc != SQLITE_OK) {
        return Failed(rc, db.get(), path, u"integrity check"_s);
    }
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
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
    int version = 0;
    rc = UpgradeSchema(db.get(), version);
    if (rc != SQLITE_OK) {
        return Failed(rc, db.get(), path, u"schema"_s);
    }
    if (version > kStoreSchemaVersion) {
        return {nullptr, Failure::Other,
                u"schema version %1 is newer than this program's %2"_s.arg(version).arg(
                    kStoreSchemaVersion)};
    }
    return {std::move(db), Failure::None, {}};
}

// Read-only access; where the folder does not let the lock files be made, the file is read as
// immutable (no other program can change it there either).
Connection ConnectReadOnly(const QString& path) {
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    Connection result;
    for (const char* query : {"?mode=ro", "?mode=ro&immutable=1"}) {
        int rc = SQLITE_OK;
        SqliteConnection db = OpenHandle(uri + query, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, rc);
        QString finding;
        if (rc == SQLITE_OK) {
            rc = QuickCheck(db.get(), finding);
        }
        if (rc == SQLITE_OK) {
            return {std::move(db), Failure::None, {}};
        }
        result = rc == SQLITE_CORRUPT && !finding.isEmpty()
                     ? Connection{nullptr, Failure::Damaged, u"integrity check: "_s + finding}
                     : Failed(rc, db.get(), path, u"read-only open"_s);
        if (result.failure == Failure::Damaged && (rc & 0xff) != SQLITE_CANTOPEN) {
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
                       StoreOpenStatus status, QString message, QString detail) {
    if (!detail.isEmpty()) {
        qCWarning(lcStore).noquote() << StatusName(status) << "--" << detail;
    }
    return {std::make_unique<SqliteKeyValueStore>(std::move(db), access),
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
    StoreOpenResult result = Result(nullptr, SqliteKeyValueStore::Access::ReadOnly,
                                    StoreOpenStatus::Unavailable, message, detail);
    result.keptDamagedFile = kept;
    return result;
}

StoreOpenResult ReplaceDamaged(const QString& path, const QString& damage, const QDateTime& now) {
    const QString kept = KeepDamagedFile(path, now);
    if (kept.isEmpty()) {
        return Unavailable(path, damage + u"; the damaged file could not be renamed"_s);
    }
    Connection fresh = ConnectReadWrite(path);
    if (fresh.failure != Failure::None) {
        return Unavailable(path, damage + u"; new store: "_s + fresh.detail, kept);
    }
    StoreOpenResult result = Result(std::move(fresh.db), SqliteKeyValueStore::Access::ReadWrite,
                                    StoreOpenStatus::ReplacedDamagedStore,
                                    kReplacedMessage.arg(QDir::toNativeSeparators(kept)), damage);
    result.keptDamagedFile = kept;
    return result;
}

}  // namespace

QString StoreFilePath(const QString& dataFolder) {
    return QDir(dataFolder).filePath(kStoreFileName);
}

StoreOpenResult OpenSqliteStore(const QString& dataFolder, const QDateTime& now) {
    const QString path = StoreFilePath(dataFolder);
    if (!QDir().mkpath(dataFolder)) {
        return Unavailable(path, u"the data folder cannot be made"_s);
    }
    const bool folderWritable = CanWrite(dataFolder);
    const bool exists = QFileInfo::exists(path);
    QString detail = u"the folder or the file is write-protected"_s;
    if (folderWritable && (!exists || CanWrite(path))) {
        Connection connection = ConnectReadWrite(path);
        if (connection.failure == Failure::None) {
            return Result(std::move(connection.db), SqliteKeyValueStore::Access::ReadWrite,
                          StoreOpenStatus::Opened, {}, {});
        }
        if (connection.failure == Failure::Damaged) {
            return ReplaceDamaged(path, connection.detail, now);
        }
        detail = connection.detail;
    }
    if (!exists) {
        return Unavailable(path, detail);
    }
    Connection connection = ConnectReadOnly(path);
    if (connection.failure == Failure::None) {
        return Result(std::move(connection.db), SqliteKeyValueStore::Access::ReadOnly,
                      StoreOpenStatus::ReadOnly,
                      kReadOnlyMessage.arg(QDir::toNativeSeparators(path)), detail);
    }
    if (connection.failure == Failure::Damaged && folderWritable) {
        return ReplaceDamaged(path, connection.detail, now);
    }
    return Unavailable(path, detail + u"; "_s + connection.detail);
}

}  // namespace flickshelf
