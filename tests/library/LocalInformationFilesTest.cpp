// Which information file and poster beside a movie are taken, over small folder trees.
#include "library/LocalInformationFiles.h"

#include "MovieTree.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <utility>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// The smallest content the tests use for a file that gives a record; the title tells which of
// several files was read.
QByteArray MovieNamed(const QByteArray& title) {
    return "<movie><title>" + title + "</title></movie>";
}

// A file that holds only this gives a title page address and no record.
const QByteArray kAddress = "http://www.imdb.com/title/tt0000009/";
// The first bytes of a JPEG and of a PNG file, which is what tells a poster from any other file.
const QByteArray kJpeg("\xFF\xD8\xFF\xE0jpeg", 8);
// The length is given by hand and covers the eight signature bytes and the three letters after
// them; it must follow any change to the text.
const QByteArray kPng("\x89PNG\r\n\x1A\npng", 11);

// One folder tree, the movie asked about in it and what must be found. An empty optional means
// that nothing may be found, not that the value is left unchecked.
struct Case {
    const char* name;
    // Paths relative to the tree, with their content. A path with a slash makes a folder, which is
    // how one case gets a folder named "Heat.nfo".
    QList<std::pair<QString, QByteArray>> files;
    QString movie;
    // Decides which neighbours count as other movies: with only ".mkv" listed, "Heat.mp4" leaves
    // "Heat.mkv" alone in its folder.
    QStringList suffixes;
    // In this table a case expects a title or an address, never both, since an information file
    // gives either a record or an address.
    std::optional<QString> title;
    std::optional<QString> address;
    std::optional<QString> poster;  // file name
};

