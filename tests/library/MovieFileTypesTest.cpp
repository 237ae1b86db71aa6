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

// Raw names are told movie files exactly as their decoded texts are: ASCII ends by their bytes,
// anything else (a character that folds to an ASCII letter, bytes that are not UTF-8, a
// non-ASCII type) by the text.
TEST(MovieFileTypesTest, RawNamesAreToldAsTheirTextsAre) {
    const QList<QStringList> suffixLists{
        DefaultMovieFileSuffixes(), {u".MKV"_s, u".mp4"_s}, {u".\u00E9"_s, u".avi"_s}, {}};
    const QList<QByteArray> names{
        "a.avi", "A.AVI", "b.Avi", "avi", ".avi", "", "a.av", "a.avi.part", "a.avix", "a.mkv",
        "a.mKV", "a.MP4", "x.mp", "Am\xC3\xA9lie.avi", "Am\xC3\xA9lie.txt",
        // The Kelvin sign folds to "k", the long s to "s", the dotted capital I to itself.
        "a.m\xE2\x84\xAAv", "a.\xC5\xBFvi", "a.av\xC4\xB0",
        // Bytes that are no UTF-8: a lone lead byte before ASCII, and at the very end.
        "a\xC3.avi", "a.av\xC3", "\xFF\xFE", "a.\xC3\xA9", "a.\xC3\x89", "\xC3\xA9"};
    for (const QStringList& suffixes : suffixLists) {
        const MovieFileNameTest test(suffixes);
        for (const QByteArray& name : names) {
            EXPECT_EQ(test.Matches(name), IsMovieFileName(QString::fromUtf8(name), suffixes))
                << name.toStdString() << " with " << suffixes.join(u' ').toStdString();
        }
    }
}

}  // namespace
}  // namespace flickshelf
