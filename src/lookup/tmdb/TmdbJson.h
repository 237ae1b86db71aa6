#pragma once

#include "lookup/tmdb/CollectionName.h"
#include "lookup/tmdb/TmdbMovie.h"

#include <QJsonDocument>
#include <QString>

#include <optional>

namespace flickshelf {

// Where posters are found when the configuration cannot be had.
inline constexpr QStringView kDefaultImageBase = u"https://image.tmdb.org/t/p/";
// The poster size asked for: 500 pixels wide, about 750 high, far below kPosterSizeLimit.
inline constexpr QStringView kPosterSize = u"w500";

// A title as search results are compared with a name's: lower case, with everything but letters
// and digits removed; accents stay ("Amélie" and "Amelie" differ).
QString ComparableTitle(const QString& title);

// The movie id to take from an answer of /3/search/movie for `name`: the first result whose title
// or original title equals the name's title (compared as ComparableTitle) and whose release year
// is the name's; else the first of the name's year; else, for a name without a year, the first.
// Nothing when no result fits or the answer holds no results.
std::optional<qint64> ChooseSearchResult(const QJsonDocument& answer, const TitleAndYear& name);

// The id of the first movie of an answer of /3/find/{imdb id}; nothing when it holds none.
std::optional<qint64> FoundMovieId(const QJsonDocument& answer);

// The secure image base of an answer of /3/configuration ("https://..." with a final "/");
// nothing when the answer has none or it is no https address.
std::optional<QString> ImageBaseOf(const QJsonDocument& configuration);

// The poster path of an answer of /3/movie/{id} ("/abc.jpg"); nothing when it has none.
std::optional<QString> PosterPathOf(const QJsonDocument& details);

// The movie an answer of /3/movie/{id}?append_to_response=credits,reviews describes, its poster
// below `imageBase`; nothing when the answer is no movie (no id or no title).
std::optional<TmdbMovie> MovieFromDetails(const QJsonDocument& details, const QString& imageBase);

// The synopsis taken from an overview: up to and with the first ".", "!" or "?" that a blank or
// the end follows; the whole overview when there is none.
QString FirstSentence(const QString& overview);

// A review's markdown as plain text: emphasis, headings, quote marks, code marks and HTML tags
// go, a link keeps its text, "<br>" becomes a line break, and every line ends in CR LF. Never
// holds "<b>", which separates the parts of the stored reviews.
QString ReviewBodyText(const QString& markdown);

}  // namespace flickshelf
