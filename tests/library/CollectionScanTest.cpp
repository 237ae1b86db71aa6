// The scan of a collection laid out as media-centre tools keep it, with the collection rules on
// and off.
#include "library/LibraryScanner.h"

#include "InMemoryKeyValueStore.h"
#include "LogCapture.h"
#include "MovieTree.h"
#include "ScriptedDialogs.h"
#include "store/JoinedList.h"

#include <gtest/gtest.h>

#include <QFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// Every shape at once; the movie file types are avi, mkv, vob and m2ts, so that the discs'
// files would be listed if their folders were walked.
const QStringList kCollection = {
    u"Alien (1979)/Alien (1979).mkv"_s,
    u"Alien (1979)/Alien (1979)-trailer.mkv"_s,
    u"Alien (1979)/Extras/Making Of.mkv"_s,
    u"Alien (1979)/Behind The Scenes/Set.mkv"_s,
    u"Heat/Heat-cd1.avi"_s,
    u"Heat/Heat-cd2.avi"_s,
    u"Heat/sample.avi"_s,
    u"Heat/Samples/Heat-sample2.avi"_s,
    u"Jaws (1975)/VIDEO_TS/VIDEO_TS.IFO"_s,
    u"Jaws (1975)/VIDEO_TS/VTS_01_1.VOB"_s,
    u"Ronin/BDMV/index.bdmv"_s,
    u"Ronin/BDMV/STREAM/00000.m2ts"_s,
    u"Ronin 2/BDMV/index.bdmv"_s,
    u"Ronin 2/BDMV/STREAM/00000.m2ts"_s,
    u"#recycle/Old.avi"_s,
    u"@eaDir/Thumb.avi"_s,
    u"Up - part1.mkv"_s,
    u"Up - part2.mkv"_s,
};
// The types are separated by spaces and written in lower case, yet VTS_01_1.VOB is expected in the
// listing, so letter case does not count. The discs' index files, IFO and bdmv, are not among them
// and are never listed as movies.
const QString kFileTypes = u"avi mkv vob m2ts"_s;

// Lays out the whole collection on disk for each test, with settings kept in memory. Nothing is
// stored under "mediacenter" here, so a test runs with the collection rules off unless it writes
// that setting before scanning.
class CollectionScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tree.IsValid());
        for (const QString& file : kCollection) {
            ASSERT_TRUE(tree.AddFile(file));
        }
        store.WriteSetting(u"filetypes"_s, kFileTypes);
    }

    QStringList Relative(const QStringList& paths) const {
        QStringList relative;
        for (const QString& path : paths) {
            // Cuts off the root and the one separator after it, so the expected lists don't depend
            // on where the temporary folder lies.
            relative.append(path.mid(tree.Root().size() + 1));
        }
        return relative;
    }

    // Members are built in the order of declaration: the tree must come before the poster store,
    // whose path is taken from it, and the scanner last, since it is given the others.
    test::MovieTree tree;
    PosterStore posters{tree.Path(u"data/Thumbs/"_s)};
    test::InMemoryKeyValueStore backend;
    SettingsStore store{backend};
    MovieLibrary library;
    test::ScriptedDialogs dialogs;
    LibraryScanner scanner{store, library, dialogs, {}, posters, {}};
};

TEST_F(CollectionScanTest, OffListsEveryMovieFileAsBefore) {
    // The expected order goes level by level: files in the root first, then those one folder down,
    // then two, then the Blu-ray stream at three. Trailers, samples, parts and the system folders'
    // files all appear, as no collection rule applies.
    scanner.ScanFolder(tree.Root(), true);

    // A second disc's files share the first one's names and so its record.
    EXPECT_EQ(
        Relative(library.FilePaths()),
        (QStringList{u"Up - part1.mkv"_s, u"Up - part2.mkv"_s, u"#recycle/Old.avi"_s,
                     u"@eaDir/Thumb.avi"_s, u"Alien (1979)/Alien (1979)-trailer.mkv"_s,
                     u"Alien (1979)/Alien (1979).mkv"_s, u"Heat/Heat-cd1.avi"_s,
                     u"Heat/Heat-cd2.avi"_s, u"Heat/sample.avi"_s,
                     u"Alien (1979)/Behind The Scenes/Set.mkv"_s,
                     u"Alien (1979)/Extras/Making Of.mkv"_s, u"Heat/Samples/Heat-sample2.avi"_s,
                     u"Jaws (1975)/VIDEO_TS/VTS_01_1.VOB"_s, u"Ronin/BDMV/STREAM/00000.m2ts"_s}));
}

