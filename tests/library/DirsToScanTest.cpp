/*
 * Checks how a scanned folder is added to the stored list, whose entries are joined by a vertical
 * bar.
 */
#include "library/DirsToScan.h"

#include <gtest/gtest.h>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

TEST(DirsToScanTest, AppendsAFolderOnceComparingExactly) {
    struct Case {
        QString stored;
        QString folder;
        // The complete new list to store, or nothing when the folder is already in it and no write
        // is needed. An empty list gives "/m" without a leading bar.
        std::optional<QString> written;
    };
    const Case cases[] = {
        {u""_s, u"/m"_s, u"/m"_s},
        {u"/m"_s, u"/m"_s, std::nullopt},
        {u"/a|/m|/b"_s, u"/m"_s, std::nullopt},
        {u"/m"_s, u"/M"_s, u"/m|/M"_s},    // letter case counts
        {u"/m"_s, u"/m/"_s, u"/m|/m/"_s},  // so does a trailing separator
        {u"/a|/b"_s, u"/b"_s, std::nullopt},
        {u"/ab"_s, u"/a"_s, u"/ab|/a"_s},  // whole entries, not a prefix
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UpdateDirsToScan(c.stored, c.folder), c.written)
            << c.stored.toStdString() << " + " << c.folder.toStdString();
    }
}

}  // namespace
}  // namespace flickshelf
