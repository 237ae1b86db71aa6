#include "lookup/PosterStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

void WriteFile(const QString& path, const QByteArray& bytes = "x") {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PosterStoreTest : public ::testing::Test {
protected:
    QString Folder() const { return temp.path() + u"/Thumbs/"_s; }

    QTemporaryDir temp;
};

TEST_F(PosterStoreTest, FoldersEndInOneSeparator) {
    EXPECT_EQ(WithFinalSeparator(u"/"_s), u"/"_s);  // a root folder gets no second one
    EXPECT_EQ(WithFinalSeparator(u"/opt/app"_s), u"/opt/app/"_s);
    EXPECT_EQ(AppFolder(), QCoreApplication::applicationDirPath() + u'/');
    EXPECT_EQ(PosterFolder(u"/home/u/.local/share/Reelnook"_s),
              u"/home/u/.local/share/Reelnook/Thumbs/"_s);
    EXPECT_EQ(PosterFolder(u"/data/"_s), u"/data/Thumbs/"_s);
}

TEST_F(PosterStoreTest, NextNameIsTheLowestFreeNumber) {
    ASSERT_TRUE(QDir().mkpath(Folder()));
    int pumps = 0;
    const EventPump pump = [&pumps] { ++pumps; };
    EXPECT_EQ(NextPosterFileName(Folder(), pump), Folder() + u"1.jpg"_s);
    EXPECT_EQ(pumps, 1);

    for (const char* name : {"1.jpg", "2.jpg", "4.jpg"}) {
        WriteFile(Folder() + QString::fromLatin1(name));
    }
    pumps = 0;
    EXPECT_EQ(NextPosterFileName(Folder(), pump), Folder() + u"3.jpg"_s);
    EXPECT_EQ(pumps, 3);  // before each probe
}

TEST_F(PosterStoreTest, NamesTakenByAFolderOrALinkAreSkipped) {
    ASSERT_TRUE(QDir().mkpath(Folder() + u"1.jpg"_s));
    ASSERT_TRUE(QFile::link(temp.path() + u"/nowhere"_s, Folder() + u"2.jpg"_s));
    EXPECT_EQ(NextPosterFileName(Folder()), Folder() + u"3.jpg"_s);
}

TEST_F(PosterStoreTest, MakeFolderCreatesMissingParentsAndIgnoresExisting) {
    const PosterStore posters(temp.filePath(u"data/Thumbs/"_s));
    posters.MakeFolder();
    posters.MakeFolder();
    EXPECT_TRUE(QFileInfo(posters.Folder()).isDir());

    // A file in the way: the failure is ignored and the file stays.
    const QString blocked = temp.filePath(u"blocked"_s);
    WriteFile(blocked);
    PosterStore(blocked).MakeFolder();
    EXPECT_TRUE(QFileInfo(blocked).isFile());
}

TEST_F(PosterStoreTest, WritesTheNextFreeNumberAndNeverReplacesAFile) {
    ASSERT_TRUE(QDir().mkpath(Folder()));
    WriteFile(Folder() + u"1.jpg"_s, "old");
    int pumps = 0;
    PosterStore posters(Folder(), [&pumps] { ++pumps; });

    EXPECT_EQ(posters.Write("JPEG"), Folder() + u"2.jpg"_s);
    EXPECT_EQ(ReadFile(Folder() + u"2.jpg"_s), "JPEG");
    EXPECT_EQ(ReadFile(Folder() + u"1.jpg"_s), "old");
    EXPECT_EQ(pumps, 2);  // before each name probe
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden).size(), 2);  // no temp file
}

TEST_F(PosterStoreTest, MissingFolderIsCreated) {
    const QString folder = temp.path() + u"/gone/Thumbs/"_s;
    PosterStore posters(folder);
    EXPECT_EQ(posters.Write("JPEG"), folder + u"1.jpg"_s);
    EXPECT_EQ(ReadFile(folder + u"1.jpg"_s), "JPEG");
}

TEST_F(PosterStoreTest, PostersBeyondTheBoundAreNotKept) {
    PosterStore posters(Folder());
    int failures = 0;
    posters.SetWriteFailureHandler([&failures](const QString&) { ++failures; });

    EXPECT_EQ(posters.Write(QByteArray(kPosterSizeLimit + 1, 'h')), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(Folder() + u"1.jpg"_s));
    EXPECT_EQ(failures, 0);  // refused, not failed

    EXPECT_EQ(posters.Write(QByteArray(kPosterSizeLimit, 'j')), Folder() + u"1.jpg"_s);
}

}  // namespace
}  // namespace flickshelf
