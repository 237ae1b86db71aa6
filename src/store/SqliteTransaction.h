#pragma once

#include <sqlite3.h>

namespace flickshelf {

// A write transaction (BEGIN IMMEDIATE: the write lock is taken at once) that is rolled back when
// the object goes out of scope, unless it was committed.
class SqliteTransaction {
public:
    explicit SqliteTransaction(sqlite3* db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    // SQLITE_OK when the transaction began; otherwise nothing is rolled back.
    int BeginResult() const { return beginResult_; }

    // SQLITE_OK when the transaction is committed; a failed commit is rolled back at scope end.
    int Commit();

private:
    sqlite3* db_;
    int beginResult_;
    bool committed_ = false;
};

}  // namespace flickshelf
