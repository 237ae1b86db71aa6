#include "lookup/imdb/SearchAddress.h"

#include <gtest/gtest.h>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

TEST(SearchAddressTest, SearchTitleDropsOnlyAFinalAviInAnyCase) {
    const struct {
        QString itemText;
        QString searchTitle;
    } cases[] = {
        {u"Night Train.AVI"_s, u"Night Train"_s},
        {u"Night Train.avi.part"_s, u"Night Train.avi.part"_s},
        {u"Heat.aVi"_s, u"Heat"_s},
        {u".avi"_s, QString()},
        {u"avi"_s, u"avi"_s},
        {u" Alpha "_s, u" Alpha "_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SearchTitleOf(c.itemText), c.searchTitle) << c.itemText.toStdString();
    }
}

TEST(SearchAddressTest, SearchTitleDropsWhicheverMovieFileTypeEndsTheText) {
    const QStringList suffixes{u".mkv"_s, u".avi"_s, u".gz"_s, u".tar.gz"_s};
    const struct {
        QString itemText;
        QString searchTitle;
    } cases[] = {
        {u"Heat.MKV"_s, u"Heat"_s},
        {u"Heat.avi"_s, u"Heat"_s},
        {u"Heat.mp4"_s, u"Heat.mp4"_s},
        {u"Heat.mkv.avi"_s, u"Heat.mkv"_s},  // only the final type goes
        {u"Heat.tar.gz"_s, u"Heat"_s},       // the longest type that ends the text
        {u"Heatmkv"_s, u"Heatmkv"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SearchTitleOf(c.itemText, suffixes), c.searchTitle) << c.itemText.toStdString();
    }
}

TEST(SearchAddressTest, SearchAddressTurnsSpacesIntoPlusAndEscapesNothingElse) {
    EXPECT_EQ(SearchQueryOf(u"Night Train"_s), u"Night+Train"_s);
    EXPECT_EQ(SearchQueryOf(u" Tom & Jerry: Café+ "_s), u"+Tom+&+Jerry:+Café++"_s);
    EXPECT_EQ(SearchAddressOf(u"Night Train"_s),
              u"http://www.google.com/search?q=Night+Train+imdb&ie=utf-8&oe=utf-8&aq=t"
              u"&rls=org.mozilla:en-US:official&client=firefox-a"_s);
}

TEST(SearchAddressTest, TitlePageAddressRunsFromTheDomainToTheQuoteCutBackToASlash) {
    const struct {
        QString result;
        std::optional<QString> address;
    } cases[] = {
        {u"<a href=\"http://www.imdb.com/title/tt1234567/\" class=l>"_s,
         u"http://www.imdb.com/title/tt1234567/"_s},
        {u"<a href=\"http://www.imdb.com/title/tt1234567/plotsummary\">"_s,
         u"http://www.imdb.com/title/tt1234567/"_s},
        {u"<a href=\"http://www.imdb.com/title/tt1234567\">"_s, u"http://www.imdb.com/title/"_s},
        // Whatever stands before the domain is replaced by "http://www.".
        {u"<a href=\"https://m.imdb.com/title/tt7/\">"_s, u"http://www.imdb.com/title/tt7/"_s},
        // The first link counts.
        {u"imdb.com/title/tt1/\" imdb.com/title/tt2/\""_s, u"http://www.imdb.com/title/tt1/"_s},
        // Not found: no link, another kind of link, another letter case, no closing quote.
        {u"<p>Your search did not match any documents.</p>"_s, std::nullopt},
        {QString(), std::nullopt},
        {u"\"http://www.imdb.com/name/nm1/\""_s, std::nullopt},
        {u"\"http://www.IMDB.com/title/tt1/\""_s, std::nullopt},
        {u"<a href=http://www.imdb.com/title/tt1234567/>"_s, std::nullopt},
        // Page text must not reach the request as extra header lines.
        {u"imdb.com/title/tt1\r\nX-Other: 1/\""_s, std::nullopt},
        {u"imdb.com/title/tt 1/\""_s, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindTitlePageAddress(c.result), c.address) << c.result.toStdString();
    }
}

TEST(SearchAddressTest, SafeAddressesHaveNoBlanksOrControlCharacters) {
    EXPECT_TRUE(IsSafeRequestAddress(u"http://host/a?b=c&d=é"_s));
    EXPECT_FALSE(IsSafeRequestAddress(QString()));
    for (const char16_t bad : {u' ', u'\t', u'\r', u'\n', u'\0', u'\x7f'}) {
        EXPECT_FALSE(IsSafeRequestAddress(u"http://host/a"_s + QChar(bad) + u"b"_s)) << int(bad);
    }
}

}  // namespace
}  // namespace flickshelf
