/*
 * Checks the functions that turn TMDb's JSON answers into the values a movie is stored with:
 * picking a search result, reading a found id and the image base, building the whole movie, and
 * reducing titles, synopses and reviews to plain text. Answers come from fixture files, or from
 * inline JSON where a field has to be missing, empty or malformed. The tests share no state and
 * send no request, so each can run alone. Where an answer yields no usable id, movie or image
 * base, std::nullopt is expected.
 */
#include "lookup/tmdb/TmdbJson.h"

#include "TmdbFixtures.h"

#include <gtest/gtest.h>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;
using test::TmdbFixtureJson;

// Text that does not parse gives a null document and no error, so a slip in an inline answer would
// look like an answer with nothing in it.
QJsonDocument Json(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text));
}

TEST(ComparableTitleTest, KeepsLettersAndDigitsInLowerCaseWithTheirAccents) {
    EXPECT_EQ(ComparableTitle(u"The Matrix: Reloaded!"_s), u"thematrixreloaded"_s);
    EXPECT_EQ(ComparableTitle(u"Se7en"_s), u"se7en"_s);
    // Lower-casing reaches past ASCII, É to é, but the accent itself counts: a title typed without
    // it is a different title.
    EXPECT_EQ(ComparableTitle(u"AMÉLIE"_s), ComparableTitle(u"amélie"_s));
    EXPECT_NE(ComparableTitle(u"Amélie"_s), ComparableTitle(u"Amelie"_s));
}

TEST(ChooseSearchResultTest, PrefersTheTitleOfTheYearThenTheYearThenTheFirst) {
    const QJsonDocument answer = TmdbFixtureJson(u"search.json"_s);
    // A given year is a hard condition, an unknown title is not: "Unknown" of 2000 chooses
    // nothing, while "Unknown" without a year still falls back to the first result, 70001.
    const struct {
        TitleAndYear name;
        std::optional<qint64> chosen;
    } cases[] = {
        // The title of the year, past an earlier result of the same year.
        {{u"Heat"_s, 1995}, 949},
        {{u"heat!"_s, 1995}, 949},
        // The original title counts as well.
        {{u"Heat"_s, 1986}, 70002},
        {{u"Hitze"_s, 1986}, 70002},
        // No title fits: the first of the year.
        {{u"Unknown"_s, 1995}, 70001},
        {{u"Unknown"_s, 2000}, std::nullopt},
        // No year: the first whose title fits, else the first.
        {{u"Heat"_s, std::nullopt}, 949},
        {{u"Unknown"_s, std::nullopt}, 70001},
    };
    for (const auto& c : cases) {
        // A failing case is named by its title and year, 0 meaning that it has no year.
        EXPECT_EQ(ChooseSearchResult(answer, c.name), c.chosen)
            << c.name.title.toStdString() << " " << c.name.year.value_or(0);
    }
    EXPECT_EQ(ChooseSearchResult(Json(R"({"results":[]})"), {u"Heat"_s, std::nullopt}),
              std::nullopt);
    // The title fits, but a result without an id cannot be looked up further, so it is not chosen.
    EXPECT_EQ(ChooseSearchResult(Json(R"({"results":[{"title":"Heat"}]})"), {u"Heat"_s, {}}),
              std::nullopt);
}

TEST(FoundMovieIdTest, TakesTheFirstMovieResult) {
    EXPECT_EQ(FoundMovieId(TmdbFixtureJson(u"find.json"_s)), 949);
    // The id of a series, 5 here, must not be taken for that of a movie.
    EXPECT_EQ(FoundMovieId(Json(R"({"movie_results":[],"tv_results":[{"id":5}]})")), std::nullopt);
    EXPECT_EQ(FoundMovieId(Json(R"([1,2])")), std::nullopt);
}

