/*
 * Runs ReadBounded on temporary files shorter than, equal to and longer than an 8-byte limit,
 * comparing the bytes themselves.
 */
#include "lookup/BoundedRead.h"

#include <gtest/gtest.h>

#include <QTemporaryFile>

namespace flickshelf {
namespace {

TEST(BoundedReadTest, ReadsTheWholeFileOrOneBytePastTheBound) {
    constexpr qint64 kLimit = 8;
    const struct {
        int fileSize;
        // Nine bytes read means the file exceeds the limit, whether it holds 9 or 200; eight means
        // it just fits.
        int readSize;
    } cases[] = {{0, 0}, {7, 7}, {8, 8}, {9, 9}, {200, 9}};
    for (const auto& c : cases) {
        QTemporaryFile file;
        ASSERT_TRUE(file.open());
        QByteArray content;
        for (int at = 0; at < c.fileSize; ++at) {
            content.append(static_cast<char>('a' + at % 26));
        }
        file.write(content);
        // Writing left the position at the end of the file.
        file.seek(0);
        EXPECT_EQ(ReadBounded(file, kLimit), content.left(c.readSize)) << c.fileSize;
    }
}

}  // namespace
}  // namespace flickshelf
