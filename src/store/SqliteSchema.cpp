/*
 * Builds the tables of a store step by step and adds the partial index that serves the shown
 * values. UpgradeSchema loops: each turn opens a transaction, reads the version with
 * ReadSchemaVersion, then either stops or has RunSchemaStep run one entry of kSchemaSteps and
 * record the new version. That version lives in the store itself, so an interrupted upgrade goes
 * on from the last committed step. AddReadIndexes needs registry_values, so it comes after the
 * upgrade.
 */
#include "store/SqliteSchema.h"

#include "store/SqliteHandles.h"
#include "store/SqliteTransaction.h"

#include <array>
#include <string>

namespace flickshelf {

namespace {

// Step n takes the store from version n to n + 1.
constexpr std::array<const char*, kStoreSchemaVersion> kSchemaSteps = {
    R"sql(
    CREATE TABLE schema_version (version INTEGER NOT NULL);
    CREATE TABLE registry_keys (
        folded_key_path TEXT NOT NULL PRIMARY KEY,
        key_path TEXT NOT NULL
    ) WITHOUT ROWID;
    CREATE TABLE registry_values (
        folded_key_path TEXT NOT NULL,
        folded_value_name TEXT NOT NULL,
        key_path TEXT NOT NULL,
        value_name TEXT NOT NULL,
        value_type INTEGER NOT NULL,
        data BLOB
    );
    CREATE UNIQUE INDEX registry_values_by_folded_name
        ON registry_values (folded_key_path, folded_value_name);
    )sql",
};

// Runs inside the caller's transaction, so the tables and the version row are committed together.
// `from` indexes kSchemaSteps and must be below kStoreSchemaVersion: 0 runs the first entry and
// records 1.
int RunSchemaStep(sqlite3* db, int from) {
    int rc = ExecuteSql(db, kSchemaSteps[static_cast<size_t>(from)]);
    if (rc != SQLITE_OK) {
        return rc;
    }
    rc = ExecuteSql(db, "DELETE FROM schema_version");
    if (rc != SQLITE_OK) {
        return rc;
    }
    SqliteStatement insert =
        PrepareStatement(db, "INSERT INTO schema_version (version) VALUES (?1)");
    if (!insert) {
        return sqlite3_errcode(db);
    }
    sqlite3_bind_int(insert.get(), 1, from + 1);
    rc = RunToEnd(insert.get());
    // A finished statement reports SQLITE_DONE, while the callers test for SQLITE_OK.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

int ReadSchemaVersion(sqlite3* db, int& version) {
    version = 0;
    SqliteStatement hasTable = PrepareStatement(
        db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'schema_version'");
    if (!hasTable) {
        return sqlite3_errcode(db);
    }
    int rc = sqlite3_step(hasTable.get());
    // Without the table the store is new: `version` stays 0, which selects the first step.
    if (rc == SQLITE_DONE) {
        return SQLITE_OK;
    }
    if (rc != SQLITE_ROW) {
        return rc;
    }
    SqliteStatement select = PrepareStatement(db, "SELECT max(version) FROM schema_version");
    if (!select) {
        return sqlite3_errcode(db);
    }
    // max() gives one row even for an empty table, but its value is then NULL, which the type
    // check below turns into SQLITE_CORRUPT.
    rc = sqlite3_step(select.get());
    if (rc != SQLITE_ROW) {
        return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    }
    // A version table without a sensible version was not written by this program.
    if (sqlite3_column_type(select.get(), 0) != SQLITE_INTEGER ||
        sqlite3_column_int(select.get(), 0) < 0) {
        return SQLITE_CORRUPT;
    }
    version = sqlite3_column_int(select.get(), 0);
    return SQLITE_OK;
}

int UpgradeSchema(sqlite3* db, int& version) {
    for (;;) {
        // The version is read inside the write transaction, so two programs opening a new store
        // at once do not both run a step.
        SqliteTransaction transaction(db);
        if (transaction.BeginResult() != SQLITE_OK) {
            return transaction.BeginResult();
        }
        if (const int rc = ReadSchemaVersion(db, version); rc != SQLITE_OK) {
            return rc;
        }
        // A new store takes two turns: the first reads 0 and runs the step, the second reads 1 and
        // commits without having changed anything.
        if (version >= kStoreSchemaVersion) {
            return transaction.Commit();
        }
        if (const int rc = RunSchemaStep(db, version); rc != SQLITE_OK) {
            return rc;
        }
        if (const int rc = transaction.Commit(); rc != SQLITE_OK) {
            return rc;
        }
    }
}

std::string ShownValueNamesSql(const QStringList& shownValueNames) {
    std::string sql = "(";
    for (const QString& name : shownValueNames) {
        // The opening parenthesis alone has size 1, so a larger size means a name precedes this
        // one.
        if (sql.size() > 1) {
            sql += ", ";
        }
        // A quote inside a name is doubled, as SQL writes it in a literal.
        sql += '\'' + name.toCaseFolded().toUtf8().replace("'", "''").toStdString() + '\'';
    }
    return sql + ")";
}

// The names are spelled out as literals because SQLite accepts no bound parameters in an index's
// condition. An index already bearing this name is kept as it is, whatever names it covers.
int AddReadIndexes(sqlite3* db, const QStringList& shownValueNames) {
    const std::string sql = std::string("CREATE INDEX IF NOT EXISTS ") + kShownValuesIndex +
                            " ON registry_values (folded_key_path, folded_value_name, value_type,"
                            " data) WHERE folded_value_name IN " +
                            ShownValueNamesSql(shownValueNames);
    return ExecuteSql(db, sql.c_str());
}

}  // namespace flickshelf
