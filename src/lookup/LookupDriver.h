#pragma once

#include "lookup/LookupSource.h"
#include "lookup/MovieDisplay.h"
#include "lookup/PaneWriter.h"
#include "lookup/PosterDownload.h"
#include "lookup/PosterStore.h"
#include "model/FoundRecord.h"
#include "model/MovieFields.h"
#include "model/MovieLibrary.h"
#include "net/PageSource.h"
#include "platform/EventPump.h"
#include "store/GlobalSettings.h"
#include "store/SettingsStore.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace flickshelf {

// Shows a movie in the information pane in the cheapest way available: from the
// library's memory, from the movie's stored record, or by asking its sources (the files beside
// it, a web search) and reading what they found (a whole record, or the movie database's title
// page, poster, plot summary and user comments), storing and showing each value as soon as it
// is found. Returns only when all of it is done. The handler behind a click on a movie in the
// list, also called directly by everything else that selects a movie.
class LookupDriver {
public:
    LookupDriver(MovieLibrary& library, SettingsStore& store, PageSource& pages,
                 MovieDisplay& display, PaneWriter& pane, PosterStore& posters,
                 EventPump pump = {});
    // The poster download points into the driver.
    LookupDriver(const LookupDriver&) = delete;
    LookupDriver& operator=(const LookupDriver&) = delete;

    // Shows the movie at a 1-based list position; does nothing for a position
    // outside the list. A call made while another one runs (from an event let run
    // during a fetch) is ignored: it would start a second fetch on the one
    // connection and write into the pane under the first.
    void ItemClick(int position);

    bool IsRunning() const { return running_; }

    // The name an item's text is searched by (a movie's parts are searched without their part
    // marker); the item's text itself until told.
    void SetSearchNameOf(std::function<QString(const QString& itemText)> searchNameOf) {
        searchNameOf_ = std::move(searchNameOf);
    }

    // Where a movie without a stored record is looked for, in turn (see LookupSources); the first
    // answer that is not empty is taken. None: nothing is looked up.
    void SetSources(std::vector<LookupSource*> sources) { sources_ = std::move(sources); }

private:
    using Lookup = MovieLookup;

    bool ShowFromMemory(int index);
    void ShowStoredRecord(const Lookup& lookup, const QString& title);
    void LookUp(Lookup& lookup);
    void TakeFoundRecord(const Lookup& lookup, const FoundRecord& record);
    void LookUpOnTheWeb(const Lookup& lookup, const QString& titlePageAddress);
    // Stores, keeps in memory, lists and shows each of `fields` (value names; all when empty)
    // in the table's order. Returns false when the movie left the list meanwhile.
    bool TakeFields(const Lookup& lookup, const FoundRecord& record, const QStringList& fields);
    bool TakePoster(const Lookup& lookup, const std::optional<FoundPoster>& poster);
    // The poster's path in the poster folder once it is there.
    std::optional<QString> WritePoster(const FoundPoster& poster);
    void ShowField(const MovieField& field, const QString& text, bool found);

    QString FetchDecoded(const QString& address);
    bool IsStillListed(const Lookup& lookup) const;
    void Store(const Lookup& lookup, const QString& name, const QString& text);

    MovieLibrary& library_;
    SettingsStore& store_;
    PageSource& pages_;
    MovieDisplay& display_;
    PaneWriter& pane_;
    PosterStore& posters_;
    PosterDownload download_;
    EventPump pump_;
    std::function<QString(const QString& itemText)> searchNameOf_;
    std::vector<LookupSource*> sources_;
    bool running_ = false;
};

}  // namespace flickshelf
