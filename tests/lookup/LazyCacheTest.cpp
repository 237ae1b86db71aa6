// The library's cache filled when first needed gives the window the same behaviour as the cache
// read whole at the rebuild: each case runs the same steps over both and compares every pane
// write, fetch and stored value.
#include "lookup/LookupDriver.h"
#include "lookup/imdb/WebTitleSearch.h"

#include "CannedPageSource.h"
#include "InMemoryKeyValueStore.h"
#include "LookupPages.h"
#include "RecordingMovieDisplay.h"
#include "ScriptedDialogs.h"
#include "model/LibraryPersistence.h"
#include "store/JoinedList.h"
#include "store/MovieRecord.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;
using namespace test::lookup_pages;

const QString kOk = u"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n"_s;
// Full.avi has a whole record, NoReviews.avi one without reviews, Bare.avi none; BARE.avi in
// another folder shares Bare.avi's record (the store matches names without regard to case).
const QStringList kMovies{u"/m/Full.avi"_s, u"/m/NoReviews.avi"_s, u"/m/Bare.avi"_s,
                          u"/n/BARE.avi"_s};
const QString kRecordNames[] = {kTitleValue,   kRatingValue, kSynopsisValue, kCastValue,
                                kPictureValue, kPlotValue,   kReviewsValue};

void FillStore(SettingsStore& store) {
    store.WriteSetting(u"movies"_s, JoinList(kMovies));
    for (const QString& key : {u"Full.avi"_s, u"NoReviews.avi"_s}) {
        store.WriteMovieValue(kTitleValue, key, key.chopped(4) + u" (2001)"_s);
        store.WriteMovieValue(kRatingValue, key, u"6.4"_s);
        store.WriteMovieValue(kSynopsisValue, key, u"Synopsis of "_s + key);
        store.WriteMovieValue(kCastValue, key, u"Ann ... Herself\r\n"_s);
        store.WriteMovieValue(kPlotValue, key, u"The plot of "_s + key + u", told at length."_s);
    }
    store.WriteMovieValue(kReviewsValue, u"Full.avi"_s, u"<b>Fine<b>It was fine."_s);
}

// The cache as the rebuild used to fill it: every text of every record at once.
void RebuildWithWholeCache(const SettingsStore& store, MovieLibrary& library) {
    for (const QString& path : SplitList(store.ReadSetting(u"movies"_s))) {
        const QString key = MovieKeyOf(path);
        MovieEntry entry;
        entry.filePath = path;
        entry.cache = {
            store.ReadMovieValue(kTitleValue, key),    store.ReadMovieValue(kRatingValue, key),
            store.ReadMovieValue(kSynopsisValue, key), store.ReadMovieValue(kCastValue, key),
            store.ReadMovieValue(kPlotValue, key),     store.ReadMovieValue(kReviewsValue, key)};
        entry.itemText = entry.cache->title.isEmpty() ? key : entry.cache->title;
        if (!entry.cache->rating.isEmpty()) {
            entry.subItems.append(entry.cache->rating);
        }
        library.Append(std::move(entry));
    }
}

// One window over a store: the driver, a recording display and the web for Bare.avi.
struct Window {
    explicit Window(bool lazy) {
        FillStore(store);
        lazy ? RebuildLibrary(store, library) : RebuildWithWholeCache(store, library);
        pages.Serve(SearchFor(u"Bare"_s), kOk + SearchResultBody());
        pages.Serve(kTitlePage, kOk + TitlePageBody());
        pages.Serve(kTitlePage + u"plotsummary"_s, kOk + PlotPageBody());
        pages.Serve(kTitlePage + u"usercomments"_s, kOk + CommentsPageBody());
        driver.SetSources({&search});
    }

    // What the window shows and does: every display call, with the texts a tab switch draws.
    QStringList Transcript() const {
        QStringList lines = display.calls;
        lines.append(pages.fetches());
        for (const QString& path : kMovies) {
            for (const QString& name : kRecordNames) {
                lines.append(name + u'=' + store.ReadMovieValue(name, MovieKeyOf(path)));
            }
        }
        return lines;
    }

