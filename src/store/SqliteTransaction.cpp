/*
 * BEGIN's result and the commit flag together decide whether the destructor sends ROLLBACK.
 */
#include "store/SqliteTransaction.h"

#include "store/SqliteHandles.h"

namespace flickshelf {

SqliteTransaction::SqliteTransaction(sqlite3* db)
    : db_(db), beginResult_(ExecuteSql(db, "BEGIN IMMEDIATE")) {}

SqliteTransaction::~SqliteTransaction() {
    if (beginResult_ == SQLITE_OK && !committed_) {
        ExecuteSql(db_, "ROLLBACK");
    }
}

int SqliteTransaction::Commit() {
    const int rc = ExecuteSql(db_, "COMMIT");
    // A COMMIT that fails as busy leaves the transaction open, so the flag must stay false for the
    // destructor.
    committed_ = rc == SQLITE_OK;
    return rc;
}

}  // namespace flickshelf
