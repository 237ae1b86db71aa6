#include "lookup/LookupDriver.h"

#include "lookup/EntityDecoder.h"
#include "lookup/FieldBounds.h"
#include "lookup/imdb/MovieDatabasePages.h"
#include "lookup/imdb/SearchAddress.h"
#include "model/LibraryPersistence.h"
#include "store/ItemText.h"
#include "store/MovieFileTypes.h"
#include "store/MovieRecord.h"

#include <QScopeGuard>

namespace flickshelf {

LookupDriver::LookupDriver(MovieLibrary& library, SettingsStore& store, PageSource& pages,
                           MovieDisplay& display, PaneWriter& pane, PosterStore& posters,
                           EventPump pump)
    : library_(library),
      store_(store),
      pages_(pages),
      display_(display),
      pane_(pane),
      posters_(posters),
      download_(pages, posters),
      pump_(std::move(pump)) {}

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
    pane_.Clear();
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
    Lookup lookup{index, entry.filePath, MovieKeyOf(entry.filePath), {}};
    if (QString title = store_.ReadMovieValue(kTitleValue, lookup.movieKey); !title.isEmpty()) {
        ShowStoredRecord(lookup, title);
    } else {
        // Only a search needs the title it searches by.
        lookup.searchTitle =
            SearchTitleOf(searchNameOf_ ? searchNameOf_(entry.itemText) : entry.itemText,
                          MovieFileSuffixesIn(store_));
        LookUp(lookup);
    }
}

bool LookupDriver::ShowFromMemory(int index) {
    const PaneTab tab = display_.CurrentTab();
    const MovieCache& cache = library_.CacheAt(index);
    if ((cache.*SectionFieldOf(tab).cacheMember).isEmpty()) {
        return false;
    }
    display_.ShowMoviePoster(index);
    display_.RunTabSwitch();
    return true;
}

void LookupDriver::ShowStoredRecord(const Lookup& lookup, const QString& title) {
    // The title was read already: it tells whether the record is there.
    const MovieCache record = ReadStoredRecord(store_, lookup.movieKey, title);
    library_.TakeStoredRecord(lookup.index, record);
    const PaneTab tab = display_.CurrentTab();
    for (const MovieField& field : kMovieFields) {
        if (IsPosterField(field)) {
            display_.ShowMoviePoster(lookup.index);
            continue;
        }
        if (field.tab && *field.tab != tab) {
            continue;
        }
        if (field.paneBlock == PaneBlock::ReviewsBlock) {
            // Events run once before the reviews block of a stored record.
            Pump(pump_);
            if (!IsStillListed(lookup)) {
                return;
            }
        }
        pane_.WriteBlock(*field.paneBlock, record.*field.cacheMember);
    }
}

void LookupDriver::LookUp(Lookup& lookup) {
    for (LookupSource* source : sources_) {
        const SourceAnswer answer = source->Find(lookup);
        if (!IsStillListed(lookup)) {
            return;
        }
        if (answer.record) {
            TakeFoundRecord(lookup, *answer.record);
            return;
        }
        if (answer.titlePageAddress) {
            LookUpOnTheWeb(lookup, *answer.titlePageAddress);
            return;
        }
    }
}

// Stores and shows a whole record as a web lookup stores and shows the same values; only its
// poster may need a request.
void LookupDriver::TakeFoundRecord(const Lookup& lookup, const FoundRecord& record) {
    pane_.Clear();
    TakeFields(lookup, WithinBounds(record), {});
}

void LookupDriver::LookUpOnTheWeb(const Lookup& lookup, const QString& titlePageAddress) {
    for (const MovieDatabasePage& page : MovieDatabasePages()) {
        const QString text = FetchDecoded(titlePageAddress + page.suffix);
        if (page.startsDisplay) {
            if (!IsStillListed(lookup)) {
                return;
            }
            pane_.Clear();
        }
        const FoundRecord found = WithinBounds(page.extract(text, pump_));
        if (page.startsDisplay && !IsStillListed(lookup)) {
            return;
        }
        if (!TakeFields(lookup, found, page.fields)) {
            return;
        }
    }
}

bool LookupDriver::TakeFields(const Lookup& lookup, const FoundRecord& record,
                              const QStringList& fields) {
    for (const MovieField& field : kMovieFields) {
        if (!fields.isEmpty() && !fields.contains(field.valueName)) {
            continue;
        }
        if (IsPosterField(field)) {
            if (!TakePoster(lookup, record.poster)) {
                return false;
            }
            continue;
        }
        const std::optional<QString>& found = record.*field.recordMember;
        const std::optional<QString>& value = found ? found : field.whenNotFound;
        if (!value) {
            continue;
        }
        if (field.listColumn == ListColumn::ItemText) {
            // An all-blank title would leave an empty row; the row keeps its text then.
            if (const QString shown = TrimSpaces(*value); !shown.isEmpty()) {
                library_.SetItemText(lookup.index, shown);
            }
        } else if (field.listColumn == ListColumn::SubItem) {
            library_.AddSubItem(lookup.index, *value);
        }
        Store(lookup, field.valueName, *value);
        if (!IsStillListed(lookup)) {
            return false;
        }
        library_.WritableCacheAt(lookup.index).*field.cacheMember = *value;
        ShowField(field, *value, found.has_value());
    }
    return true;
}

// A poster found on this machine is copied into the poster folder, one on the web downloaded
// into it, one fetched by its source written into it (each with its size bound); the movie's
// poster is shown in every case.
bool LookupDriver::TakePoster(const Lookup& lookup, const std::optional<FoundPoster>& poster) {
    if (poster) {
        const std::optional<QString> posterPath = WritePoster(*poster);
        if (posterPath) {
            Store(lookup, kPictureValue, *posterPath);
        }
        if (!IsStillListed(lookup)) {
            return false;
        }
    }
    display_.ShowMoviePoster(lookup.index);
    return true;
}

std::optional<QString> LookupDriver::WritePoster(const FoundPoster& poster) {
    switch (poster.kind) {
        case FoundPoster::Kind::LocalFile:
            return posters_.CopyIn(poster.location);
        case FoundPoster::Kind::WebAddress:
            return download_.DownloadPoster(poster.location);
        case FoundPoster::Kind::FetchedBytes:
            return poster.bytes.isEmpty() ? std::nullopt : posters_.Write(poster.bytes);
    }
    return std::nullopt;
}

void LookupDriver::ShowField(const MovieField& field, const QString& text, bool found) {
    if (!found && field.paneBlock == PaneBlock::PlotBlock) {
        pane_.WriteNoPlotLine();  // told whatever the tab
    } else if (!field.tab || *field.tab == display_.CurrentTab()) {
        pane_.WriteBlock(*field.paneBlock, text);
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
