#include "lookup/PosterStore.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

using test::ReadFile;
using test::WriteFile;

class PosterStoreTest : public ::testing::Test {
protected:
    QString Folder() const { return temp.path() + u"/Thumbs/"_s; }
    // Every file below the test's folder, in name order.
    QStringList AllFiles() const {
        QStringList files;
        QDirIterator it(temp.path(), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            files << it.next();
        }
        files.sort();
        return files;
    }

    QTemporaryDir temp;
};

TEST_F(PosterStoreTest, FoldersEndInOneSeparator) {
    EXPECT_EQ(WithFinalSeparator(u"/"_s), u"/"_s);  // a root folder gets no second one
    EXPECT_EQ(WithFinalSeparator(u"/opt/app"_s), u"/opt/app/"_s);
    // The program's folder holds this test program and ends in exactly one separator.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_TRUE(QFileInfo(AppFolder() + program).isFile()) << AppFolder().toStdString();
    EXPECT_TRUE(AppFolder().endsWith(u'/'));
    EXPECT_FALSE(AppFolder().endsWith(u"//"_s));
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

    // A file in the way: making the folder tells nothing and leaves the file as it was; the
    // first poster written there tells of the folder.
    const QString blocked = temp.filePath(u"blocked"_s);
    WriteFile(blocked, "kept");
    PosterStore inTheWay(blocked + u'/');
    QStringList failures;
    inTheWay.SetWriteFailureHandler([&failures](const QString& folder) { failures << folder; });
    inTheWay.MakeFolder();
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_EQ(inTheWay.Write("JPEG"), std::nullopt);
    EXPECT_EQ(failures, QStringList{blocked});
    EXPECT_EQ(ReadFile(blocked), "kept");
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

// A poster file found beside a movie is copied in as a downloaded one is written: a file that
// cannot be read or is out of bounds is passed over quietly, a copy that cannot be written is told.
TEST_F(PosterStoreTest, CopiesInAFileOrTellsWhyNot) {
    const QString source = temp.filePath(u"source.png"_s);
    const QString empty = temp.filePath(u"empty.png"_s);
    const QString huge = temp.filePath(u"huge.png"_s);
    QByteArray image;  // every byte value, kept as it is
    for (int byte = 0; byte < 256; ++byte) {
        image.append(static_cast<char>(byte));
    }
    WriteFile(source, image);
    WriteFile(empty, {});
    WriteFile(huge, QByteArray(kPosterSizeLimit + 1, 'h'));
    WriteFile(temp.filePath(u"plain"_s));
    const QString blocked = temp.filePath(u"plain/Thumbs/"_s);

    const struct {
        const char* name;
        QString folder;
        QString source;
        std::optional<QString> copy;
        QStringList failures;
    } cases[] = {
        {"a poster", Folder(), source, Folder() + u"1.jpg"_s, {}},
        {"no such file", Folder(), temp.filePath(u"missing.png"_s), std::nullopt, {}},
        {"an empty file", Folder(), empty, std::nullopt, {}},
        {"beyond the bound", Folder(), huge, std::nullopt, {}},
        {"an unwritable folder", blocked, source, std::nullopt, {temp.filePath(u"plain/Thumbs"_s)}},
    };
    for (const auto& c : cases) {
        QDir(Folder()).removeRecursively();
        const QStringList before = AllFiles();
        PosterStore posters(c.folder);
        QStringList failures;
        posters.SetWriteFailureHandler([&failures](const QString& folder) { failures << folder; });
        EXPECT_EQ(posters.CopyIn(c.source), c.copy) << c.name;
        EXPECT_EQ(failures, c.failures) << c.name;
        if (c.copy) {
            EXPECT_EQ(ReadFile(*c.copy), image) << c.name;
        } else {
            EXPECT_EQ(AllFiles(), before) << c.name;  // no copy, nor a part of one, anywhere
        }
    }
}

}  // namespace
}  // namespace flickshelf
