/*
 * Adds a scanned folder to the stored joined list, splitting it first so that whole entries are
 * compared.
 */
#include "library/DirsToScan.h"

#include "store/JoinedList.h"

namespace flickshelf {

std::optional<QString> UpdateDirsToScan(const QString& stored, const QString& folder) {
    if (stored.isEmpty()) {
        return folder;
    }
    if (SplitList(stored).contains(folder)) {
        return std::nullopt;
    }
    return JoinList({stored, folder});
}

}  // namespace flickshelf