TEST(ImageBaseOfTest, TakesTheSecureBaseOnly) {
    EXPECT_EQ(ImageBaseOf(TmdbFixtureJson(u"configuration.json"_s)),
              u"https://image.tmdb.org/t/p/"_s);
    // A missing slash at the end is added, because the size and the poster's path are put straight
    // behind the base.
    EXPECT_EQ(ImageBaseOf(Json(R"({"images":{"secure_base_url":"https://img.example/p"}})")),
              u"https://img.example/p/"_s);
    EXPECT_EQ(ImageBaseOf(Json(R"({"images":{"base_url":"http://image.tmdb.org/t/p/"}})")),
              std::nullopt);
    // The name of the field is not enough: its address must itself be https.
    EXPECT_EQ(ImageBaseOf(Json(R"({"images":{"secure_base_url":"http://img.example/"}})")),
              std::nullopt);
}

TEST(MovieFromDetailsTest, GivesEveryTextInItsStoredForm) {
    const std::optional<TmdbMovie> movie =
        MovieFromDetails(TmdbFixtureJson(u"details.json"_s), u"https://img.example/t/p/"_s);
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->id, 949);
    EXPECT_EQ(movie->title, u"Heat (1995)"_s);
    EXPECT_EQ(movie->rating, u"7.9"_s);
    // This is not the first sentence of the plot below; that sentence serves only when the tagline
    // is empty, as the untagged movie in the next test shows.
    EXPECT_EQ(movie->synopsis, u"A Los Angeles crime saga."_s);
    EXPECT_EQ(movie->plot,
              u"Obsessive master thief Neil McCauley leads a top-notch crew on various daring "
              u"heists throughout Los Angeles. Meanwhile, LAPD Lieutenant Vincent Hanna pursues "
              u"him without rest."_s);
    // Dots fill the name up to 30 characters so that the roles line up: 21 after "Al Pacino", 16
    // after "Robert De Niro". The last name, 34 characters long, is past that column and still
    // gets three.
    EXPECT_EQ(movie->cast,
              u"Al Pacino.....................Lt. Vincent Hanna\r\n"
              u"Robert De Niro................Neil McCauley\r\n"
              u"Somebody With A Name Of Thirty Two...\r\n"_s);
    // Each review is a line for its author, the body and an empty line, the last review included;
    // all line ends are CRLF.
    EXPECT_EQ(movie->reviews,
              u"<b>Wuchak<b>\r\n"
              u"Pacino & De Niro face off in Heat.\r\n\r\n"
              u"See the scene for yourself.\r\n\r\n"
              u"<b>Reader Two<b>\r\nn/a\r\n\r\n"_s);
    EXPECT_EQ(movie->posterAddress,
              u"https://img.example/t/p/w500/umSVjVdbVwtx5ryCA2QXL44Durm.jpg"_s);
}

TEST(MovieFromDetailsTest, LeavesOutWhatTheDetailsLack) {
    // A refused movie becomes a default one here, so the comparisons below fail normally instead
    // of reading an empty optional.
    const auto movie = [](const char* text) {
        return MovieFromDetails(Json(text), u"https://img.example/"_s).value_or(TmdbMovie{});
    };
    const TmdbMovie bare = movie(R"({"id":1,"title":"Bare","release_date":"","overview":"",
                                    "tagline":"","vote_average":0,"vote_count":0,"poster_path":null,
                                    "credits":{"cast":[]},"reviews":{"results":[]}})");
    // No votes leave the rating empty rather than "0.0", and an empty release date leaves the
    // title without parentheses.
    EXPECT_EQ(bare, (TmdbMovie{1, u"Bare"_s, {}, {}, {}, {}, {}, {}}));

    const TmdbMovie untagged = movie(R"({"id":2,"title":"T","release_date":"2001-05-01",
                                        "overview":"First one! Then more.","tagline":"",
                                        "vote_average":9.96,"vote_count":3})");
    EXPECT_EQ(untagged.title, u"T (2001)"_s);
    // 9.96 rounds to 10.0 at one decimal, and the expected text is the first three characters of
    // that.
    EXPECT_EQ(untagged.rating, u"10."_s);
    EXPECT_EQ(untagged.synopsis, u"First one!"_s);
    EXPECT_EQ(untagged.plot, u"First one! Then more."_s);

    // A movie needs both an id and a title that is not empty; an error answer has neither.
    EXPECT_EQ(MovieFromDetails(Json(R"({"id":3,"title":""})"), {}), std::nullopt);
    EXPECT_EQ(MovieFromDetails(Json(R"({"title":"No id"})"), {}), std::nullopt);
    EXPECT_EQ(MovieFromDetails(Json(R"({"status_code":34})"), {}), std::nullopt);
}

TEST(FirstSentenceTest, EndsAtTheFirstMarkThatABlankOrTheEndFollows) {
    // The dots in "Dr.No" and "3.5" end nothing because no blank follows them, while a line break
    // counts as a blank. Without such a mark the whole text is the sentence.
    const struct {
        QString overview;
        QString sentence;
    } cases[] = {
        {u"One. Two."_s, u"One."_s},
        {u"Why? Because."_s, u"Why?"_s},
        {u"Dr.No returns! Again."_s, u"Dr.No returns!"_s},
        {u"A 3.5 hour epic.\nMore"_s, u"A 3.5 hour epic."_s},
        {u"No mark at all"_s, u"No mark at all"_s},
        {u""_s, u""_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirstSentence(c.overview), c.sentence) << c.overview.toStdString();
    }
}

TEST(ReviewBodyTextTest, ReducesMarkdownToText) {
    // Markers inside a word or number stay, as in snake_case_name and 2*3*4, and so does a "<"
    // before a blank. In "<<b>b>sneaky</b>", taking out the inner tag leaves a new "<b>", which
    // has to go too, so a single pass over the tags would not do.
    const struct {
        QString markdown;
        QString text;
    } cases[] = {
        {u"**Bold**, __bold__, *it*, _it_ and ~~gone~~"_s, u"Bold, bold, it, it and gone"_s},
        {u"snake_case_name and 2*3*4"_s, u"snake_case_name and 2*3*4"_s},
        {u"[a link](https://x.example/a_b) and ![img](p.png)"_s, u"a link and img"_s},
        {u"# Heading\n> quoted\n>> deeper\n---\nend"_s,
         u"Heading\r\nquoted\r\ndeeper\r\n\r\nend"_s},
        {u"line<br>next<br/>last<BR />"_s, u"line\r\nnext\r\nlast"_s},
        {u"<em>Tagged</em> <b>bold</b> a < b > c"_s, u"Tagged bold a < b > c"_s},
        {u"<<b>b>sneaky</b>"_s, u"sneaky"_s},
        {u"`code` stays as text\r\n\r\nnew paragraph  "_s,
         u"code stays as text\r\n\r\nnew paragraph"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReviewBodyText(c.markdown), c.text) << c.markdown.toStdString();
    }
}

}  // namespace
}  // namespace flickshelf
