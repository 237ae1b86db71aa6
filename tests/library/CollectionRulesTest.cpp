// The rules by which a collection's layout is read: names that are no movies, parts, discs.
#include "library/CollectionRules.h"

#include "MovieTree.h"

#include <gtest/gtest.h>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// The word must end the base name after a separator, or for a sample be the whole base name. The
// separators differ: an underscore works before "trailer" but not before "sample", and a space
// works before neither, which keeps "The Sample.avi" a movie.
TEST(CollectionRulesTest, TrailersAndSamplesAreNoMovies) {
    const QList<std::pair<QString, bool>> cases = {
        {u"Jaws (1975)-trailer.mkv"_s, true},
        {u"Jaws.Trailer.mkv"_s, true},
        {u"Jaws_trailer.mp4"_s, true},
        {u"Jaws-sample.avi"_s, true},
        {u"jaws.SAMPLE.avi"_s, true},
        {u"sample.mkv"_s, true},
        {u"Sample.avi"_s, true},
        {u"Jaws (1975).mkv"_s, false},
        {u"Trailer Park Boys.mkv"_s, false},
        {u"The Sample.avi"_s, false},
        {u"Jaws-trailer-cut.mkv"_s, false},
        {u"Jaws_sample.avi"_s, false},
    };
    for (const auto& [name, notMovie] : cases) {
        EXPECT_EQ(IsNotMovieFileName(name), notMovie) << name.toStdString();
    }
}

TEST(CollectionRulesTest, ExtrasAndSystemFoldersAreKnownByNameWhateverTheirCase) {
    // Each name is put to both functions, so the two groups are also shown not to overlap: a
    // folder is extras or system, not both.
    for (const QString& name :
         {u"Extras"_s, u"FEATURETTES"_s, u"Behind The Scenes"_s, u"deleted scenes"_s,
          u"Interviews"_s, u"Scenes"_s, u"Shorts"_s, u"Trailers"_s, u"Sample"_s, u"samples"_s}) {
        EXPECT_TRUE(IsExtrasFolderName(name)) << name.toStdString();
        EXPECT_FALSE(IsSystemFolderName(name)) << name.toStdString();
    }
    for (const QString& name :
         {u"#recycle"_s, u"#snapshot"_s, u"@eaDir"_s, u"$RECYCLE.BIN"_s,
          u"System Volume Information"_s, u"lost+found"_s, u".Trash-1000"_s}) {
        EXPECT_TRUE(IsSystemFolderName(name)) << name.toStdString();
        EXPECT_FALSE(IsExtrasFolderName(name)) << name.toStdString();
    }
    // The whole name has to match: "Extras 2" only begins with a known name, and "recycle" lacks
    // the leading sign of "#recycle".
    for (const QString& name : {u"Movies"_s, u"Extras 2"_s, u"Jaws (1975)"_s, u"recycle"_s}) {
        EXPECT_FALSE(IsExtrasFolderName(name) || IsSystemFolderName(name)) << name.toStdString();
    }
}

