#pragma once

#include "lookup/MovieDisplay.h"
#include "lookup/PosterDownload.h"
#include "lookup/PosterStore.h"
#include "lookup/TitlePageScraper.h"
#include "lookup/TitlePageSource.h"
#include "lookup/WebTitleSearch.h"
#include "model/MovieLibrary.h"
#include "net/PageSource.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "store/GlobalSettings.h"
#include "store/SettingsStore.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace flickshelf {

// Shows a movie in the information pane in the cheapest way available: from the
// library's memory, from the movie's stored record, or by looking it up on the
// web (search, title page, poster, plot summary, user comments), storing and
// showing each value as soon as it is found. Returns only when all of it is
// done. The handler behind a click on a movie in the list, also called directly
// by everything else that selects a movie.
class LookupDriver {
public:
    LookupDriver(MovieLibrary& library, SettingsStore& store, PageSource& pages,
                 MovieDisplay& display, Dialogs& dialogs, PosterStore& posters,
                 EventPump pump = {});
    // The driver's sources point into it.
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

    // Where a movie without a stored record is looked for, in turn, before the web search, which
    // is asked last. A source's finding ends the search for the title page. None: the web alone.
    void SetSourcesBeforeSearch(const std::vector<TitlePageSource*>& sources);

private:
    using Lookup = MovieLookup;

    bool ShowFromMemory(int index);
    void ShowStoredRecord(const Lookup& lookup, const QString& title);
    void LookUp(Lookup& lookup);
    void TakeFoundRecord(const Lookup& lookup, const InformationRecord& record,
                         const std::optional<QString>& posterFile);
    void LookUpOnTheWeb(const Lookup& lookup, const QString& titlePageAddress);
    void TakeTitlePage(const Lookup& lookup, const QString& titlePageAddress);
    void TakeTitleFields(const Lookup& lookup, const TitlePageFields& fields);
    void TakePlotSummary(const Lookup& lookup, const QString& titlePageAddress);
    void TakePlot(const Lookup& lookup, std::optional<QString> plot);
    void TakeUserReviews(const Lookup& lookup, const QString& titlePageAddress);
    void TakeReviews(const Lookup& lookup, const QString& reviews);

    QString FetchDecoded(const QString& address);
    bool IsStillListed(const Lookup& lookup) const;
    void Store(const Lookup& lookup, const QString& name, const QString& text);

    MovieLibrary& library_;
    SettingsStore& store_;
    PageSource& pages_;
    MovieDisplay& display_;
    PosterStore& posters_;
    PosterDownload download_;
    EventPump pump_;
    std::function<QString(const QString& itemText)> searchNameOf_;
    WebTitleSearch search_;
    std::vector<TitlePageSource*> sources_{&search_};
    bool running_ = false;
};

}  // namespace flickshelf
