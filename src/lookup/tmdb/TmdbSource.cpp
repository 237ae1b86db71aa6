/*
 * Puts a TMDB lookup behind the check of the user's key and turns its outcome into a source's
 * answer. Both ways of asking pass through UsableKey first, which hands the key to the client, and
 * then through Answer, which fetches the poster or remembers a rejected key. That remembered key
 * is what stops later lookups before they send anything.
 */
#include "lookup/tmdb/TmdbSource.h"

#include "lookup/tmdb/CollectionName.h"
#include "lookup/tmdb/TmdbLog.h"

namespace flickshelf {

// lookup_ works on the same client as client_, so the key set by UsableKey serves its requests.
TmdbSource::TmdbSource(TmdbClient& client, TmdbKey& key, PaneWriter& pane, Dialogs& dialogs)
    : client_(client), key_(key), pane_(pane), dialogs_(dialogs), lookup_(client) {}

SourceAnswer TmdbSource::Find(MovieLookup& lookup) {
    if (!UsableKey()) {
        return {};
    }
    // The pane is touched only once a key is usable; without one it stays as it was.
    pane_.Clear();
    pane_.WriteLoadingLine();
    if (lookup.knownTitlePage) {
        // An address that names no id falls through to the search by name. An id TMDB does not
        // know does not: its empty answer is returned.
        if (const std::optional<QString> id = ImdbIdOfTitlePage(*lookup.knownTitlePage)) {
            return Answer(lookup_.LookUpByImdbId(*id));
        }
    }
    return Answer(lookup_.LookUpByName(TitleAndYearOfName(lookup.searchTitle)));
}

SourceAnswer TmdbSource::FindByTypedTitle(const QString& title) {
    if (!UsableKey()) {
        return {};
    }
    return Answer(lookup_.LookUpByName(TitleAndYearOfName(title)));
}

std::optional<QString> TmdbSource::UsableKey() {
    const QString key = key_.Current();
    // While no key was rejected, rejectedKey_ is empty and equals no key. A changed key differs
    // from the remembered one and is tried again.
    if (key.isEmpty() || key == rejectedKey_) {
        return std::nullopt;
    }
    client_.SetApiKey(key);
    return key;
}

SourceAnswer TmdbSource::Answer(const TmdbLookupResult& result) {
    switch (result.outcome) {
        case TmdbLookupOutcome::Found:
            if (result.movie) {
                // A poster that could not be fetched becomes empty bytes, which FoundRecordOf
                // turns into a record without a poster.
                return {
                    .record = FoundRecordOf(
                        *result.movie, lookup_.FetchPoster(*result.movie).value_or(QByteArray()))};
            }
            return {};
        case TmdbLookupOutcome::NoMatch:
            return {};
        case TmdbLookupOutcome::KeyRejected:
            // Told once for this key; the rest of the run goes on without TMDB.
            if (!rejectedKey_ || *rejectedKey_ != key_.Current()) {
                rejectedKey_ = key_.Current();
                qCInfo(lcTmdb) << "the key was rejected; TMDB is not asked again in this run";
                dialogs_.ShowMessage(kTmdbKeyRejectedMessage.toString(), Dialogs::Icon::Warning);
            }
            return {};
        case TmdbLookupOutcome::Failed:
            qCInfo(lcTmdb) << "no usable answer; the movie is looked up without TMDB";
            return {};
    }
    return {};
}

FoundRecord FoundRecordOf(const TmdbMovie& movie, QByteArray poster) {
    FoundRecord record;
    record.title = movie.title;
    record.rating = movie.rating;
    record.synopsis = movie.synopsis;
    record.cast = movie.cast;
    record.plot = movie.plot;
    record.reviews = movie.reviews;
    if (!poster.isEmpty()) {
        record.poster = FoundPoster{.kind = FoundPoster::Kind::FetchedBytes,
                                    .location = movie.posterAddress.value_or(QString()),
                                    .bytes = std::move(poster)};
    }
    return record;
}

}  // namespace flickshelf
