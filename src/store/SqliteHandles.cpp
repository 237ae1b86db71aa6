/*
 * Wraps SQLite's C calls so that callers get owned statements, plain result codes and Qt text.
 */
#include "store/SqliteHandles.h"

namespace flickshelf {

SqliteStatement PrepareStatement(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return SqliteStatement(statement);
}

int RunToEnd(sqlite3_stmt* statement) {
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) {
        rc = sqlite3_step(statement);
    }
    // The reset lets the statement be bound and run again; rc still holds what the last step
    // returned.
    sqlite3_reset(statement);
    return rc;
}

int ExecuteSql(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

QString SqliteErrorText(sqlite3* db) {
    if (db == nullptr) {
        // SQLite's open calls leave a null handle only when they cannot allocate one, hence the
        // out-of-memory text.
        return QString::fromUtf8(sqlite3_errstr(SQLITE_NOMEM));
    }
    return QString::fromUtf8(sqlite3_errmsg(db));
}

}  // namespace flickshelf
