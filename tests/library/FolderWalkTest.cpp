/*
 * Runs WalkMovieFolders and ChildPath over folder trees built through test::MovieTree. A walk
 * gives an optional list: nothing when the root itself cannot be listed, otherwise one entry per
 * folder visited, with the movie file names found in it. The tests therefore assert the result
 * before they dereference it, then compare the folder paths and the file names, both in walk
 * order.
 */
#include "library/FolderWalk.h"

#include "MovieTree.h"

#include <QFile>

#include <gtest/gtest.h>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// Keeps the walk's order, so that one comparison checks both which folders were visited and when.
QStringList PathsOf(const QList<MovieFolder>& folders) {
    QStringList paths;
    for (const MovieFolder& folder : folders) {
        paths.append(folder.path);
    }
    return paths;
}

TEST(FolderWalkTest, ChildPathAddsNoSecondSeparator) {
    const QString sep = QDir::toNativeSeparators(u"/"_s);
    EXPECT_EQ(ChildPath(sep, u"a.avi"_s), sep + u"a.avi"_s);
    EXPECT_EQ(ChildPath(u"m"_s, u"a.avi"_s), u"m"_s + sep + u"a.avi"_s);
    EXPECT_EQ(ChildPath(u"m"_s + sep, u"a.avi"_s), u"m"_s + sep + u"a.avi"_s);
}

TEST(FolderWalkTest, WalksBreadthFirstInNameOrderLeavingHiddenOut) {
    test::MovieTree tree;
    ASSERT_TRUE(tree.IsValid());
    // The suffix counts in any letter case but only at the end of the name, so "movie.avi.part" is
    // no movie. A leading dot hides a file, and a hidden folder takes its whole content with it.
    for (const QString& file :
         {u"b.avi"_s, u"A.AVI"_s, u"c.Avi"_s, u"notes.txt"_s, u"movie.avi.part"_s, u".hidden.avi"_s,
          u"sub1/d.avi"_s, u"Sub2/c.avi"_s, u"sub1/deeper/e.avi"_s, u".secret/f.avi"_s}) {
        ASSERT_TRUE(tree.AddFile(file));
    }
    ASSERT_TRUE(tree.AddFolder(u"folder.avi"_s));  // a folder, not a movie
    ASSERT_TRUE(tree.AddFolder(u"Sub2/z"_s));

    const auto folders = WalkMovieFolders(tree.Root());

    ASSERT_TRUE(folders);
    // Both folders of the second level come after all of the first; a depth-first walk would put
    // "sub1/deeper" before "Sub2". Names sort without regard to case, or "Sub2" would precede
    // "sub1".
    EXPECT_EQ(
        PathsOf(*folders),
        (QStringList{tree.Root(), tree.Path(u"folder.avi"_s), tree.Path(u"sub1"_s),
                     tree.Path(u"Sub2"_s), tree.Path(u"sub1/deeper"_s), tree.Path(u"Sub2/z"_s)}));
    EXPECT_EQ((*folders)[0].movieFiles, (QStringList{u"A.AVI"_s, u"b.avi"_s, u"c.Avi"_s}));
    // A folder without movies still has its entry, so positions in the list count those folders
    // too.
    EXPECT_TRUE((*folders)[1].movieFiles.isEmpty());
    EXPECT_EQ((*folders)[4].movieFiles, QStringList{u"e.avi"_s});
}

TEST(FolderWalkTest, FilesLeftOutAreDroppedAndTheRestKeepTheirOrder) {
    test::MovieTree tree;
    ASSERT_TRUE(tree.IsValid());
    for (const QString& file : {u"d.avi"_s, u"B.avi"_s, u"a.avi"_s, u"C.avi"_s, u"b.avi/e.avi"_s}) {
        ASSERT_TRUE(tree.AddFile(file));
    }
    const QStringList listed{u"a.avi"_s, u"C.avi"_s, u"b.avi"_s};

    const auto folders =
        WalkMovieFolders(tree.Root(), DefaultMovieFileSuffixes(), [&](const QStringList& names) {
            // The filter answers with one flag per name, at the same position; true leaves that
            // file out.
            std::vector<bool> leaveOut;
            for (const QString& name : names) {
                leaveOut.push_back(listed.contains(name));
            }
            return leaveOut;
        });

    ASSERT_TRUE(folders);
    // Only files are left out: the folder "b.avi" is walked all the same.
    EXPECT_EQ(PathsOf(*folders), (QStringList{tree.Root(), tree.Path(u"b.avi"_s)}));
    // The names arrive as a, B, C, d and the flags are true, false, true, false. "B.avi" stays
    // because the lookup in `listed` is case-sensitive and holds only "b.avi".
    EXPECT_EQ((*folders)[0].movieFiles, (QStringList{u"B.avi"_s, u"d.avi"_s}));
    EXPECT_EQ((*folders)[1].movieFiles, QStringList{u"e.avi"_s});
}

