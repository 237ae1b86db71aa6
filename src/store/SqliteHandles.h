#pragma once

#include <sqlite3.h>

#include <QScopeGuard>
#include <QString>

#include <memory>

namespace flickshelf {

struct SqliteCloser {
    // close_v2 defers the close until every statement of the connection is finalized, so owners
    // need not order their members.
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct SqliteFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

using SqliteConnection = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

// The prepared statement, or null when `sql` does not prepare (see sqlite3_errmsg).
SqliteStatement PrepareStatement(sqlite3* db, const char* sql);

// Steps `statement` to its end and resets it; SQLITE_DONE when it ran through.
int RunToEnd(sqlite3_stmt* statement);

// Runs one or more statements without results; SQLITE_OK when all ran.
int ExecuteSql(sqlite3* db, const char* sql);

// The connection's last error as a technical detail.
QString SqliteErrorText(sqlite3* db);

// Resets `statement` when the returned guard's scope ends, so a stepped read never keeps its
// snapshot open. Keep the guard after the buffers bound to the statement, so the reset comes first.
[[nodiscard]] inline auto ResetAtScopeEnd(sqlite3_stmt* statement) {
    return qScopeGuard([statement] { sqlite3_reset(statement); });
}

}  // namespace flickshelf