// The movie's own files are those named after it without the last extension, and they win over
// "movie.nfo" and the folder's posters. The shared files count only when no other movie lies in
// the folder. A poster is taken only together with a record.
TEST(LocalInformationFilesTest, TakesTheMoviesOwnFilesThenTheFoldersWhenItIsAlone) {
    const QStringList mkv{u".mkv"_s};
    // With both types listed, "Ronin.AVI" is a second movie whatever its letter case, and the
    // shared files then belong to neither.
    const QStringList mkvAndAvi{u".mkv"_s, u".avi"_s};
    // Where several files could match, the expected one shows the order: own .jpg, own .png, then
    // the folder's "poster" files before its "folder" files, so "poster.png" beats "folder.jpg".
    // "Wrong" is the title of a file that must lose. A poster candidate whose content is no image
    // is passed over and the search goes on.
    const QList<Case> cases = {
        {"own information file and poster, beside other movies",
         {{u"Heat.mkv"_s, {}},
          {u"Heat.nfo"_s, MovieNamed("Heat")},
          {u"Heat-poster.png"_s, kPng},
          {u"poster.jpg"_s, kJpeg},
          {u"Other.mkv"_s, {}}},
         u"Heat.mkv"_s,
         mkv,
         u"Heat"_s,
         std::nullopt,
         u"Heat-poster.png"_s},
        {"own .jpg before own .png",
         {{u"Heat.mkv"_s, {}},
          {u"Heat.nfo"_s, MovieNamed("Heat")},
          {u"Heat-poster.png"_s, kPng},
          {u"Heat-poster.jpg"_s, kJpeg}},
         u"Heat.mkv"_s,
         mkv,
         u"Heat"_s,
         std::nullopt,
         u"Heat-poster.jpg"_s},
        {"alone: movie.nfo and poster.png before folder.jpg",
         {{u"Heat.mkv"_s, {}},
          {u"movie.nfo"_s, MovieNamed("Heat")},
          {u"folder.jpg"_s, kJpeg},
          {u"poster.png"_s, kPng},
          {u"notes.txt"_s, {}}},
         u"Heat.mkv"_s,
         mkv,
         u"Heat"_s,
         std::nullopt,
         u"poster.png"_s},
        {"alone but for a hidden movie and a file of another type",
         {{u"Heat.mkv"_s, {}},
          {u".sample.mkv"_s, {}},
          {u"Heat.mp4"_s, {}},
          {u"movie.nfo"_s, MovieNamed("Heat")},
          {u"folder.png"_s, kPng}},
         u"Heat.mkv"_s,
         mkv,
         u"Heat"_s,
         std::nullopt,
         u"folder.png"_s},
        {"two movies: movie.nfo and the folder's posters belong to neither",
         {{u"Heat.mkv"_s, {}},
          {u"Ronin.AVI"_s, {}},
          {u"movie.nfo"_s, MovieNamed("Heat")},
          {u"poster.jpg"_s, kJpeg}},
         u"Heat.mkv"_s,
         mkvAndAvi,
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {"two movies: own file still taken, folder poster not",
         {{u"Heat.mkv"_s, {}},
          {u"Ronin.avi"_s, {}},
          {u"Heat.nfo"_s, MovieNamed("Heat")},
          {u"poster.jpg"_s, kJpeg}},
         u"Heat.mkv"_s,
         mkvAndAvi,
         u"Heat"_s,
         std::nullopt,
         std::nullopt},
        {"own file before movie.nfo",
         {{u"Heat.mkv"_s, {}}, {u"Heat.nfo"_s, kAddress}, {u"movie.nfo"_s, MovieNamed("Wrong")}},
         u"Heat.mkv"_s,
         mkv,
         std::nullopt,
         QString::fromLatin1(kAddress),
         std::nullopt},
        {"an address brings no poster",
         {{u"Heat.mkv"_s, {}}, {u"Heat.nfo"_s, kAddress}, {u"Heat-poster.jpg"_s, kJpeg}},
         u"Heat.mkv"_s,
         mkv,
         std::nullopt,
         QString::fromLatin1(kAddress),
         std::nullopt},
        {"only the last extension goes from the name",
         {{u"Heat.1995.mkv"_s, {}}, {u"Heat.1995.nfo"_s, MovieNamed("Heat")}},
         u"Heat.1995.mkv"_s,
         mkv,
         u"Heat"_s,
         std::nullopt,
         std::nullopt},
        {"no information file",
         {{u"Heat.mkv"_s, {}}, {u"Heat-poster.jpg"_s, kJpeg}},
         u"Heat.mkv"_s,
         mkv,
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {"a trailer, a sample and the other part are no other movies",
         {{u"Heat-cd1.mkv"_s, {}},
          {u"Heat-cd2.mkv"_s, {}},
          {u"Heat-trailer.mkv"_s, {}},
          {u"sample.mkv"_s, {}},
          {u"movie.nfo"_s, MovieNamed("Heat")},
          {u"poster.jpg"_s, kJpeg}},
         u"Heat-cd1.mkv"_s,
         mkv,
         u"Heat"_s,
         std::nullopt,
         u"poster.jpg"_s},
        {"a poster that is no image is skipped for the next one",
         {{u"Heat.mkv"_s, {}},
          {u"Heat.nfo"_s, MovieNamed("Heat")},
          {u"Heat-poster.jpg"_s, "just text"},
          {u"poster.png"_s, kPng}},
         u"Heat.mkv"_s,
         mkv,
         u"Heat"_s,
         std::nullopt,
         u"poster.png"_s},
        {"a folder named like the information file",
         {{u"Heat.mkv"_s, {}}, {u"Heat.nfo/inside.txt"_s, {}}},
         u"Heat.mkv"_s,
         mkv,
         std::nullopt,
         std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        // Names the case in each failure below, as the checks themselves are the same for all of
        // them.
        SCOPED_TRACE(c.name);
        // A new tree for each case, because files left from an earlier one would count as
        // neighbours and change whether the movie is alone.
        test::MovieTree tree;
        ASSERT_TRUE(tree.IsValid());
        for (const auto& [name, content] : c.files) {
            ASSERT_TRUE(tree.AddFile(name));
            // AddFile has made the file and its folders; it is opened again here to give it its
            // content.
            QFile file(tree.Path(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The file is closed when it goes out of scope at the end of the turn, so the content
            // is written out before Find reads it.
            file.write(content);
        }
        // The types are passed as a function, not as a list. It refers to the case, which outlives
        // this object within the loop.
        const LocalInformationFiles files([&c] { return c.suffixes; });
        const LocalInformation local = files.Find(tree.Path(c.movie));
        // Turned into an optional title, so that a missing record fails the comparison instead of
        // being dereferenced.
        EXPECT_EQ(
            local.file.record ? std::optional<QString>(local.file.record->title) : std::nullopt,
            c.title);
        EXPECT_EQ(local.file.titlePageAddress, c.address);
        // The poster comes as a path into the tree, so only its file name can be compared with the
        // table.
        EXPECT_EQ(local.posterFile ? std::optional<QString>(QFileInfo(*local.posterFile).fileName())
                                   : std::nullopt,
                  c.poster);
    }
}

// Writes each file of `files` below the tree's root.
void WriteFiles(const test::MovieTree& tree, const QList<std::pair<QString, QByteArray>>& files) {
    // An ASSERT that fails here ends only this helper; the calling test is marked as failed and
    // carries on.
    for (const auto& [name, content] : files) {
        ASSERT_TRUE(tree.AddFile(name));
        QFile file(tree.Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
}

// Cuts the path down to the file name and keeps "no poster" as an empty optional, so that both
// outcomes fit one comparison.
std::optional<QString> PosterName(const LocalInformation& local) {
    return local.posterFile ? std::optional<QString>(QFileInfo(*local.posterFile).fileName())
                            : std::nullopt;
}

TEST(LocalInformationFilesTest, APosterLinkIsTakenOnlyWhenItLeadsToAnImageFile) {
    struct LinkCase {
        const char* name;
        QString target;  // relative to the tree, or absolute
        bool taken;
    };
    test::MovieTree tree;
    ASSERT_TRUE(tree.IsValid());
    // The information file has to be there, since without a record no poster is taken and every
    // link would seem to be refused.
    WriteFiles(tree, {{u"Heat.avi"_s, {}},
                      {u"Heat.nfo"_s, MovieNamed("Heat")},
                      {u"notes.txt"_s, "secret key material"},
                      {u"elsewhere/image.jpg"_s, kJpeg},
                      {u"elsewhere/folder/inside.txt"_s, {}}});
    // The first four must be refused for what they lead to: text, a folder, a device whose data
    // never ends, and nothing at all. The last one shows that a link as such is no reason to
    // refuse.
    const QList<LinkCase> cases = {
        {"a link to a text file", tree.Path(u"notes.txt"_s), false},
        {"a link to a folder", tree.Path(u"elsewhere/folder"_s), false},
        {"a link to a device", u"/dev/zero"_s, false},
        {"a dangling link", tree.Path(u"gone.jpg"_s), false},
        {"a link to an image", tree.Path(u"elsewhere/image.jpg"_s), true},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString poster = tree.Path(u"Heat-poster.jpg"_s);
        // QFile::link does not replace an existing file, so the link of the turn before must go.
        // In the first turn there is none, and the result is not checked for that reason.
        QFile::remove(poster);
        ASSERT_TRUE(QFile::link(c.target, poster));
        const LocalInformation local = LocalInformationFiles().Find(tree.Path(u"Heat.avi"_s));
        // Makes sure that a missing poster is due to the link and not to an information file that
        // was not read.
        ASSERT_TRUE(local.file.record);
        // The name is that of the link, not "image.jpg", the file it leads to.
        EXPECT_EQ(PosterName(local),
                  c.taken ? std::optional<QString>(u"Heat-poster.jpg"_s) : std::nullopt);
    }
}

// Here the movie is the folder itself, known by the VIDEO_TS or BDMV folder in it, and its files
// are looked for inside it instead of beside it.
TEST(LocalInformationFilesTest, ADiscFolderKeepsItsFilesInside) {
    struct DiscCase {
        const char* name;
        QList<std::pair<QString, QByteArray>> files;
        std::optional<QString> title;
        std::optional<QString> poster;
    };
    // The information file may bear the folder's name, be "movie.nfo", or lie in the disc
    // structure as "VIDEO_TS.nfo" or "index.nfo". The second case sets the order: the folder's own
    // name beats "movie.nfo", and its own poster beats "folder.jpg".
    const QList<DiscCase> cases = {
        {"movie.nfo and poster.jpg",
         {{u"Jaws/VIDEO_TS/VIDEO_TS.IFO"_s, {}},
          {u"Jaws/movie.nfo"_s, MovieNamed("Jaws")},
          {u"Jaws/poster.jpg"_s, kJpeg}},
         u"Jaws"_s,
         u"poster.jpg"_s},
        {"the folder's name before movie.nfo, its own poster",
         {{u"Jaws/BDMV/index.bdmv"_s, {}},
          {u"Jaws/Jaws.nfo"_s, MovieNamed("Jaws")},
          {u"Jaws/movie.nfo"_s, MovieNamed("Wrong")},
          {u"Jaws/Jaws-poster.png"_s, kPng},
          {u"Jaws/folder.jpg"_s, kJpeg}},
         u"Jaws"_s,
         u"Jaws-poster.png"_s},
        {"VIDEO_TS.nfo",
         {{u"Jaws/VIDEO_TS/VIDEO_TS.IFO"_s, {}},
          {u"Jaws/VIDEO_TS/VIDEO_TS.nfo"_s, MovieNamed("Jaws")},
          {u"Jaws/folder.jpg"_s, kJpeg}},
         u"Jaws"_s,
         u"folder.jpg"_s},
        {"index.nfo",
         {{u"Jaws/BDMV/index.bdmv"_s, {}}, {u"Jaws/BDMV/index.nfo"_s, MovieNamed("Jaws")}},
         u"Jaws"_s,
         std::nullopt},
    };
    for (const DiscCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::MovieTree tree;
        ASSERT_TRUE(tree.IsValid());
        WriteFiles(tree, c.files);
        // Asks about the folder "Jaws", not about a file in the disc structure.
        const LocalInformation local = LocalInformationFiles().Find(tree.Path(u"Jaws"_s));
        EXPECT_EQ(
            local.file.record ? std::optional<QString>(local.file.record->title) : std::nullopt,
            c.title);
        EXPECT_EQ(PosterName(local), c.poster);
    }
}

TEST(LocalInformationFilesTest, PartsShareTheFilesNamedWithoutTheirMarkerWhenRecognised) {
    test::MovieTree tree;
    ASSERT_TRUE(tree.IsValid());
    // "Other.avi" keeps the parts from being alone, so files shared by the whole folder cannot
    // help. No file is named after "Heat - part1" either, which leaves the name without the marker
    // as the only way to a match.
    WriteFiles(tree, {{u"Heat - part1.avi"_s, {}},
                      {u"Heat - part2.avi"_s, {}},
                      {u"Other.avi"_s, {}},
                      {u"Heat.nfo"_s, MovieNamed("Heat")},
                      {u"Heat-poster.jpg"_s, kJpeg}});
    // The same tree is asked twice, so only the switch can make the difference.
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        // The second function says whether parts are recognised. When it does, "Heat - part1" is
        // also looked up as "Heat", which finds "Heat.nfo" and "Heat-poster.jpg".
        const LocalInformationFiles files(DefaultMovieFileSuffixes, [on] { return on; });
        const LocalInformation local = files.Find(tree.Path(u"Heat - part1.avi"_s));
        EXPECT_EQ(local.file.record.has_value(), on);
        EXPECT_EQ(PosterName(local),
                  on ? std::optional<QString>(u"Heat-poster.jpg"_s) : std::nullopt);
    }
}

TEST(LocalInformationFilesTest, FileOverTheBoundIsLeftUnread) {
    test::MovieTree tree;
    ASSERT_TRUE(tree.IsValid());
    ASSERT_TRUE(tree.AddFile(u"Big.avi"_s));
    const QByteArray movie = MovieNamed("Big");
    // The bound itself is still read; one byte more is not.
    for (const qint64 size : {kMaxInformationFileSize, kMaxInformationFileSize + 1}) {
        SCOPED_TRACE(size);
        QByteArray content = movie;
        // Blanks after the closing tag leave the document well formed, so only the size can be why
        // the larger file gives no record.
        content.append(QByteArray(size - movie.size(), ' '));
        // Guards the padding: the two sizes differ by one byte, and a slip here would test the
        // wrong side of the bound.
        ASSERT_EQ(content.size(), size);
        QFile file(tree.Path(u"Big.nfo"_s));
        // Opening for writing alone empties the file, so the second turn replaces the content of
        // the first and does not add to it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Needed here because `file` is still in scope when Find runs; without it, buffered bytes
        // might not be on disk yet and the size seen could be too small.
        file.close();
        const LocalInformation local = LocalInformationFiles().Find(tree.Path(u"Big.avi"_s));
        EXPECT_EQ(local.file.record.has_value(), size <= kMaxInformationFileSize);
    }
}

}  // namespace
}  // namespace flickshelf