TEST(FolderWalkTest, WalksAFolderReachedThroughLinksOnlyOnce) {
    test::MovieTree tree;
    ASSERT_TRUE(tree.IsValid());
    ASSERT_TRUE(tree.AddFile(u"a/m.avi"_s));
    ASSERT_TRUE(tree.AddLink(u"a/loop"_s, QString()));  // back to the root
    ASSERT_TRUE(tree.AddLink(u"b"_s, u"a"_s));          // a second way into a
    ASSERT_TRUE(tree.AddLink(u"dangling"_s, u"gone"_s));

    const auto folders = WalkMovieFolders(tree.Root());

    ASSERT_TRUE(folders);
    // "b" leads to the folder already visited as "a", which comes first in name order, so only the
    // path through "a" is listed.
    EXPECT_EQ(PathsOf(*folders), (QStringList{tree.Root(), tree.Path(u"a"_s)}));
}

TEST(FolderWalkTest, LeavesOutPathsThatAJoinedListCannotHold) {
    test::MovieTree tree;
    ASSERT_TRUE(tree.IsValid());
    ASSERT_TRUE(tree.AddFile(u"ok.avi"_s));
    ASSERT_TRUE(tree.AddFile(u"bad|name.avi"_s));
    ASSERT_TRUE(tree.AddFile(u"bad|folder/inner.avi"_s));

    const auto folders = WalkMovieFolders(tree.Root());
    ASSERT_TRUE(folders);
    EXPECT_EQ(PathsOf(*folders), QStringList{tree.Root()});
    EXPECT_EQ((*folders)[0].movieFiles, QStringList{u"ok.avi"_s});

    const auto inside = WalkMovieFolders(tree.Path(u"bad|folder"_s));
    ASSERT_TRUE(inside);
    // The folder can be listed, so there is a result, but its own path holds the bar and leaves it
    // without entries.
    EXPECT_TRUE(inside->isEmpty());
}

TEST(FolderWalkTest, GoesOnPastASubFolderThatCannotBeListed) {
    test::MovieTree tree;
    ASSERT_TRUE(tree.IsValid());
    ASSERT_TRUE(tree.AddFile(u"locked/hidden.avi"_s));
    ASSERT_TRUE(tree.AddFile(u"open/seen.avi"_s));
    const QString locked = tree.Path(u"locked"_s);
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));
    // Some users, such as root, can list the folder whatever its permissions; the test would prove
    // nothing for them.
    if (!QDir(locked).entryList(QDir::Files).isEmpty()) {
        QFile::setPermissions(
            locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "permissions do not stop this user from listing folders";
    }

    const auto folders = WalkMovieFolders(tree.Root());
    const auto lockedRoot = WalkMovieFolders(locked);
    // Restored before the first assertion, because a failing ASSERT leaves the test at once and
    // would keep the folder locked.
    QFile::setPermissions(locked,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    ASSERT_TRUE(folders);
    // The root, "locked" and "open": the unlistable folder keeps an entry, only without files.
    ASSERT_EQ(folders->size(), 3);
    EXPECT_TRUE((*folders)[1].movieFiles.isEmpty());
    EXPECT_EQ((*folders)[2].movieFiles, QStringList{u"seen.avi"_s});
    EXPECT_FALSE(lockedRoot);
}

TEST(FolderWalkTest, GivesNothingForARootThatIsNoListableFolder) {
    test::MovieTree tree;
    ASSERT_TRUE(tree.IsValid());
    ASSERT_TRUE(tree.AddFile(u"file.avi"_s));
    EXPECT_FALSE(WalkMovieFolders(tree.Path(u"missing"_s)));
    EXPECT_FALSE(WalkMovieFolders(tree.Path(u"file.avi"_s)));
    EXPECT_FALSE(WalkMovieFolders(QString()));
}

}  // namespace
}  // namespace flickshelf
