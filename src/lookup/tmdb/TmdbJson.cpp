/*
 * Turns the API's JSON answers into the values the program stores: a movie id, an image base, a
 * poster path or a whole movie record. A missing or wrongly typed member reads as an empty value
 * in Qt's JSON classes, so the code walks down nested objects without checks and tests only the
 * end value. MovieFromDetails brings the helpers together, and review text passes through
 * ReviewBodyText before ReviewsOf joins it into one string.
 */
#include "lookup/tmdb/TmdbJson.h"

#include "lookup/CastTable.h"
#include "lookup/InformationFile.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

const QString kReviewMarker = u"<b>"_s;
const QString kBoldClose = u"</b>"_s;
const QString kNoBody = u"n/a"_s;
const QString kLineEnd = u"\r\n"_s;
constexpr qsizetype kYearLength = 4;

// The year of a "YYYY-MM-DD" release date; nothing for an empty or odd one.
std::optional<int> ReleaseYear(const QJsonObject& movie) {
    const QString date = movie.value(u"release_date"_s).toString();
    bool ok = false;
    const int year = date.left(kYearLength).toInt(&ok);
    // The length is checked as well because a short text can still be a number: "199" parses but
    // is no year, while "1995-12-15" gives 1995.
    if (!ok || date.size() < kYearLength) {
        return std::nullopt;
    }
    return year;
}

std::optional<qint64> IdOf(const QJsonValue& movie) {
    const QJsonValue id = movie.toObject().value(u"id"_s);
    // A number with a fraction, such as 603.5, yields the default -1 and is refused along with
    // zero and negative ids.
    if (!id.isDouble() || id.toInteger(-1) <= 0) {
        return std::nullopt;
    }
    return id.toInteger();
}

std::optional<QString> NonEmpty(const QString& text) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return text;
}

std::optional<QString> RatingOf(const QJsonObject& movie) {
    const QJsonValue average = movie.value(u"vote_average"_s);
    // Without votes the average says nothing, so a movie nobody has rated gets no rating instead
    // of a zero.
    if (movie.value(u"vote_count"_s).toInteger(0) <= 0 || !average.isDouble()) {
        return std::nullopt;
    }
    return RatingText(QString::number(average.toDouble(), 'g', QLocale::FloatingPointShortest));
}

std::optional<QString> CastOf(const QJsonObject& movie) {
    QString table;
    const QJsonArray cast = movie.value(u"credits"_s).toObject().value(u"cast"_s).toArray();
    for (const auto& member : cast) {
        const QJsonObject person = member.toObject();
        const QString name = person.value(u"name"_s).toString().trimmed();
        if (!name.isEmpty()) {
            AppendCastLine(table, name, person.value(u"character"_s).toString().trimmed());
        }
    }
    return NonEmpty(table);
}

QString WithoutReviewMarkers(QString text) {
    text.remove(kReviewMarker);
    text.remove(kBoldClose);
    return text;
}

std::optional<QString> ReviewsOf(const QJsonObject& movie) {
    QString reviews;
    const QJsonArray results = movie.value(u"reviews"_s).toObject().value(u"results"_s).toArray();
    for (const auto& result : results) {
        const QJsonObject review = result.toObject();
        QString heading = review.value(u"author"_s).toString();
        // Keeps the heading on one line, since the line end after it separates it from the body.
        heading.replace(QRegularExpression(u"\\s+"_s), u" "_s);
        const QString body = ReviewBodyText(review.value(u"content"_s).toString());
        // One review reads "<b>Ann<b>", a line end, the body and two line ends. The same marker
        // opens and closes the heading, so markers are removed from the author's name and the body
        // to keep the parts separable.
        reviews += kReviewMarker + WithoutReviewMarkers(heading.trimmed()) + kReviewMarker +
                   kLineEnd + (body.isEmpty() ? kNoBody : body) + kLineEnd + kLineEnd;
    }
    return NonEmpty(reviews);
}

}  // namespace

// "Spider-Man: Homecoming" becomes "spidermanhomecoming", so differences in punctuation and blanks
// do not matter.
QString ComparableTitle(const QString& title) {
    QString comparable;
    comparable.reserve(title.size());
    for (const QChar c : title.toLower()) {
        if (c.isLetterOrNumber()) {
            comparable.append(c);
        }
    }
    return comparable;
}

std::optional<qint64> ChooseSearchResult(const QJsonDocument& answer, const TitleAndYear& name) {
    const QJsonArray results = answer.object().value(u"results"_s).toArray();
    const QString wanted = ComparableTitle(name.title);
    const auto yearFits = [&name](const QJsonObject& movie) {
        // A movie without a readable release year does not fit a name that has one, since an empty
        // optional differs from 1995.
        return !name.year || ReleaseYear(movie) == name.year;
    };
    for (const auto& result : results) {
        const QJsonObject movie = result.toObject();
        const bool titleFits =
            ComparableTitle(movie.value(u"title"_s).toString()) == wanted ||
            ComparableTitle(movie.value(u"original_title"_s).toString()) == wanted;
        if (titleFits && yearFits(movie) && IdOf(movie)) {
            return IdOf(movie);
        }
    }
    // The second pass drops the title test but keeps the year, so a wanted year is never given up.
    // The order of the results decides.
    for (const auto& result : results) {
        if (yearFits(result.toObject()) && IdOf(result)) {
            return IdOf(result);
        }
    }
    return std::nullopt;
}

