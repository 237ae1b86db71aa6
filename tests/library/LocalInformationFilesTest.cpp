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

QByteArray MovieNamed(const QByteArray& title) {
    return "<movie><title>" + title + "</title></movie>";
}

const QByteArray kAddress = "http://www.imdb.com/title/tt0000009/";

struct Case {
    const char* name;
    QList<std::pair<QString, QByteArray>> files;
    QString movie;
    QStringList suffixes;
    std::optional<QString> title;
    std::optional<QString> address;
    std::optional<QString> poster;  // file name
};

TEST(LocalInformationFilesTest, TakesTheMoviesOwnFilesThenTheFoldersWhenItIsAlone) {
    const QStringList mkv{u".mkv"_s};
    const QStringList mkvAndAvi{u".mkv"_s, u".avi"_s};
    const QList<Case> cases = {
        {"own information file and poster, beside other movies",
         {{u"Heat.mkv"_s, {}},
          {u"Heat.nfo"_s, MovieNamed("Heat")},
          {u"Heat-poster.png"_s, "png"},
          {u"poster.jpg"_s, "jpg"},
          {u"Other.mkv"_s, {}}},
         u"Heat.mkv"_s,
         mkv,
         u"Heat"_s,
         std::nullopt,
         u"Heat-poster.png"_s},
        {"own .jpg before own .png",
         {{u"Heat.mkv"_s, {}},
          {u"Heat.nfo"_s, MovieNamed("Heat")},
          {u"Heat-poster.png"_s, "png"},
          {u"Heat-poster.jpg"_s, "jpg"}},
         u"Heat.mkv"_s,
         mkv,
         u"Heat"_s,
         std::nullopt,
         u"Heat-poster.jpg"_s},
        {"alone: movie.nfo and poster.png before folder.jpg",
         {{u"Heat.mkv"_s, {}},
          {u"movie.nfo"_s, MovieNamed("Heat")},
          {u"folder.jpg"_s, "jpg"},
          {u"poster.png"_s, "png"},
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
          {u"folder.png"_s, "png"}},
         u"Heat.mkv"_s,
         mkv,
         u"Heat"_s,
         std::nullopt,
         u"folder.png"_s},
        {"two movies: movie.nfo and the folder's posters belong to neither",
         {{u"Heat.mkv"_s, {}},
          {u"Ronin.AVI"_s, {}},
          {u"movie.nfo"_s, MovieNamed("Heat")},
          {u"poster.jpg"_s, "jpg"}},
         u"Heat.mkv"_s,
         mkvAndAvi,
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {"two movies: own file still taken, folder poster not",
         {{u"Heat.mkv"_s, {}},
          {u"Ronin.avi"_s, {}},
          {u"Heat.nfo"_s, MovieNamed("Heat")},
          {u"poster.jpg"_s, "jpg"}},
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
         {{u"Heat.mkv"_s, {}}, {u"Heat.nfo"_s, kAddress}, {u"Heat-poster.jpg"_s, "jpg"}},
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
         {{u"Heat.mkv"_s, {}}, {u"Heat-poster.jpg"_s, "jpg"}},
         u"Heat.mkv"_s,
         mkv,
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {"a folder named like the information file",
         {{u"Heat.mkv"_s, {}}, {u"Heat.nfo/inside.txt"_s, {}}},
         u"Heat.mkv"_s,
         mkv,
         std::nullopt,
         std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::MovieTree tree;
        ASSERT_TRUE(tree.IsValid());
        for (const auto& [name, content] : c.files) {
            ASSERT_TRUE(tree.AddFile(name));
            QFile file(tree.Path(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const LocalInformationFiles files([&c] { return c.suffixes; });
        const LocalInformation local = files.Find(tree.Path(c.movie));
        EXPECT_EQ(
            local.file.record ? std::optional<QString>(local.file.record->title) : std::nullopt,
            c.title);
        EXPECT_EQ(local.file.titlePageAddress, c.address);
        EXPECT_EQ(local.posterFile ? std::optional<QString>(QFileInfo(*local.posterFile).fileName())
                                   : std::nullopt,
                  c.poster);
    }
}

TEST(LocalInformationFilesTest, FileOverTheBoundIsLeftUnread) {
    test::MovieTree tree;
    ASSERT_TRUE(tree.IsValid());
    ASSERT_TRUE(tree.AddFile(u"Big.avi"_s));
    const QByteArray movie = MovieNamed("Big");
    for (const qint64 size : {kMaxInformationFileSize, kMaxInformationFileSize + 1}) {
        SCOPED_TRACE(size);
        QByteArray content = movie;
        content.append(QByteArray(size - movie.size(), ' '));
        ASSERT_EQ(content.size(), size);
        QFile file(tree.Path(u"Big.nfo"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        const LocalInformation local = LocalInformationFiles().Find(tree.Path(u"Big.avi"_s));
        EXPECT_EQ(local.file.record.has_value(), size <= kMaxInformationFileSize);
    }
}

}  // namespace
}  // namespace flickshelf