    void Click(int position) {
        driver.ItemClick(position);
        if (display.calls.last() == u"TabSwitch"_s) {
            // The tab switch draws the movie from the cache.
            const MovieCache& cache = library.CacheAt(position - 1);
            display.Record(u"Drawn"_s, QStringList{cache.title, cache.rating, cache.synopsis,
                                                   cache.cast, cache.plot, cache.reviews}
                                           .join(u'|'));
        }
    }

    QTemporaryDir posterTemp;
    test::InMemoryKeyValueStore backend;
    SettingsStore store{backend};
    MovieLibrary library;
    test::CannedPageSource pages;
    test::RecordingMovieDisplay display{library, store};
    test::ScriptedDialogs dialogs;
    PosterStore posters{posterTemp.path() + u"/Thumbs/"_s};
    WebTitleSearch search{library, pages, display, display, dialogs};
    LookupDriver driver{library, store, pages, display, display, posters};
};

struct CacheCase {
    const char* name;
    std::function<void(Window&)> steps;
    QString shownAtLeastOnce;  // a display call that proves the path was taken
};

void PrintTo(const CacheCase& cacheCase, std::ostream* out) {
    *out << cacheCase.name;
}

const CacheCase kCacheCases[] = {
    {"FromMemory", [](Window& w) { w.Click(1); }, u"TabSwitch"_s},
    {"FromMemoryOnEveryTab",
     [](Window& w) {
         for (const PaneTab tab : {PaneTab::Cast, PaneTab::Reviews, PaneTab::Plot}) {
             w.display.tab = tab;
             w.Click(1);
         }
     },
     u"TabSwitch"_s},
    {"FromTheRecord",
     [](Window& w) {
         w.display.tab = PaneTab::Reviews;
         w.Click(2);  // no reviews in memory
         w.Click(2);
     },
     u"Title(NoReviews (2001))"_s},
    {"FromTheWeb",
     [](Window& w) {
         w.Click(3);
         w.Click(3);
     },
     u"Loading"_s},
    {"SharedRecordAfterAWebLookup",
     [](Window& w) {
         w.Click(3);
         w.Click(4);  // its cache started empty: its record is read, not shown from memory
     },
     u"Title(  Night Train (1999)\t )"_s},
    {"AfterClearAndANewScan",
     [](Window& w) {
         w.Click(1);
         w.library.Clear();
         for (const QString& path : kMovies) {
             w.library.Append(path, MovieKeyOf(path));  // as the folder scan appends
         }
         w.Click(1);
         w.Click(1);
     },
     u"Title(Full (2001))"_s},
    {"BackAndForthOverShownMovies",
     [](Window& w) {
         w.Click(1);
         w.Click(2);
         w.display.tab = PaneTab::Cast;
         w.Click(1);
         w.Click(2);
         w.display.tab = PaneTab::Plot;
         w.Click(1);
     },
     u"TabSwitch"_s},
    {"BatchesOverMoviesFoundByTheScan",
     [](Window& w) {
         w.library.Clear();
         for (const QString& path : kMovies) {
             w.library.Append(path, MovieKeyOf(path));
         }
         for (const PaneTab tab : {PaneTab::Plot, PaneTab::Reviews, PaneTab::Plot}) {
             w.display.tab = tab;
             for (int position = 1; position <= w.library.Count(); ++position) {
                 w.Click(position);
             }
         }
     },
     u"Title(NoReviews (2001))"_s},
    {"WebLookupAfterOthersWereShown",
     [](Window& w) {
         w.Click(1);
         w.Click(3);
         w.Click(1);
         w.Click(4);
         w.Click(3);
     },
     u"Loading"_s},
};

class LazyCache : public ::testing::TestWithParam<CacheCase> {};

TEST_P(LazyCache, ShowsWhatTheWholeCacheShows) {
    Window whole(false);
    Window lazy(true);
    GetParam().steps(whole);
    GetParam().steps(lazy);

    EXPECT_TRUE(whole.display.calls.contains(GetParam().shownAtLeastOnce))
        << whole.display.calls.join(u'\n').toStdString();
    EXPECT_EQ(lazy.Transcript(), whole.Transcript());
}