std::optional<qint64> FoundMovieId(const QJsonDocument& answer) {
    const QJsonArray movies = answer.object().value(u"movie_results"_s).toArray();
    for (const auto& movie : movies) {
        if (const std::optional<qint64> id = IdOf(movie)) {
            return id;
        }
    }
    return std::nullopt;
}

std::optional<QString> ImageBaseOf(const QJsonDocument& configuration) {
    QString base =
        configuration.object().value(u"images"_s).toObject().value(u"secure_base_url"_s).toString();
    if (!base.startsWith(u"https://"_s) || base.size() == 8) {
        return std::nullopt;
    }
    if (!base.endsWith(u'/')) {
        base.append(u'/');
    }
    return base;
}

std::optional<QString> PosterPathOf(const QJsonDocument& details) {
    const QString path = details.object().value(u"poster_path"_s).toString();
    if (!path.startsWith(u'/') || path.size() < 2) {
        return std::nullopt;
    }
    return path;
}

std::optional<TmdbMovie> MovieFromDetails(const QJsonDocument& details, const QString& imageBase) {
    const QJsonObject movie = details.object();
    const std::optional<qint64> id = IdOf(movie);
    const QString title = movie.value(u"title"_s).toString().trimmed();
    if (!id || title.isEmpty()) {
        return std::nullopt;
    }
    TmdbMovie found;
    found.id = *id;
    const std::optional<int> year = ReleaseYear(movie);
    // With a year the title reads "Heat (1995)", otherwise it stands alone.
    found.title = year ? u"%1 (%2)"_s.arg(title).arg(*year) : title;
    found.rating = RatingOf(movie);
    const QString tagline = movie.value(u"tagline"_s).toString().trimmed();
    const QString overview = JoinParagraphs(movie.value(u"overview"_s).toString());
    found.synopsis = NonEmpty(tagline.isEmpty() ? FirstSentence(overview) : tagline);
    found.plot = NonEmpty(overview);
    found.cast = CastOf(movie);
    found.reviews = ReviewsOf(movie);
    if (const std::optional<QString> path = PosterPathOf(details)) {
        found.posterAddress = imageBase + kPosterSize.toString() + *path;
    }
    return found;
}

QString FirstSentence(const QString& overview) {
    // The mark must be followed by a blank or the end, so "It cost 3.5 million. He left." is cut
    // after "million." and not inside the number.
    static const QRegularExpression kSentenceEnd(u"[.!?](?=\\s|$)"_s);
    const QRegularExpressionMatch end = kSentenceEnd.match(overview);
    return end.hasMatch() ? overview.left(end.capturedEnd()) : overview;
}

// Works as a chain of replacements whose order matters. The line patterns expect bare line feeds,
// so line ends are unified first and become CR LF only at the very end.
QString ReviewBodyText(const QString& markdown) {
    using Pattern = QRegularExpression;
    static const Pattern kBreakTag(u"<br\\s*/?>"_s, Pattern::CaseInsensitiveOption);
    static const Pattern kHtmlTag(u"</?[A-Za-z][A-Za-z0-9]*(?:\\s[^<>]*)?/?>"_s);
    static const Pattern kLink(u"!?\\[([^\\]\\n]*)\\]\\([^)\\n]*\\)"_s);
    static const Pattern kHeading(u"^[ \\t]{0,3}#{1,6}[ \\t]+"_s, Pattern::MultilineOption);
    static const Pattern kQuote(u"^(?:[ \\t]{0,3}>[ \\t]?)+"_s, Pattern::MultilineOption);
    static const Pattern kRule(u"^[ \\t]*([-*_])(?:[ \\t]*\\1){2,}[ \\t]*$"_s,
                               Pattern::MultilineOption);
    static const Pattern kStrong(u"(\\*\\*|__|~~)(?=\\S)(.+?)(?<=\\S)\\1"_s);
    // Marks next to a letter or digit on their outer side are left alone, so snake_case_name keeps
    // its underscores.
    static const Pattern kEmphasis(
        u"(?<![\\p{L}\\p{N}*_])([*_])(?=\\S)([^\\n]+?)(?<=\\S)\\1(?![\\p{L}\\p{N}*_])"_s);
    static const Pattern kTrailingBlanks(u"[ \\t]+$"_s, Pattern::MultilineOption);

    QString text = markdown;
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    // Must come before the general tag pattern, which matches a break tag too and would join the
    // two lines.
    text.replace(kBreakTag, u"\n"_s);
    text.remove(kHtmlTag);
    text.replace(kLink, u"\\1"_s);
    // Rules go before emphasis, or a line of five stars would be read as a bold star and leave "*"
    // behind.
    text.remove(kRule);
    text.remove(kHeading);
    text.remove(kQuote);
    // Double marks go first: the single-mark pattern alone would turn "**bold**" into "*bold*".
    text.replace(kStrong, u"\\2"_s);
    text.replace(kEmphasis, u"\\2"_s);
    text.remove(u'`');
    text.remove(kTrailingBlanks);
    // Removing code marks can form a new marker, as "<`b`>" becomes "<b>", so this has to follow
    // that step.
    text = WithoutReviewMarkers(text.trimmed());
    text.replace(u'\n', kLineEnd);
    return text;
}

}  // namespace flickshelf
