#include "lookup/LookupDriver.h"

#include "lookup/EntityDecoder.h"
#include "lookup/FieldBounds.h"
#include "lookup/PlotSummaryScraper.h"
#include "lookup/SearchAddress.h"
#include "lookup/TitlePageScraper.h"
#include "lookup/UserReviewScraper.h"
#include "store/ItemText.h"
#include "store/MovieFileTypes.h"
#include "store/MovieRecord.h"

#include <QScopeGuard>

namespace flickshelf {

using namespace Qt::StringLiterals;

namespace {

const QString kNoPlot = u"[No plot available]"_s;
const QString kPlotSummaryPage = u"plotsummary"_s;
const QString kUserCommentsPage = u"usercomments"_s;

// The part of a movie's memory that a tab shows below the title and rating.
const QString& SectionOf(const MovieCache& cache, PaneTab tab) {
    switch (tab) {
        case PaneTab::Plot:
            return cache.plot;
        case PaneTab::Cast:
            return cache.cast;
        case PaneTab::Reviews:
            break;
    }
    return cache.reviews;
}

}  // namespace

LookupDriver::LookupDriver(MovieLibrary& library, SettingsStore& store, PageSource& pages,
                           MovieDisplay& display, Dialogs& dialogs, PosterStore& posters,
                           EventPump pump)
    : library_(library),
      store_(store),
      pages_(pages),
      display_(display),
      posters_(posters),
      download_(pages, posters),
      pump_(std::move(pump)),
      search_(library, pages, display, dialogs) {}

void LookupDriver::SetSourcesBeforeSearch(const std::vector<TitlePageSource*>& sources) {
    sources_ = sources;
    sources_.push_back(&search_);
}

void LookupDriver::ItemClick(int position) {
    if (running_ || position <= 0 || position > library_.Count()) {
        return;
    }
    running_ = true;
    const auto runEnded = qScopeGuard([this] { running_ = false; });
    const int index = position - 1;

    display_.SetCurrentPosition(position);
    if (!display_.IsItemSelected(position)) {
        display_.SelectItem(position);
    }
    display_.ClearPane();
    if (ShowFromMemory(index)) {
        return;
    }

    // The list is disabled for the lookup, so clicks on it start no second one, and given back
    // enabled and focused on every way out.
    display_.SetListEnabled(false);
    const auto lookupEnded = qScopeGuard([this] {
        display_.SetListEnabled(true);
        display_.FocusList();
    });
    const MovieEntry& entry = library_.At(index);
    Lookup lookup{index, entry.filePath, MovieKeyOf(entry.filePath),
                  SearchTitleOf(searchNameOf_ ? searchNameOf_(entry.itemText) : entry.itemText,
                                MovieFileSuffixesIn(store_))};
    if (QString title = store_.ReadMovieValue(kTitleValue, lookup.movieKey); !title.isEmpty()) {
        ShowStoredRecord(lookup, title);
    } else {
        LookUp(lookup);
    }
}

bool LookupDriver::ShowFromMemory(int index) {
    const PaneTab tab = display_.CurrentTab();
    const MovieCache& cache = library_.CacheAt(index);
    if (SectionOf(cache, tab).isEmpty()) {
        return false;
    }
    display_.ShowMoviePoster(index);
    display_.RunTabSwitch();
    return true;
}

void LookupDriver::ShowStoredRecord(const Lookup& lookup, const QString& title) {
    const PaneTab tab = display_.CurrentTab();
    MovieCache& cache = library_.CacheAt(lookup.index);

    cache.title = WithinValueBound(kTitleValue, title);
    display_.WriteTitleLine(cache.title);
    cache.rating = ReadBoundedMovieValue(store_, kRatingValue, lookup.movieKey);
    display_.WriteRatingLine(cache.rating);
    cache.synopsis = ReadBoundedMovieValue(store_, kSynopsisValue, lookup.movieKey);
    if (tab == PaneTab::Plot) {
        display_.WriteSynopsisBlock(cache.synopsis);
    }
    cache.cast = ReadBoundedMovieValue(store_, kCastValue, lookup.movieKey);
    if (tab == PaneTab::Cast) {
        display_.WriteCastBlock(cache.cast);
    }
    display_.ShowMoviePoster(lookup.index);
    cache.plot = ReadBoundedMovieValue(store_, kPlotValue, lookup.movieKey);
    if (tab == PaneTab::Plot) {
        display_.WritePlotBlock(cache.plot);
    }
    cache.reviews = ReadBoundedMovieValue(store_, kReviewsValue, lookup.movieKey);
    if (tab == PaneTab::Reviews) {
        Pump(pump_);
        if (IsStillListed(lookup)) {
            display_.WriteReviewsBlock(library_.CacheAt(lookup.index).reviews);
        }
    }
}

void LookupDriver::LookUp(Lookup& lookup) {
    for (TitlePageSource* source : sources_) {
        const TitlePageFinding found = source->Find(lookup);
        if (!IsStillListed(lookup)) {
            return;
        }
        if (found.record) {
            TakeFoundRecord(lookup, *found.record, found.posterFile);
            return;
        }
        if (found.address) {
            LookUpOnTheWeb(lookup, *found.address);
            return;
        }
    }
}

// Stores and shows a record found without the web as a web lookup stores and shows the same
// values, without a single request.
void LookupDriver::TakeFoundRecord(const Lookup& lookup, const InformationRecord& record,
                                   const std::optional<QString>& posterFile) {
    display_.ClearPane();
    TakeTitleFields(lookup, WithinBounds({.title = record.title,
                                          .rating = record.rating,
                                          .synopsis = record.synopsis,
                                          .cast = record.cast,
                                          .posterLink = std::nullopt}));
    if (posterFile) {
        if (const std::optional<QString> posterPath = posters_.CopyIn(*posterFile)) {
            Store(lookup, kPictureValue, *posterPath);
        }
        if (!IsStillListed(lookup)) {
            return;
        }
    }
    display_.ShowMoviePoster(lookup.index);
    TakePlot(lookup, record.plot);
    if (!IsStillListed(lookup)) {
        return;
    }
    TakeReviews(lookup, QString());
}

void LookupDriver::LookUpOnTheWeb(const Lookup& lookup, const QString& titlePageAddress) {
    TakeTitlePage(lookup, titlePageAddress);
    if (!IsStillListed(lookup)) {
        return;
    }
    TakePlotSummary(lookup, titlePageAddress);
    if (!IsStillListed(lookup)) {
        return;
    }
    TakeUserReviews(lookup, titlePageAddress);
}

void LookupDriver::TakeTitlePage(const Lookup& lookup, const QString& titlePageAddress) {
    const QString page = FetchDecoded(titlePageAddress);
    if (!IsStillListed(lookup)) {
        return;
    }
    display_.ClearPane();
    const TitlePageFields fields = WithinBounds(ScrapeTitlePage(page, pump_));
    if (!IsStillListed(lookup)) {
        return;
    }
    TakeTitleFields(lookup, fields);
    if (fields.posterLink) {
        if (const std::optional<QString> posterPath =
                download_.DownloadPoster(*fields.posterLink)) {
            Store(lookup, kPictureValue, *posterPath);
        }
        if (!IsStillListed(lookup)) {
            return;
        }
    }
    display_.ShowMoviePoster(lookup.index);
}

// The title, rating, synopsis and cast: each one present is stored, kept in memory and shown.
void LookupDriver::TakeTitleFields(const Lookup& lookup, const TitlePageFields& fields) {
    const PaneTab tab = display_.CurrentTab();
    MovieCache& cache = library_.CacheAt(lookup.index);

    if (fields.title) {
        // An all-blank title would leave an empty row; the row keeps its text then.
        if (const QString shown = TrimSpaces(*fields.title); !shown.isEmpty()) {
            library_.SetItemText(lookup.index, shown);
        }
        display_.WriteTitleLine(*fields.title);
        Store(lookup, kTitleValue, *fields.title);
        cache.title = *fields.title;
    }
    if (fields.rating) {
        library_.AddSubItem(lookup.index, *fields.rating);
        Store(lookup, kRatingValue, *fields.rating);
        cache.rating = *fields.rating;
        display_.WriteRatingLine(*fields.rating);
    }
    if (fields.synopsis) {
        Store(lookup, kSynopsisValue, *fields.synopsis);
        cache.synopsis = *fields.synopsis;
        if (tab == PaneTab::Plot) {
            display_.WriteSynopsisBlock(*fields.synopsis);
        }
    }
    if (fields.cast) {
        Store(lookup, kCastValue, *fields.cast);
        cache.cast = *fields.cast;
        if (tab == PaneTab::Cast) {
            display_.WriteCastBlock(*fields.cast);
        }
    }
}

void LookupDriver::TakePlotSummary(const Lookup& lookup, const QString& titlePageAddress) {
    const QString page = FetchDecoded(titlePageAddress + kPlotSummaryPage);
    TakePlot(lookup, ScrapePlotSummary(page, pump_));
}

void LookupDriver::TakePlot(const Lookup& lookup, std::optional<QString> plot) {
    if (plot) {
        plot = CutPlotToLength(*plot, kPlotLengthLimit);
    }
    const QString stored = plot.value_or(kNoPlot);
    Store(lookup, kPlotValue, stored);
    if (!IsStillListed(lookup)) {
        return;
    }
    library_.CacheAt(lookup.index).plot = stored;
    if (!plot) {
        display_.WriteNoPlotLine();
    } else if (display_.CurrentTab() == PaneTab::Plot) {
        display_.WritePlotBlock(*plot);
    }
}

void LookupDriver::TakeUserReviews(const Lookup& lookup, const QString& titlePageAddress) {
    const QString page = FetchDecoded(titlePageAddress + kUserCommentsPage);
    TakeReviews(lookup, CutReviewsToLength(ScrapeUserReviews(page, pump_), kReviewsLengthLimit));
}

void LookupDriver::TakeReviews(const Lookup& lookup, const QString& reviews) {
    Store(lookup, kReviewsValue, reviews);
    if (!IsStillListed(lookup)) {
        return;
    }
    library_.CacheAt(lookup.index).reviews = reviews;
    if (display_.CurrentTab() == PaneTab::Reviews) {
        display_.WriteReviewsBlock(reviews);
    }
}

QString LookupDriver::FetchDecoded(const QString& address) {
    return DecodeEntities(pages_.webgetsource(address), pump_);
}

bool LookupDriver::IsStillListed(const Lookup& lookup) const {
    return lookup.IsStillListedIn(library_);
}

void LookupDriver::Store(const Lookup& lookup, const QString& name, const QString& text) {
    // Another entry of the same record keeps the values it would have read at the start.
    library_.ReadUnreadTextsOf(lookup.movieKey);
    store_.WriteMovieValue(name, lookup.movieKey, text);
}

}  // namespace flickshelf
