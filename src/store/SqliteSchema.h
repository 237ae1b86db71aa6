#pragma once

#include <sqlite3.h>

namespace flickshelf {

// The schema version this program writes. Key paths and value names are kept as written and,
// case-folded, in the columns they are matched by.
inline constexpr int kStoreSchemaVersion = 1;

// The schema version of the open store: 0 for a store without tables. SQLITE_OK or the error.
int ReadSchemaVersion(sqlite3* db, int& version);

// Brings the store up to kStoreSchemaVersion, each step in its own transaction that is rolled
// back unless the step completes. A store of a newer version is left alone (`version` tells).
// SQLITE_OK or the error.
int UpgradeSchema(sqlite3* db, int& version);

}  // namespace flickshelf
