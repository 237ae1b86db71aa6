/*
 * Turns an IMDb title id or a name into one movie record. A find or search request yields a TMDB
 * id, the details request made with it yields the record, and a configuration request between the
 * two supplies the image base when the details name a poster. Any step can end the lookup early
 * with its own outcome. The poster's bytes are fetched apart from this, from the address in a
 * finished record.
 */
#include "lookup/tmdb/TmdbLookup.h"

#include "lookup/tmdb/TmdbJson.h"
#include "lookup/tmdb/TmdbLog.h"

#include <QRegularExpression>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// Keeps a rejected key apart from every other failure. Answered would come out as Failed too, so
// callers test for it first.
TmdbLookupOutcome OutcomeOf(TmdbOutcome outcome) {
    return outcome == TmdbOutcome::KeyRejected ? TmdbLookupOutcome::KeyRejected
                                               : TmdbLookupOutcome::Failed;
}

}  // namespace

std::optional<QString> ImdbIdOfTitlePage(const QString& address) {
    static const QRegularExpression kTitlePage(
        u"(?<![A-Za-z0-9-])imdb\\.com/title/(tt[0-9]{1,12})(?![0-9])"_s,
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = kTitlePage.match(address);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // The pattern ignores case, while LookUpByImdbId accepts a lower-case "tt" alone, so
    // "TT0113277" has to become "tt0113277" here.
    return match.captured(1).toLower();
}

TmdbLookup::TmdbLookup(TmdbClient& client) : client_(client) {}

TmdbLookupResult TmdbLookup::LookUpByImdbId(const QString& imdbId) {
    static const QRegularExpression kImdbId(u"^tt[0-9]{1,12}$"_s);
    if (!kImdbId.match(imdbId).hasMatch()) {
        return {TmdbLookupOutcome::NoMatch, std::nullopt};
    }
    const TmdbAnswer answer =
        client_.GetJson(u"/3/find/"_s + imdbId, {{u"external_source"_s, u"imdb_id"_s}});
    if (answer.outcome != TmdbOutcome::Answered) {
        return {OutcomeOf(answer.outcome), std::nullopt};
    }
    const std::optional<qint64> id = FoundMovieId(answer.json);
    if (!id) {
        return {TmdbLookupOutcome::NoMatch, std::nullopt};
    }
    return LookUpDetails(*id);
}

TmdbLookupResult TmdbLookup::LookUpByName(const TitleAndYear& name) {
    if (name.title.trimmed().isEmpty()) {
        return {TmdbLookupOutcome::NoMatch, std::nullopt};
    }
    QueryItems query{{u"query"_s, name.title}};
    if (name.year) {
        query.append({u"year"_s, QString::number(*name.year)});
    }
    query.append({u"include_adult"_s, u"false"_s});
    const TmdbAnswer answer = client_.GetJson(u"/3/search/movie"_s, query);
    if (answer.outcome != TmdbOutcome::Answered) {
        return {OutcomeOf(answer.outcome), std::nullopt};
    }
    const std::optional<qint64> id = ChooseSearchResult(answer.json, name);
    if (!id) {
        return {TmdbLookupOutcome::NoMatch, std::nullopt};
    }
    return LookUpDetails(*id);
}

std::optional<QByteArray> TmdbLookup::FetchPoster(const TmdbMovie& movie) {
    if (!movie.posterAddress) {
        return std::nullopt;
    }
    TmdbImage image = client_.GetImage(QUrl(*movie.posterAddress, QUrl::StrictMode));
    // An image answered without bytes counts as no poster, so a returned array is not empty.
    if (image.outcome != TmdbOutcome::Answered || image.bytes.isEmpty()) {
        return std::nullopt;
    }
    // The bytes are a member of a local, which a plain return would copy.
    return std::move(image.bytes);
}

TmdbLookupResult TmdbLookup::LookUpDetails(qint64 id) {
    // Credits and reviews come inside the same answer, which spares two more requests against the
    // rate limit.
    const TmdbAnswer answer = client_.GetJson(
        u"/3/movie/%1"_s.arg(id),
        {{u"append_to_response"_s, u"credits,reviews"_s}, {u"language"_s, u"en-US"_s}});
    if (answer.outcome != TmdbOutcome::Answered) {
        return {OutcomeOf(answer.outcome), std::nullopt};
    }
    QString imageBase;
    if (PosterPathOf(answer.json)) {
        const std::optional<QString> base = ImageBase();
        // ImageBase returns nothing only for a rejected key, so the lookup ends as KeyRejected
        // even though the details have arrived.
        if (!base) {
            return {TmdbLookupOutcome::KeyRejected, std::nullopt};
        }
        imageBase = *base;
    }
    std::optional<TmdbMovie> movie = MovieFromDetails(answer.json, imageBase);
    if (!movie) {
        qCWarning(lcTmdb) << "the details of movie" << id << "hold no title";
        return {TmdbLookupOutcome::Failed, std::nullopt};
    }
    return {TmdbLookupOutcome::Found, std::move(movie)};
}

std::optional<QString> TmdbLookup::ImageBase() {
    if (imageBase_) {
        return imageBase_;
    }
    const TmdbAnswer answer = client_.GetJson(u"/3/configuration"_s);
    if (answer.outcome == TmdbOutcome::KeyRejected) {
        return std::nullopt;
    }
    // Every outcome but a rejected key ends with a base being kept, so a time-out here settles on
    // the default and later calls do not ask again. A rejection returns above with imageBase_
    // still unset, and the next call asks anew.
    imageBase_ = answer.outcome == TmdbOutcome::Answered ? ImageBaseOf(answer.json) : std::nullopt;
    if (!imageBase_) {
        qCInfo(lcTmdb) << "no image base from the configuration; posters come from"
                       << kDefaultImageBase;
        imageBase_ = kDefaultImageBase.toString();
    }
    return imageBase_;
}

}  // namespace flickshelf
