#pragma once

#include "lookup/LookupSource.h"
#include "lookup/PaneWriter.h"
#include "lookup/tmdb/TmdbClient.h"
#include "lookup/tmdb/TmdbKey.h"
#include "lookup/tmdb/TmdbLookup.h"
#include "platform/Dialogs.h"

#include <QString>

#include <optional>

namespace flickshelf {

// The message shown the first time a run's key is rejected.
inline constexpr QStringView kTmdbKeyRejectedMessage =
    u"TMDB did not accept the API key. Movies are looked up without TMDB until the key is "
    u"changed.";

// TMDB as a source, asked only while a key is set: a movie whose information file names its
// title page is found by that page's IMDb id, any other by the title and year of its name; the
// record comes whole, its poster fetched already. TMDB knowing no such movie, or not answering,
// gives nothing, so the sources after this one run as they would without it. A rejected key is
// told once and not sent again in this run until the key changes.
class TmdbSource final : public LookupSource {
public:
    TmdbSource(TmdbClient& client, TmdbKey& key, PaneWriter& pane, Dialogs& dialogs);

    SourceAnswer Find(MovieLookup& lookup) override;

    // The movie by a title the user typed (the web search's question), as a name is searched.
    SourceAnswer FindByTypedTitle(const QString& title);

private:
    // The key requests go with, when one is set and was not rejected.
    std::optional<QString> UsableKey();
    SourceAnswer Answer(const TmdbLookupResult& result);

    TmdbClient& client_;
    TmdbKey& key_;
    PaneWriter& pane_;
    Dialogs& dialogs_;
    TmdbLookup lookup_;
    std::optional<QString> rejectedKey_;
};

// The record of a TMDB movie in the form the lookup stores, its poster the bytes given (none when
// empty).
FoundRecord FoundRecordOf(const TmdbMovie& movie, QByteArray poster);

}  // namespace flickshelf