TEST(CollectionRulesTest, APartMarkerFollowsASeparatorAndEndsInANumber) {
    // Each row holds the name, the name without its marker and the part number. The separator goes
    // with the marker, so " - part2" vanishes whole, while text after the marker stays:
    // "Jaws-cd1-x264.mkv" becomes "Jaws-x264.mkv". The shortened name is what parts of one movie
    // have in common.
    const QList<std::tuple<QString, QString, int>> marked = {
        {u"Jaws-cd1.avi"_s, u"Jaws.avi"_s, 1},
        {u"Jaws (1975) - part2.mkv"_s, u"Jaws (1975).mkv"_s, 2},
        {u"Jaws.DVD3.avi"_s, u"Jaws.avi"_s, 3},
        {u"Jaws_pt 4.avi"_s, u"Jaws.avi"_s, 4},
        {u"Jaws disc1.mkv"_s, u"Jaws.mkv"_s, 1},
        {u"Jaws-disk-2.mkv"_s, u"Jaws.mkv"_s, 2},
        {u"Jaws-cd1-x264.mkv"_s, u"Jaws-x264.mkv"_s, 1},
    };
    for (const auto& [name, without, number] : marked) {
        const std::optional<PartName> part = PartNameOf(name);
        // An assertion and not an expectation, because the optional is dereferenced right below.
        ASSERT_TRUE(part) << name.toStdString();
        EXPECT_EQ(part->withoutMarker, without);
        EXPECT_EQ(part->number, number);
    }
    // In turn these have no marker, no separator, nothing before the marker, no number, a longer
    // word that merely begins with "part", and no file extension.
    for (const QString& name : {u"Jaws.avi"_s, u"Jawscd1.avi"_s, u"cd1.avi"_s, u"Jaws-cd.avi"_s,
                                u"Jaws-partner.avi"_s, u"Jaws-cd1"_s}) {
        EXPECT_FALSE(PartNameOf(name)) << name.toStdString();
    }
}