TEST_F(CollectionScanTest, OnListsEachMovieOnceAndNoExtras) {
    // Must be stored before the scan; this value turns the collection rules on.
    store.WriteSetting(u"mediacenter"_s, u"-1"_s);
    scanner.ScanFolder(tree.Root(), true);

    // Discs are listed by their folders, so "Ronin" and "Ronin 2" both appear although their
    // stream files have the same name. Heat is represented by its first part, and its sample is
    // gone.
    const QStringList listed = {u"Up - part1.mkv"_s,
                                u"Alien (1979)/Alien (1979).mkv"_s,
                                u"Heat/Heat-cd1.avi"_s,
                                u"Jaws (1975)"_s,
                                u"Ronin"_s,
                                u"Ronin 2"_s};
    EXPECT_EQ(Relative(library.FilePaths()), listed);
    // The shown text of a movie in parts is the file name without the marker, while its path above
    // still leads to the first part.
    EXPECT_EQ(library.ItemTexts(), (QStringList{u"Up.mkv"_s, u"Alien (1979).mkv"_s, u"Heat.avi"_s,
                                                u"Jaws (1975)"_s, u"Ronin"_s, u"Ronin 2"_s}));
    // The stored list must hold the same paths in the same order as the library.
    EXPECT_EQ(store.ReadSetting(u"movies"_s), JoinList(library.FilePaths()));

    // A rescan adds neither the other parts nor anything else.
    scanner.RescanStoredFolders();
    EXPECT_EQ(Relative(library.FilePaths()), listed);
}

TEST_F(CollectionScanTest, ADiscAddedItselfIsOneMovie) {
    store.WriteSetting(u"mediacenter"_s, u"-1"_s);
    // Here the scanned folder is itself the disc, so it has to be recognised before its content is
    // walked; VIDEO_TS holds a VOB file that would otherwise be listed.
    scanner.ScanFolder(tree.Path(u"Jaws (1975)"_s), true);
    EXPECT_EQ(library.FilePaths(), QStringList{tree.Path(u"Jaws (1975)"_s)});
    EXPECT_EQ(library.ItemTexts(), QStringList{u"Jaws (1975)"_s});
}

#ifdef Q_OS_UNIX
// Makes a file whose name holds bytes that are not UTF-8, which Qt cannot name.
bool AddRawFile(const QString& folder, const QByteArray& name) {
    // Goes past Qt's file classes, because a QString cannot carry the raw byte. Only the folder is
    // encoded; the name is appended byte for byte.
    const int fd = ::open((QFile::encodeName(folder) + '/' + name).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The descriptor is closed only if opening succeeded, and a failed close also counts as
    // failure.
    return fd >= 0 && ::close(fd) == 0;
}

TEST(UnnamableNamesTest, ANameQtCannotGiveIsLoggedOnceAndTheRestIsListed) {
    test::MovieTree tree;
    ASSERT_TRUE(tree.IsValid());
    ASSERT_TRUE(tree.AddFile(u"one/Caf\u00E9.avi"_s));  // UTF-8: listed
    ASSERT_TRUE(AddRawFile(tree.Path(u"one"_s), "Latin \xE9.avi"));
    ASSERT_TRUE(AddRawFile(tree.Path(u"one"_s), "notes \xE9.txt"));  // no movie: not told
    ASSERT_TRUE(tree.AddFolder(u"two"_s));
    ASSERT_TRUE(AddRawFile(tree.Path(u"two"_s), "Other \xE9.avi"));
    PosterStore posters{tree.Path(u"data/Thumbs/"_s)};
    test::InMemoryKeyValueStore backend;
    SettingsStore store{backend};
    MovieLibrary library;
    test::ScriptedDialogs dialogs;
    LibraryScanner scanner{store, library, dialogs, {}, posters, {}};

    // Has to be in place before the first scan, as the message is expected from the scan of folder
    // "one".
    const test::LogCapture log(u"flickshelf.scan=true"_s);
    scanner.ScanFolder(tree.Path(u"one"_s), true);
    scanner.ScanFolder(tree.Path(u"two"_s), true);

    EXPECT_EQ(library.FilePaths(), QStringList{tree.Path(u"one/Caf\u00E9.avi"_s)});
    QStringList told;
    for (const QString& message : test::LogCapture::Messages()) {
        // Keeps the scan category alone, so messages from elsewhere cannot upset the count.
        if (message.startsWith(u"flickshelf.scan: "_s)) {
            told.append(message);
        }
    }
    // Both folders hold a movie with such a name, yet one message is expected for the two scans,
    // and it names the first folder.
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told[0].contains(tree.Path(u"one"_s)));
    // The byte 0xE9 alone is not valid UTF-8, so the name is shown with the replacement character
    // in its place.
    EXPECT_TRUE(told[0].contains(u"Latin \uFFFD.avi"_s));
    EXPECT_FALSE(told[0].contains(u"notes"_s));
}
#endif

}  // namespace
}  // namespace flickshelf
