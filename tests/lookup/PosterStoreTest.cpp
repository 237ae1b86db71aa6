#include "lookup/PosterStore.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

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

// The naming rule probe by probe: the first "<n>.jpg" that names nothing (a folder or a link,
// even a dangling one, takes its name).
QString FirstFreePosterName(const QString& folder) {
    for (qint64 number = 1;; ++number) {
        const QString candidate = folder + QString::number(number) + u".jpg"_s;
        const QFileInfo info(candidate);
        if (!info.exists() && !info.isSymLink()) {
            return candidate;
        }
    }
}

// Marks `folder` as changed at a time of its own, as any change by another program does. A
// change right after the store's own write may fall within the same tick of the file system's
// clock; this makes it one the store can tell.
void MarkFolderChanged(const QString& folder, int seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0), 0);
}

TEST_F(PosterStoreTest, PosterNumbersAreExactDecimalNames) {
    EXPECT_EQ(PosterNumberOf(u"1.jpg"), 1);
    EXPECT_EQ(PosterNumberOf(u"120.jpg"), 120);
    for (const char16_t* name :
         {u"01.jpg", u"0.jpg", u"+1.jpg", u" 1.jpg", u"1 .jpg", u".jpg", u"1.jpeg", u"1.JPG",
          u"1.jpg.tmp", u"a1.jpg", u"99999999999999999999.jpg"}) {
        EXPECT_EQ(PosterNumberOf(QStringView(name)), std::nullopt)
            << QStringView(name).toString().toStdString();
    }
    PosterNumbers numbers(QStringList{u"2.jpg"_s, u"3.jpg"_s, u"x.jpg"_s, u"5.jpg"_s});
    EXPECT_EQ(numbers.LowestFree(), 1);
    numbers.Take(1);
    EXPECT_EQ(numbers.LowestFree(), 4);
    numbers.Take(4);
    EXPECT_EQ(numbers.LowestFree(), 6);
}

// Folders with gaps, and names taken and freed by another program between two posters: every
// poster gets the name the probe-by-probe rule gives, and no file is replaced.
TEST_F(PosterStoreTest, NamesFollowTheLowestFreeNumberRule) {
    const struct {
        const char* name;
        std::vector<int> taken;
    } folders[] = {
        {"empty", {}},
        {"gaps", {1, 2, 4, 7, 8, 10}},
        {"no 1", {2, 3}},
        {"full run", {1, 2, 3, 4, 5}},
    };
    for (const auto& f : folders) {
        QDir(Folder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Folder()));
        for (const int number : f.taken) {
            WriteFile(Folder() + QString::number(number) + u".jpg"_s, "old");
        }
        ASSERT_TRUE(QDir().mkpath(Folder() + u"6.jpg"_s));
        ASSERT_TRUE(QFile::link(temp.path() + u"/nowhere"_s, Folder() + u"9.jpg"_s));
        PosterStore posters(Folder());
        int seconds = 1000;
        const auto writeAndCompare = [&](const char* step) {
            const QString expected = FirstFreePosterName(Folder());
            EXPECT_EQ(posters.Write("JPEG"), expected) << f.name << ": " << step;
            EXPECT_EQ(ReadFile(expected), "JPEG") << f.name << ": " << step;
        };
        for (int poster = 0; poster < 4; ++poster) {
            writeAndCompare("in a row");
        }
        // Another program frees a number below the next one and takes the next one.
        ASSERT_TRUE(QFile::remove(Folder() + u"2.jpg"_s));
        WriteFile(Folder() + u"13.jpg"_s, "other");
        MarkFolderChanged(Folder(), ++seconds);
        writeAndCompare("after a poster was removed");
        writeAndCompare("after another was added");
        for (const int number : f.taken) {
            if (number != 2) {
                EXPECT_EQ(ReadFile(Folder() + QString::number(number) + u".jpg"_s), "old")
                    << f.name;
            }
        }
        EXPECT_EQ(ReadFile(Folder() + u"13.jpg"_s), "other") << f.name;
    }
}

// A name taken by another program after the store last looked at the folder, in the very moment
// before the poster is given it (the pump runs then): the file stays as it was and the poster
// takes the next free number.
TEST_F(PosterStoreTest, ANameTakenMeanwhileIsNeverReplaced) {
    ASSERT_TRUE(QDir().mkpath(Folder()));
    WriteFile(Folder() + u"1.jpg"_s, "old");
    int pumps = 0;
    QStringList madeMeanwhile;
    PosterStore posters(Folder(), [&] {
        ++pumps;
        const QString next = FirstFreePosterName(Folder());
        if (madeMeanwhile.size() < 2) {
            WriteFile(next, "other");
            madeMeanwhile.append(next);
        }
    });
    EXPECT_EQ(posters.Write("JPEG"), Folder() + u"4.jpg"_s);
    EXPECT_EQ(madeMeanwhile, QStringList({Folder() + u"2.jpg"_s, Folder() + u"3.jpg"_s}));
    EXPECT_EQ(ReadFile(Folder() + u"2.jpg"_s), "other");
    EXPECT_EQ(ReadFile(Folder() + u"3.jpg"_s), "other");
    EXPECT_EQ(ReadFile(Folder() + u"4.jpg"_s), "JPEG");
    EXPECT_EQ(pumps, 3);
    EXPECT_EQ(posters.Write("JPEG"), Folder() + u"5.jpg"_s);
}

// The folder is listed once; after that a poster costs the same however many the folder holds.
// The pump, which runs before each attempt at a name, counts the attempts.
TEST_F(PosterStoreTest, APosterCostsOneAttemptWhateverTheFolderHolds) {
    ASSERT_TRUE(QDir().mkpath(Folder()));
    constexpr int kTaken = 300;
    for (int number = 1; number <= kTaken; ++number) {
        WriteFile(Folder() + QString::number(number) + u".jpg"_s);
    }
    int pumps = 0;
    PosterStore posters(Folder(), [&pumps] { ++pumps; });
    for (int poster = 1; poster <= 3; ++poster) {
        pumps = 0;
        EXPECT_EQ(posters.Write("JPEG"), Folder() + QString::number(kTaken + poster) + u".jpg"_s);
        EXPECT_EQ(pumps, 1) << "poster " << poster;
    }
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
    EXPECT_EQ(pumps, 1);  // before the poster is given its name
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
