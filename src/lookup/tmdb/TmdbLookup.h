#pragma once

#include "lookup/tmdb/CollectionName.h"
#include "lookup/tmdb/TmdbClient.h"
#include "lookup/tmdb/TmdbMovie.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace flickshelf {

// How a lookup on TMDB ended.
enum class TmdbLookupOutcome {
    Found,        // `movie` holds the record
    NoMatch,      // TMDB answered, but knows no such movie
    KeyRejected,  // TMDB did not accept the key
    Failed,       // no usable answer: no connection, a time-out, another status, no JSON
};

struct TmdbLookupResult {
    TmdbLookupOutcome outcome = TmdbLookupOutcome::Failed;
    std::optional<TmdbMovie> movie;
};

// The IMDb title id ("tt0113277") that a title page address names, as information files give it
// ("http://www.imdb.com/title/tt0113277/"); nothing when it names none.
std::optional<QString> ImdbIdOfTitlePage(const QString& address);

// One movie's record from TMDB: found by its IMDb title id or searched for by title and year,
// then its details with credits and reviews. The image base comes from the configuration, asked
// once in this object's life (the first time a poster needs it); when it cannot be had, the
// default base serves for the rest of the run.
class TmdbLookup {
public:
    explicit TmdbLookup(TmdbClient& client);

    // GET /3/find/{id}?external_source=imdb_id, then the details. `imdbId` is "tt" and digits;
    // anything else matches nothing and is not sent.
    TmdbLookupResult LookUpByImdbId(const QString& imdbId);

    // GET /3/search/movie?query=...&year=...&include_adult=false (no year when the name has
    // none), the result chosen as ChooseSearchResult does, then the details.
    TmdbLookupResult LookUpByName(const TitleAndYear& name);

    // The movie's poster image, at most kPosterSizeLimit bytes; nothing without an address or
    // when it cannot be fetched whole.
    std::optional<QByteArray> FetchPoster(const TmdbMovie& movie);

private:
    TmdbLookupResult LookUpDetails(qint64 id);
    // The image base, asked of the configuration the first time; nothing when the key was
    // rejected on the way.
    std::optional<QString> ImageBase();

    TmdbClient& client_;
    std::optional<QString> imageBase_;
};

}  // namespace flickshelf
