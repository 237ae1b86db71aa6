/*
 * Checks the test for an existing path and the folder question, with scripted answers in place of
 * a real dialog.
 */
#include "library/FolderOperations.h"

#include "ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

TEST(FolderOperationsTest, FolderExistsForFoldersAndFilesOnly) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    QFile file(temp.filePath(u"plain.txt"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    EXPECT_TRUE(FolderExists(temp.path()));
    // A plain file counts as existing too, so a true answer does not prove that the path is a
    // folder.
    EXPECT_TRUE(FolderExists(file.fileName()));
    EXPECT_FALSE(FolderExists(temp.filePath(u"missing"_s)));
    EXPECT_FALSE(FolderExists(QString()));
}

TEST(FolderOperationsTest, PickFolderAsksWithItsTitleAndPassesCancelOn) {
    test::ScriptedDialogs dialogs;
    dialogs.AnswerFolder(u"/home/me/Movies"_s);
    // An empty answer stands for a cancelled dialog and comes back as an empty string.
    dialogs.AnswerFolder(QString());

    EXPECT_EQ(PickFolder(dialogs), QDir::toNativeSeparators(u"/home/me/Movies"_s));
    EXPECT_EQ(PickFolder(dialogs), QString());
    // Both calls showed a dialog, the cancelled one included.
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[0].text, u"Select Folder which contains your movies"_s);
}

}  // namespace
}  // namespace flickshelf
