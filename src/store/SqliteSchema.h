#pragma once

#include <sqlite3.h>

#include <QStringList>

#include <string>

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

// The values the movie list shows, read for every movie at start-up, are kept again beside their
// key paths in an index of their own, so that reading them touches that small index only, not
// the pages of the records' long texts. An index changes nothing stored: it is made when
// missing (also in a store of this version made before it existed, once), and SQLite keeps it
// up to date for any program that writes the store.
inline constexpr char kShownValuesIndex[] = "registry_values_shown";
// The case-folded value names of `shownValueNames` as an SQL list: "('title', 'rating')". The
// index's condition and the reads that use it must spell the list alike.
std::string ShownValueNamesSql(const QStringList& shownValueNames);

// Makes the read indexes that are missing, over the values named in `shownValueNames` (not
// empty). SQLITE_OK or the error.
int AddReadIndexes(sqlite3* db, const QStringList& shownValueNames);

}  // namespace flickshelf
