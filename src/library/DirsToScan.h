#pragma once

#include <QString>

#include <optional>

namespace flickshelf {

// The "dirs2scan" text after a scan of `folder`: the joined list `stored` with the folder
// appended when no entry equals it (compared exactly, letter case and a trailing separator
// count), or nothing when the stored text already names it and needs no write.
std::optional<QString> UpdateDirsToScan(const QString& stored, const QString& folder);

}  // namespace flickshelf