TEST(CollectionRulesTest, PartsOfOneFolderBecomeOneMovieAtTheirFirstPart) {
    struct Case {
        const char* name;
        QStringList files;  // in name order, as the walk gives them
        // In each expected movie the first text is the file that stands for it, the second is the
        // text shown, and the list holds its parts. The list is empty for a movie of a single
        // file.
        QList<FolderMovie> movies;
    };
    // Name order puts part10 before part2 and part9, so sorting by the number is what makes part2
    // the file that stands for the movie. A movie takes its place in the result from that file: in
    // the first case Alien comes before Jaws, and the trailer yields no entry.
    const QList<Case> cases = {
        {"two parts beside another movie and a trailer",
         {u"Alien.avi"_s, u"Jaws-cd1.avi"_s, u"Jaws-cd2.avi"_s, u"Jaws-trailer.avi"_s},
         {{u"Alien.avi"_s, u"Alien.avi"_s, {}},
          {u"Jaws-cd1.avi"_s, u"Jaws.avi"_s, {u"Jaws-cd1.avi"_s, u"Jaws-cd2.avi"_s}}}},
        {"parts in number order, not name order",
         {u"Jaws - part10.mkv"_s, u"Jaws - part2.mkv"_s, u"Jaws - part9.mkv"_s},
         {{u"Jaws - part2.mkv"_s,
           u"Jaws.mkv"_s,
           {u"Jaws - part2.mkv"_s, u"Jaws - part9.mkv"_s, u"Jaws - part10.mkv"_s}}}},
        {"a lone part stays a file of its own",
         {u"Jaws-cd1.avi"_s, u"Jaws.avi"_s},
         {{u"Jaws-cd1.avi"_s, u"Jaws-cd1.avi"_s, {}}, {u"Jaws.avi"_s, u"Jaws.avi"_s, {}}}},
        {"other types are other movies",
         {u"Jaws-cd1.avi"_s, u"Jaws-cd2.mkv"_s},
         {{u"Jaws-cd1.avi"_s, u"Jaws-cd1.avi"_s, {}}, {u"Jaws-cd2.mkv"_s, u"Jaws-cd2.mkv"_s, {}}}},
        {"the same number twice: the second is a movie of its own",
         {u"Jaws-cd1.avi"_s, u"Jaws-CD1.avi"_s, u"Jaws-cd2.avi"_s},
         {{u"Jaws-cd1.avi"_s, u"Jaws.avi"_s, {u"Jaws-cd1.avi"_s, u"Jaws-cd2.avi"_s}},
          {u"Jaws-CD1.avi"_s, u"Jaws-CD1.avi"_s, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<FolderMovie> movies = GroupFolderMovies(c.files);
        // The sizes must agree before the loop, which indexes both lists by the same position.
        ASSERT_EQ(movies.size(), c.movies.size());
        for (qsizetype i = 0; i < movies.size(); ++i) {
            EXPECT_EQ(movies[i].fileName, c.movies[i].fileName);
            EXPECT_EQ(movies[i].itemText, c.movies[i].itemText);
            EXPECT_EQ(movies[i].parts, c.movies[i].parts);
        }
        // The count is a separate function and must agree with the grouping, trailers left out and
        // parts taken together.
        EXPECT_EQ(CountFolderMovies(c.files), c.movies.size());
    }
}

TEST(CollectionRulesTest, DiscFoldersAreKnownByTheirIndexFiles) {
    // The index file decides, not the folder name: VIDEO_TS with only a text file and BDMV with
    // only a stream are no discs. A DVD's index may also lie directly in the folder, and its
    // letter case does not matter.
    const QList<std::tuple<const char*, QStringList, DiscKind>> cases = {
        {"a DVD", {u"VIDEO_TS/VIDEO_TS.IFO"_s, u"VIDEO_TS/VTS_01_1.VOB"_s}, DiscKind::Dvd},
        {"a DVD's files in the folder itself", {u"VIDEO_TS.IFO"_s}, DiscKind::Dvd},
        {"a DVD copied in lower case", {u"video_ts/video_ts.ifo"_s}, DiscKind::Dvd},
        {"a Blu-ray", {u"BDMV/index.bdmv"_s, u"BDMV/STREAM/00000.m2ts"_s}, DiscKind::Bluray},
        {"an empty VIDEO_TS", {u"VIDEO_TS/readme.txt"_s}, DiscKind::None},
        {"a BDMV without its index", {u"BDMV/STREAM/00000.m2ts"_s}, DiscKind::None},
        {"a movie file", {u"Jaws.avi"_s}, DiscKind::None},
    };
    for (const auto& [name, files, kind] : cases) {
        SCOPED_TRACE(name);
        // A new tree for each case, since all of them use the folder "Disc" and an index file left
        // from an earlier case would decide the next one.
        test::MovieTree tree;
        ASSERT_TRUE(tree.IsValid());
        for (const QString& file : files) {
            ASSERT_TRUE(tree.AddFile(u"Disc/"_s + file));
        }
        EXPECT_EQ(DiscKindOf(tree.Path(u"Disc"_s)), kind);
    }
}

TEST(CollectionRulesTest, MediaOfAMovieAreItsPartsOrItsDiscFolder) {
    test::MovieTree tree;
    ASSERT_TRUE(tree.IsValid());
    // Part 2 is created before part 1, and a trailer lies beside them. The expected list still
    // begins with part 1 and leaves the trailer out.
    for (const QString& file : {u"Jaws-cd2.avi"_s, u"Jaws-cd1.avi"_s, u"Jaws-trailer.avi"_s,
                                u"Alien.avi"_s, u"Disc/BDMV/index.bdmv"_s}) {
        ASSERT_TRUE(tree.AddFile(file));
    }
    const QString first = tree.Path(u"Jaws-cd1.avi"_s);
    const MovieMedia parts = MovieMediaOf(first, true);
    EXPECT_EQ(parts.disc, DiscKind::None);
    EXPECT_EQ(parts.paths, QStringList({first, tree.Path(u"Jaws-cd2.avi"_s)}));
    // With the second argument false the other parts are not looked for, and the movie consists of
    // the given file alone.
    EXPECT_EQ(MovieMediaOf(first, false).paths, QStringList{first});
    EXPECT_EQ(MovieMediaOf(tree.Path(u"Alien.avi"_s), true).paths,
              QStringList{tree.Path(u"Alien.avi"_s)});
    // A disc folder is recognised even with the second argument false. Its path is the folder
    // itself, not the files inside.
    const MovieMedia disc = MovieMediaOf(tree.Path(u"Disc"_s), false);
    EXPECT_EQ(disc.disc, DiscKind::Bluray);
    EXPECT_EQ(disc.paths, QStringList{tree.Path(u"Disc"_s)});
}

}  // namespace
}  // namespace flickshelf
