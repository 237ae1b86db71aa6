// The movie file types setting: what an answer stands for, and which files the scan then takes.
#include "library/FolderWalk.h"
#include "store/MovieFileTypes.h"

#include "MovieTree.h"

#include <gtest/gtest.h>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

TEST(MovieFileTypesTest, AnswerGivesSuffixesOrNothing) {
    const struct {
        const char* name;
        QString answer;
        std::optional<QStringList> suffixes;
    } cases[] = {
        {"one", u"avi"_s, QStringList{u".avi"_s}},
        {"several, runs of blanks and tabs", u" mkv  mp4\tavi "_s,
         QStringList{u".mkv"_s, u".mp4"_s, u".avi"_s}},
        {"leading dot allowed, case kept", u".MKV .m2ts"_s, QStringList{u".MKV"_s, u".m2ts"_s}},
        {"a dot inside is part of the type", u"avi.part"_s, QStringList{u".avi.part"_s}},
        {"blank", u"   "_s, std::nullopt},
        {"empty", QString(), std::nullopt},
        {"a lone dot", u"mkv ."_s, std::nullopt},
        {"slash", u"mkv a/b"_s, std::nullopt},
        {"backslash", u"mkv a\\b"_s, std::nullopt},
        {"bar", u"mkv|mp4"_s, std::nullopt},
        {"star", u"*.mkv"_s, std::nullopt},
        {"question mark", u"mk?"_s, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseMovieFileTypes(c.answer), c.suffixes);
    }
}

TEST(MovieFileTypesTest, StoredValueFallsBackToAviWhenEmptyOrInvalid) {
    EXPECT_EQ(MovieFileSuffixesOf(QString()), QStringList{u".avi"_s});
    EXPECT_EQ(MovieFileSuffixesOf(u"a*"_s), QStringList{u".avi"_s});
    EXPECT_EQ(EffectiveMovieFileTypes(u"a*"_s), u"avi"_s);
    EXPECT_EQ(EffectiveMovieFileTypes(u"mkv  avi"_s), u"mkv  avi"_s);
}

TEST(MovieFileTypesTest, ScanTakesEveryListedTypeIgnoringCase) {
    test::MovieTree tree;
    ASSERT_TRUE(tree.IsValid());
    for (const QString& file : {u"a.mkv"_s, u"B.MP4"_s, u"c.avi"_s, u"d.Mkv"_s, u"e.mkv.part"_s,
                                u"f.nfo"_s, u"gmkv"_s, u"sub/h.mp4"_s, u".hidden.mkv"_s}) {
        ASSERT_TRUE(tree.AddFile(file));
    }
    const struct {
        const char* name;
        QStringList suffixes;
        QStringList top;
        QStringList sub;
    } cases[] = {
        {"default", DefaultMovieFileSuffixes(), {u"c.avi"_s}, {}},
        {"mkv and mp4",
         *ParseMovieFileTypes(u"mkv .MP4"_s),
         {u"a.mkv"_s, u"B.MP4"_s, u"d.Mkv"_s},
         {u"h.mp4"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folders = WalkMovieFolders(tree.Root(), c.suffixes);
        ASSERT_TRUE(folders);
        ASSERT_EQ(folders->size(), 2);
        EXPECT_EQ((*folders)[0].movieFiles, c.top);
        EXPECT_EQ((*folders)[1].movieFiles, c.sub);
    }
}

}  // namespace
}  // namespace flickshelf
