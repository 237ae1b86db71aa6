// One folder's listing: what it keeps, and the kind of each entry when the file system's listing
// does not tell it.
#include "library/FolderEntries.h"

#include "MovieTree.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// Turns entries into comparable text: a slash marks a folder and an at sign a link. The names are
// sorted because a directory listing comes in no fixed order.
QStringList NamesOf(const std::vector<FolderEntry>& entries) {
    QStringList names;
    for (const FolderEntry& entry : entries) {
        names.append(entry.name + (entry.isFolder ? u"/"_s : u""_s) +
                     (entry.isLink ? u"@"_s : u""_s));
    }
    names.sort();
    return names;
}

// Files are asked about by their names, after links; folders are never asked and always kept.
TEST(FolderEntriesTest, KeepsTheFilesAskedForAndEveryFolder) {
    test::MovieTree tree;
    ASSERT_TRUE(tree.IsValid());
    for (const QString& file : {u"a.avi"_s, u"b.txt"_s, u"in/c.avi"_s, u".hidden.avi"_s}) {
        ASSERT_TRUE(tree.AddFile(file));
    }
    // A folder whose name the filter would refuse: it stays in the result only because folders are
    // not put to the filter.
    ASSERT_TRUE(tree.AddFolder(u"folder.txt"_s));
    ASSERT_TRUE(QFile::link(tree.Path(u"in/c.avi"_s), tree.Path(u"to-c.avi"_s)));
    ASSERT_TRUE(QFile::link(tree.Path(u"b.txt"_s), tree.Path(u"to-b"_s)));
    ASSERT_TRUE(tree.AddLink(u"to-in.txt"_s, u"in"_s));
    ASSERT_TRUE(tree.AddLink(u"nowhere.avi"_s, u"gone"_s));

    QStringList asked;
    // The filter gets the name as raw bytes, and "asked" records each call. The record shows what
    // the result cannot: that the hidden file, the folders and the dangling link were passed over
    // without a question.
    const FolderEntries listing = ListFolderEntries(tree.Root(), [&asked](QByteArrayView name) {
        asked.append(QString::fromUtf8(name));
        return name.endsWith(".avi");
    });

    // "to-c.avi" is kept by its own name and carries no link mark, while the link to a folder
    // does. "nowhere.avi" is missing although its name would pass.
    EXPECT_EQ(NamesOf(listing.entries), (QStringList{u"a.avi"_s, u"folder.txt/"_s, u"in/"_s,
                                                     u"to-c.avi"_s, u"to-in.txt/@"_s}));
    asked.sort();
    EXPECT_EQ(asked, (QStringList{u"a.avi"_s, u"b.txt"_s, u"to-b"_s, u"to-c.avi"_s}));
    // Without a filter every file is kept, but the hidden file and the link that leads nowhere are
    // still left out.
    EXPECT_EQ(NamesOf(ListFolderEntries(tree.Root()).entries),
              (QStringList{u"a.avi"_s, u"b.txt"_s, u"folder.txt/"_s, u"in/"_s, u"to-b"_s,
                           u"to-c.avi"_s, u"to-in.txt/@"_s}));
}

#ifdef Q_OS_UNIX
// A file system that does not give the kind in its listing (DT_UNKNOWN) yields the same kinds
// as one that does, links told apart.
TEST(FolderEntriesTest, KindsWithoutTheListingsTypeAreTheSame) {
    test::MovieTree tree;
    ASSERT_TRUE(tree.IsValid());
    ASSERT_TRUE(tree.AddFile(u"file.avi"_s));
    ASSERT_TRUE(tree.AddFolder(u"folder"_s));
    ASSERT_TRUE(tree.AddLink(u"to-folder"_s, u"folder"_s));
    ASSERT_TRUE(QFile::link(tree.Path(u"file.avi"_s), tree.Path(u"to-file.avi"_s)));
    ASSERT_TRUE(tree.AddLink(u"nowhere"_s, u"gone"_s));
    // A pipe is neither file nor folder, so it must come out as Other in spite of its movie-like
    // name.
    ASSERT_EQ(mkfifo(QFile::encodeName(tree.Path(u"pipe.avi"_s)).constData(), 0600), 0);
    const struct {
        const char* name;
        EntryKind kind;
        bool isLink;
    } cases[] = {
        {"file.avi", EntryKind::File, false},   {"folder", EntryKind::Folder, false},
        {"to-folder", EntryKind::Folder, true}, {"to-file.avi", EntryKind::File, true},
        {"nowhere", EntryKind::Other, true},    {"pipe.avi", EntryKind::Other, false},
        {"missing", EntryKind::Other, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray path = QFile::encodeName(tree.Path(QString::fromUtf8(c.name)));
        // Starts as the opposite of the expected value, so a call that forgets to set it fails the
        // check below.
        bool isLink = !c.isLink;
        EXPECT_EQ(KindOfEntry(DT_UNKNOWN, path.constData(), isLink), c.kind);
        // For an entry of kind Other the link flag after DT_UNKNOWN is left unchecked.
        if (c.kind != EntryKind::Other) {
            EXPECT_EQ(isLink, c.isLink);
        }
        // When the listing does say "link", the target's kind still has to be looked up, and the
        // flag must be true even for the link that leads nowhere.
        if (c.isLink) {
            EXPECT_EQ(KindOfEntry(DT_LNK, path.constData(), isLink), c.kind);
            EXPECT_TRUE(isLink);
        }
    }
}
#endif

}  // namespace
}  // namespace flickshelf
