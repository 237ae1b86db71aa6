// The transaction guard of the schema steps: what stays after its scope, for each way out.
#include "store/SqliteHandles.h"
#include "store/SqliteTransaction.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace flickshelf {
namespace {

SqliteConnection OpenInMemory() {
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    SqliteConnection db(raw);
    // A deferred foreign key makes COMMIT itself fail and leaves the transaction open.
    EXPECT_EQ(ExecuteSql(db.get(),
                         "PRAGMA foreign_keys = ON;"
                         "CREATE TABLE parent (id INTEGER PRIMARY KEY);"
                         "CREATE TABLE child (parent_id INTEGER REFERENCES parent (id)"
                         " DEFERRABLE INITIALLY DEFERRED)"),
              SQLITE_OK);
    return db;
}

int CountRows(sqlite3* db, const char* table) {
    const std::string sql = std::string("SELECT count(*) FROM ") + table;
    SqliteStatement select = PrepareStatement(db, sql.c_str());
    EXPECT_EQ(sqlite3_step(select.get()), SQLITE_ROW);
    return sqlite3_column_int(select.get(), 0);
}

struct WayOut {
    const char* name;
    const char* table;
    const char* insert;
    bool commit;
    int commitResult;  // when committing
    int rowsAfter;     // in `table`
};

void PrintTo(const WayOut& way, std::ostream* out) {
    *out << way.name;
}

class SqliteTransactionWayOut : public testing::TestWithParam<WayOut> {};

TEST_P(SqliteTransactionWayOut, KeepsOnlyWhatWasCommitted) {
    const WayOut& way = GetParam();
    const SqliteConnection db = OpenInMemory();
    {
        SqliteTransaction transaction(db.get());
        ASSERT_EQ(transaction.BeginResult(), SQLITE_OK);
        ASSERT_EQ(ExecuteSql(db.get(), way.insert), SQLITE_OK);
        if (way.commit) {
            EXPECT_EQ(transaction.Commit() & 0xff, way.commitResult);
        }
    }
    EXPECT_NE(sqlite3_get_autocommit(db.get()), 0) << "a transaction is still open";
    EXPECT_EQ(CountRows(db.get(), way.table), way.rowsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SqliteTransactionWayOut,
    testing::Values(
        WayOut{"Committed", "parent", "INSERT INTO parent (id) VALUES (1)", true, SQLITE_OK, 1},
        WayOut{"LeftWithoutCommit", "parent", "INSERT INTO parent (id) VALUES (1)", false, 0, 0},
        WayOut{"CommitRefused", "child", "INSERT INTO child (parent_id) VALUES (7)", true,
               SQLITE_CONSTRAINT, 0}),
    [](const testing::TestParamInfo<WayOut>& way) { return std::string(way.param.name); });

// A transaction that could not begin rolls nothing back: here the one already open on the
// connection stays, with its writes.
TEST(SqliteTransactionTest, ThatCannotBeginLeavesTheOpenTransactionAlone) {
    const SqliteConnection db = OpenInMemory();
    ASSERT_EQ(ExecuteSql(db.get(), "BEGIN; INSERT INTO parent (id) VALUES (1)"), SQLITE_OK);
    {
        const SqliteTransaction inner(db.get());
        EXPECT_NE(inner.BeginResult(), SQLITE_OK);
    }
    EXPECT_EQ(sqlite3_get_autocommit(db.get()), 0);
    EXPECT_EQ(ExecuteSql(db.get(), "COMMIT"), SQLITE_OK);
    EXPECT_EQ(CountRows(db.get(), "parent"), 1);
}

}  // namespace
}  // namespace flickshelf
