// The walk and the new entries made on several threads against the same made on one, on a tree
// with everything that decides what the walk keeps.
#include "library/FolderWalk.h"
#include "library/NewMovieEntries.h"

#include "MovieTree.h"

#include <QFile>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

constexpr ThreadShare kOneThread{1, 0};
constexpr ThreadShare kEightThreads{8, 0};

// Everything of a walk's folders, one line each, so that a difference shows where it is.
QStringList Described(const std::optional<QList<MovieFolder>>& folders) {
    if (!folders) {
        return {u"nothing"_s};
    }
    QStringList lines;
    for (const MovieFolder& folder : *folders) {
        QStringList texts;
        for (const QString& file : folder.movieFiles) {
            texts.append(file + u" as "_s + folder.itemTexts.value(file, u"itself"_s));
        }
        lines.append(folder.path + (folder.isDisc ? u" disc: "_s : u": "_s) + texts.join(u", "_s) +
                     u"; unnamable: "_s + folder.unnamableEntries.join(u", "_s));
    }
    return lines;
}

QStringList Described(const std::vector<MovieEntry>& entries) {
    QStringList lines;
    for (const MovieEntry& entry : entries) {
        lines.append(entry.filePath + u" as "_s + entry.itemText);
    }
    return lines;
}

#ifdef Q_OS_UNIX
// Makes a file or folder whose name holds bytes that are not UTF-8, which Qt cannot name.
bool AddRawEntry(const QString& folder, const QByteArray& name, bool isFolder) {
    const QByteArray path = QFile::encodeName(folder) + '/' + name;
    if (isFolder) {
        return ::mkdir(path.constData(), 0755) == 0;
    }
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    return fd >= 0 && ::close(fd) == 0;
}
#endif

class ParallelWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tree.IsValid());
        // More folders on a level than any thread count, of uneven sizes.
        for (int f = 0; f < 24; ++f) {
            const QString folder = u"f%1/"_s.arg(f, 2, 10, QChar(u'0'));
            for (int m = 0; m < f % 7; ++m) {
                ASSERT_TRUE(tree.AddFile(folder + u"m%1.avi"_s.arg(m)));
            }
            ASSERT_TRUE(tree.AddFile(folder + u"sub a/in.avi"_s));
            ASSERT_TRUE(tree.AddFolder(folder + u"Sub b"_s));
        }
        for (const QString& file :
             {u"same.avi"_s, u"f09/same.avi"_s, u"f10/SAME.avi"_s,            // one key, twice
              u".hidden.avi"_s, u".secret/h.avi"_s, u"f01/.h/x.avi"_s,        // hidden
              u"bad|name.avi"_s, u"bad|folder/in.avi"_s, u"f02/a|b/c.avi"_s,  // unstorable
              u"Heat (1995)/Heat-cd1.avi"_s, u"Heat (1995)/Heat-cd2.avi"_s,   // parts
              u"Heat (1995)/sample.avi"_s, u"Heat (1995)/Extras/Making.avi"_s,
              u"Jaws/VIDEO_TS/VIDEO_TS.IFO"_s, u"Jaws/VIDEO_TS/VTS_01_1.vob"_s,  // discs
              u"f04/Ronin/BDMV/index.bdmv"_s, u"f04/Ronin/BDMV/STREAM/0.m2ts"_s,
              u"@eaDir/thumb.avi"_s, u"f05/locked/behind.avi"_s}) {
            ASSERT_TRUE(tree.AddFile(file));
        }
        ASSERT_TRUE(tree.AddLink(u"f03/up"_s, QString()));           // back to the root
        ASSERT_TRUE(tree.AddLink(u"f06/again"_s, u"f07/sub a"_s));   // reached twice on a level
        ASSERT_TRUE(tree.AddLink(u"f00/deeper"_s, u"f20/sub a"_s));  // and on another
        ASSERT_TRUE(tree.AddLink(u"f08/nowhere"_s, u"gone"_s));      // leads nowhere
#ifdef Q_OS_UNIX
        ASSERT_TRUE(AddRawEntry(tree.Path(u"f11"_s), "Latin \xE9.avi", false));
        ASSERT_TRUE(AddRawEntry(tree.Path(u"f12"_s), "Folder \xE9", true));
#endif
        locked = tree.Path(u"f05/locked"_s);
        ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));
    }

    void TearDown() override {
        QFile::setPermissions(
            locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
#ifdef Q_OS_UNIX
        // Qt cannot name them to remove them.
        ::unlink((QFile::encodeName(tree.Path(u"f11"_s)) + "/Latin \xE9.avi").constData());
        ::rmdir((QFile::encodeName(tree.Path(u"f12"_s)) + "/Folder \xE9").constData());
#endif
    }

    test::MovieTree tree;
    QString locked;
};

TEST_F(ParallelWalkTest, SeveralThreadsWalkAndMakeEntriesAsOneDoes) {
    const QStringList suffixes{u".avi"_s, u".vob"_s, u".m2ts"_s};
    const LeaveOutFiles leaveOutSome = [](const QStringList& names) {
        std::vector<bool> leaveOut;
        for (const QString& name : names) {
            leaveOut.push_back(name.startsWith(u"m1"_s) || name == u"Heat-cd1.avi"_s);
        }
        return leaveOut;
    };
    struct Case {
        const char* name;
        LeaveOutFiles leaveOut;
        bool recogniseCollections;
    };
    const Case cases[] = {
        {"plain", {}, false},
        {"some listed already", leaveOutSome, false},
        {"collections", {}, true},
        {"collections, some listed already", leaveOutSome, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto inLine =
            WalkMovieFolders(tree.Root(), suffixes, c.leaveOut, c.recogniseCollections, kOneThread);
        ASSERT_TRUE(inLine);
        // The tree's shapes are all there to be told apart.
        const QStringList described = Described(inLine);
        EXPECT_TRUE(described.filter(u" disc: "_s).size() == (c.recogniseCollections ? 2 : 0));
        // Of two ways into a folder, the first in the walk's order is kept.
        EXPECT_EQ(described.filter(u"/f06/again:"_s).size(), 1);
        EXPECT_TRUE(described.filter(u"/f07/sub a:"_s).isEmpty());
        EXPECT_TRUE(described.filter(u"/f20/sub a:"_s).isEmpty());
        EXPECT_EQ(described.filter(u"unnamable: Latin"_s).size(), 1);
        for (int run = 0; run < 3; ++run) {  // a fault of timing would show in one of them
            const auto beside = WalkMovieFolders(tree.Root(), suffixes, c.leaveOut,
                                                 c.recogniseCollections, kEightThreads);
            ASSERT_EQ(Described(beside), described);
            EXPECT_EQ(Described(NewMovieEntries(*beside, kEightThreads)),
                      Described(NewMovieEntries(*inLine, kOneThread)));
        }
    }
}

TEST_F(ParallelWalkTest, TheDefaultThreadsWalkAsOneDoes) {
    EXPECT_EQ(Described(WalkMovieFolders(tree.Root())),
              Described(WalkMovieFolders(tree.Root(), DefaultMovieFileSuffixes(), {}, false,
                                         kOneThread)));
}

}  // namespace
}  // namespace flickshelf