// Texts given back and read again show as if they had stayed.
TEST_P(LazyCache, ShowsWhatTheWholeCacheShowsKeepingOneShownMovie) {
    Window whole(false);
    Window lazy(true);
    lazy.library.SetShownTextsLimit(1);
    GetParam().steps(whole);
    GetParam().steps(lazy);

    EXPECT_EQ(lazy.Transcript(), whole.Transcript());
}

INSTANTIATE_TEST_SUITE_P(Table, LazyCache, ::testing::ValuesIn(kCacheCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(LazyCacheReads, RebuildReadsTitleAndRatingOnlyAndAShownMovieItsRecordOnce) {
    test::InMemoryKeyValueStore backend;
    SettingsStore store(backend);
    FillStore(store);
    MovieLibrary library;
    const int before = backend.TotalReads();

    RebuildLibrary(store, library);
    EXPECT_EQ(backend.TotalReads() - before, 1 + 2 * static_cast<int>(kMovies.size()));

    const int rebuilt = backend.TotalReads();
    EXPECT_EQ(library.CacheAt(0).plot, u"The plot of Full.avi, told at length."_s);
    EXPECT_EQ(library.CacheAt(0).reviews, u"<b>Fine<b>It was fine."_s);
    // Title and rating again, beside synopsis, cast, plot and reviews: one record; once.
    EXPECT_EQ(backend.TotalReads() - rebuilt, 6);
}

// Every value of a cache, in one comparable list.
QStringList ValuesOf(const MovieCache& cache) {
    return {cache.title, cache.rating, cache.synopsis, cache.cast, cache.plot, cache.reviews};
}

// A rebuilt library keeping the read texts of one shown movie only.
struct OneShownKept {
    OneShownKept() {
        FillStore(store);
        store.WriteMovieValue(kPlotValue, u"Bare.avi"_s, u"Old plot"_s);
        RebuildLibrary(store, library);
        library.SetShownTextsLimit(1);
    }

    test::InMemoryKeyValueStore backend;
    SettingsStore store{backend};
    MovieLibrary library;
};

TEST(ShownTextsLimit, GivesBackTheOldestAndReadsTheSameValuesAgain) {
    OneShownKept kept;
    MovieLibrary& library = kept.library;
    const QStringList shown = ValuesOf(library.CacheAt(0));

    ASSERT_EQ(library.CacheAt(1).plot, u"The plot of NoReviews.avi, told at length."_s);
    EXPECT_TRUE(library.At(0).storedTextsUnread);
    EXPECT_TRUE(library.At(0).cache->plot.isEmpty());
    EXPECT_TRUE(library.At(0).cache->synopsis.isEmpty());
    EXPECT_EQ(library.At(0).itemText, u"Full (2001)"_s);  // the row stays
    EXPECT_FALSE(library.At(1).storedTextsUnread);

    const int before = kept.backend.TotalReads();
    EXPECT_EQ(ValuesOf(library.CacheAt(0)), shown);
    EXPECT_EQ(kept.backend.TotalReads() - before, 6);
    // Showing the same movie again reads nothing.
    EXPECT_EQ(ValuesOf(library.CacheAt(0)), shown);
    EXPECT_EQ(kept.backend.TotalReads() - before, 6);
}

// Given back, a movie is as one not shown yet: when another run wrote its record meanwhile, the
// new title shows in its row and the record is shown from the store.
TEST(ShownTextsLimit, AGivenBackMovieWhoseRecordAnotherRunWroteIsAsOneNotShownYet) {
    OneShownKept kept;
    MovieLibrary notShown;
    RebuildLibrary(kept.store, notShown);
    kept.library.CacheAt(0);
    kept.library.CacheAt(1);
    kept.store.WriteMovieValue(kTitleValue, u"Full.avi"_s, u"Other (2002)"_s);
    kept.store.WriteMovieValue(kPlotValue, u"Full.avi"_s, u"Another plot."_s);

    EXPECT_EQ(ValuesOf(kept.library.CacheAt(0)), ValuesOf(notShown.CacheAt(0)));
    EXPECT_EQ(kept.library.At(0).itemText, notShown.At(0).itemText);
    EXPECT_EQ(kept.library.At(0).itemText, u"Other (2002)"_s);
}

TEST(ShownTextsLimit, KeepsWhatALookupWroteIntoTheCache) {
    OneShownKept kept;
    kept.library.WritableCacheAt(0).plot = u"Found on the web."_s;
    kept.library.CacheAt(1);
    kept.library.CacheAt(2);

    EXPECT_FALSE(kept.library.At(0).storedTextsUnread);
    EXPECT_EQ(kept.library.CacheAt(0).plot, u"Found on the web."_s);
    EXPECT_EQ(kept.library.CacheAt(0).synopsis, u"Synopsis of Full.avi"_s);
}

// Bare.avi is shown, and the record it shares with BARE.avi is written later: Bare.avi keeps
// the values from before the write, whether it still held them or had given them back.
TEST(ShownTextsLimit, AWriteOfASharedRecordLeavesTheShownValuesAsTheyWere) {
    for (const bool givenBack : {false, true}) {
        SCOPED_TRACE(givenBack ? "given back" : "still held");
        OneShownKept kept;
        MovieLibrary& library = kept.library;
        ASSERT_EQ(library.CacheAt(2).plot, u"Old plot"_s);
        library.ReadUnreadTextsOf(u"NoReviews.avi"_s);  // an earlier write elsewhere
        if (givenBack) {
            library.CacheAt(0);
            ASSERT_TRUE(library.At(2).storedTextsUnread);
        }

        library.ReadUnreadTextsOf(u"BARE.avi"_s);
        kept.store.WriteMovieValue(kPlotValue, u"BARE.avi"_s, u"New plot"_s);
        library.CacheAt(1);
        library.CacheAt(0);

        EXPECT_EQ(library.CacheAt(2).plot, u"Old plot"_s);
        EXPECT_EQ(library.CacheAt(3).plot, u"Old plot"_s);
    }
}

// The entries that hold texts the list does not show.
int EntriesHoldingTexts(const MovieLibrary& library) {
    int holding = 0;
    for (int index = 0; index < library.Count(); ++index) {
        const MovieCache& cache = *library.At(index).cache;
        holding += !cache.synopsis.isEmpty() || !cache.cast.isEmpty() || !cache.plot.isEmpty() ||
                   !cache.reviews.isEmpty();
    }
    return holding;
}

// Movies found by a scan and shown from their stored records give their texts back as lazily
// read ones do; the movie looked up on the web keeps what the lookup wrote.
TEST(ShownTextsLimit, StoredRecordsShownGiveTheirTextsBackAndALookupKeepsItsValues) {
    Window window(true);
    window.library.SetShownTextsLimit(1);
    window.library.Clear();
    for (const QString& path : kMovies) {
        window.library.Append(path, MovieKeyOf(path));
    }
    for (int position = 1; position <= window.library.Count(); ++position) {
        window.Click(position);  // Full and NoReviews stored, Bare looked up, BARE shares it
    }
    ASSERT_TRUE(window.display.calls.contains(u"Loading"_s));

    EXPECT_EQ(EntriesHoldingTexts(window.library), 2);  // BARE shown last, Bare looked up
    EXPECT_TRUE(window.library.At(0).storedTextsUnread);
    EXPECT_TRUE(window.library.At(1).storedTextsUnread);
    EXPECT_FALSE(window.library.At(2).storedTextsUnread);
    EXPECT_EQ(window.library.At(0).cache->title, u"Full (2001)"_s);  // what the row needs stays
    EXPECT_EQ(window.library.CacheAt(0).synopsis, u"Synopsis of Full.avi"_s);
    EXPECT_EQ(EntriesHoldingTexts(window.library), 2);
    EXPECT_FALSE(window.library.At(2).cache->plot.isEmpty());
}

}  // namespace
}  // namespace flickshelf
