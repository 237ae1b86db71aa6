#pragma once

#include "store/SqliteHandles.h"
#include "store/SqliteSchema.h"
#include "store/SqliteStoreOpening.h"

#include <QFile>
#include <QString>

#include <sqlite3.h>

namespace flickshelf::test {

// Whether the store file in `dataFolder` holds the index of shown values, read from outside the
// program's own connection.
inline bool HasShownValuesIndex(const QString& dataFolder) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(StoreFilePath(dataFolder)).constData(), &raw,
                    SQLITE_OPEN_READONLY, nullptr);
    const SqliteConnection db(raw);
    const SqliteStatement query = PrepareStatement(
        db.get(), "SELECT 1 FROM sqlite_schema WHERE type = 'index' AND name = ?1");
    sqlite3_bind_text(query.get(), 1, kShownValuesIndex, -1, SQLITE_STATIC);
    return query && sqlite3_step(query.get()) == SQLITE_ROW;
}

}  // namespace flickshelf::test
