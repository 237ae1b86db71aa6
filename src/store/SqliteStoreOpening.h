#pragma once

#include "store/SqliteKeyValueStore.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

namespace flickshelf {

enum class StoreOpenStatus {
    Opened,                // all is well
    ReplacedDamagedStore,  // the old file was kept aside and a new, empty store started
    ReadOnly,              // reads work as far as the file allows; writes are dropped
    Unavailable,           // nothing can be read or written this run
};

struct StoreOpenResult {
    std::unique_ptr<SqliteKeyValueStore> store;  // never null
    StoreOpenStatus status = StoreOpenStatus::Opened;
    // For a message box titled "Flickshelf", shown once; empty when the status is Opened.
    QString userMessage;
    // The technical cause, for a log; empty when the status is Opened.
    QString detail;
    // Where the damaged file was kept, when one was.
    QString keptDamagedFile;
};

// The store file inside the data folder.
QString StoreFilePath(const QString& dataFolder);

// Opens the store file in `dataFolder`, making the folder when it is missing. A damaged file (not
// a database, failing its integrity check, or not openable) is renamed to
// "store.sqlite3.damaged-<yyyyMMdd-HHmmss>" at `now`, together with its -wal and -shm files, and a
// new store starts in its place. A folder or file that cannot be written gives a read-only store.
// Never throws; the result tells what happened. The values named in `shownValueNames` (those the
// movie list shows for every movie) get an index of their own: at once in a new store, through
// the store's MakeReadIndexes in one that lacks it.
StoreOpenResult OpenSqliteStore(const QString& dataFolder, const QStringList& shownValueNames,
                                const QDateTime& now = QDateTime::currentDateTime());

// A read-only connection of its own to the store file in `dataFolder`, for reading on another
// thread while the program opens and uses the store: null unless the file exists, has the
// current schema, keeps a write-ahead log (so that neither connection waits for the other) and
// has the index of shown values. It meets damage without recovering from it (the connection is
// then dropped) and makes or changes no file.
std::unique_ptr<SqliteKeyValueStore> OpenSqliteReadAhead(const QString& dataFolder,
                                                         const QStringList& shownValueNames);

}  // namespace flickshelf
