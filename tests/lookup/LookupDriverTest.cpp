/*
 * Clicks movies in a small library and checks, for each way a record can be found, which addresses
 * are fetched, what is stored and which calls reach the list and the pane. A click shows the movie
 * from memory or from its stored record when it can, and otherwise asks the sources given to
 * SetSources in turn until one answers. The library, store, page source, display and driver belong
 * to one fixture, and the display records its calls as texts in one list, so a run is compared by
 * content and order together. Hooks on the page source run code in the middle of a fetch, which is
 * how clicks and list changes during a lookup are produced. Later groups put canned sources before
 * the web search and try each field at its length limit.
 */
#include "lookup/LookupDriver.h"

#include "CannedPageSource.h"
#include "InMemoryKeyValueStore.h"
#include "LookupPages.h"
#include "MemorySecretStore.h"
#include "RecordingMovieDisplay.h"
#include "ScriptedDialogs.h"
#include "lookup/EntityDecoder.h"
#include "lookup/FieldBounds.h"
#include "lookup/LookupSources.h"
#include "lookup/imdb/PlotSummaryScraper.h"
#include "lookup/imdb/TitlePageScraper.h"
#include "lookup/imdb/UserReviewScraper.h"
#include "lookup/imdb/WebTitleSearch.h"
#include "lookup/tmdb/TmdbClient.h"
#include "lookup/tmdb/TmdbKey.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;
using namespace test::lookup_pages;

const QString kMoviePath = u"/movies/Night Train.avi"_s;
const QString kMovieKey = u"Night Train.avi"_s;
// The canned answers carry the status line and headers. Expected values are scraped from this same
// whole text, headers included, because that is what the page source is given to serve.
const QString kOk = u"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n"_s;

QString Page(const QString& body) {
    return kOk + body;
}

// Pumps are recorded among the display calls, so a test that is not about them removes them before
// it compares the order of the rest.
QStringList WithoutPumps(QStringList calls) {
    calls.removeAll(u"Pump"_s);
    return calls;
}

// The order of the members matters: each is built from those above it and destroyed before them.
// The poster folder's path needs posterTemp, the display needs library and store, and the driver
// comes last because it refers to nearly all the others.
class LookupDriverTest : public ::testing::Test {
protected:
    // Tests start with one movie at position 1, nothing stored for it, and the web search as the
    // single source.
    LookupDriverTest() {
        library.Append(kMoviePath, kMovieKey);
        driver.SetSources({&search});
    }

    // Serves the five answers of a full lookup. A test that serves one of these addresses again
    // afterwards replaces that answer, which is how the cases below change a single page and keep
    // the others.
    void ServeWholeMovie() {
        pages.Serve(SearchFor(u"Night+Train"_s), Page(SearchResultBody()));
        pages.Serve(kTitlePage, Page(TitlePageBody()));
        pages.Serve(kPosterLink, u"HTTP/1.1 200 OK\r\n\r\nJPEGDATA"_s);
        pages.Serve(kTitlePage + u"plotsummary"_s, Page(PlotPageBody()));
        pages.Serve(kTitlePage + u"usercomments"_s, Page(CommentsPageBody()));
    }
    // This goes through the counting backend, so a call to it adds to TotalReads. Tests that count
    // reads must reset the counts after using it.
    QString Stored(const QString& name) const { return store.ReadMovieValue(name, kMovieKey); }
    // The temporary folder exists but this subfolder does not, so a test that puts files there
    // first has to create it.
    QString PosterFolder() const { return posterTemp.path() + u"/Thumbs/"_s; }

    QTemporaryDir posterTemp;
    test::InMemoryKeyValueStore backend;
    SettingsStore store{backend};
    MovieLibrary library;
    test::CannedPageSource pages;
    test::RecordingMovieDisplay display{library, store};
    test::ScriptedDialogs dialogs;
    PosterStore posters{PosterFolder()};
    int pumps = 0;
    WebTitleSearch search{library, pages, display, display, dialogs};
    // No TMDB key: the TMDB source asks nothing.
    test::MemorySecretStore secrets;
    TmdbKey tmdbKey{secrets, [](const QString&) { return QString(); }};
    TmdbClient tmdbClient;
    // The callback leaves a "Pump" in the display's own list, which shows where the driver calls
    // it between two display calls.
    LookupDriver driver{library, store, pages, display, display, posters, [this] {
                            ++pumps;
                            display.Record(u"Pump"_s);
                        }};
};

TEST_F(LookupDriverTest, WebLookupFetchesStoresAndShowsEachValueInTurn) {
    ServeWholeMovie();
    ASSERT_TRUE(QDir().mkpath(PosterFolder()));
    // An empty 1.jpg takes the first number, so the poster of this lookup must go to 2.jpg. The
    // temporary QFile creates the file and closes it at the end of the statement.
    QFile(PosterFolder() + u"1.jpg"_s).open(QIODevice::WriteOnly);
    const QString posterPath = PosterFolder() + u"2.jpg"_s;

    // What the record holds when each fetch starts: values are stored as soon as they are found.
    QStringList storedAtFetch;
    // The hook runs as each fetch begins, so it sees what the steps before that fetch have already
    // stored.
    pages.OnFetch([&] {
        QStringList names;
        for (const QString& name : {u"title"_s, u"rating"_s, u"synopsis"_s, u"cast"_s, u"picture"_s,
                                    u"plot"_s, u"reviews"_s}) {
            if (!Stored(name).isEmpty()) {
                names.append(name);
            }
        }
        storedAtFetch.append(names.join(u','));
    });

    driver.ItemClick(1);

    // The expected values come from the scrapers themselves, run over the decoded pages. What is
    // tested here is that the driver decodes, passes on and stores them, not how they are scraped.
    const FoundRecord fields = ScrapeTitlePage(DecodeEntities(Page(TitlePageBody())));
    const std::optional<QString> plot = ScrapePlotSummary(DecodeEntities(Page(PlotPageBody())));
    const QString reviews = ScrapeUserReviews(DecodeEntities(Page(CommentsPageBody())));
    // Without these checks the comparisons below could pass with nothing on either side, or
    // dereference an empty optional.
    ASSERT_TRUE(fields.synopsis && fields.cast && plot);
    ASSERT_TRUE(fields.synopsis->contains(u"watchman's"_s));  // the page was decoded
    ASSERT_FALSE(fields.cast->isEmpty());
    ASSERT_FALSE(reviews.isEmpty());

    // The poster is asked for as "raw" and the pages as "web". It comes right after the title
    // page, which holds its link, and before the plot and the reviews.
    EXPECT_EQ(pages.fetches(), (QStringList{
                                   u"web "_s + SearchFor(u"Night+Train"_s),
                                   u"web "_s + kTitlePage,
                                   u"raw "_s + kPosterLink,
                                   u"web "_s + kTitlePage + u"plotsummary"_s,
                                   u"web "_s + kTitlePage + u"usercomments"_s,
                               }));
    // One entry for each of the five fetches. The first two are empty because the title page's
    // values are known only after the second fetch returns; the reviews are missing throughout
    // because they come with the last one.
    EXPECT_EQ(storedAtFetch, (QStringList{
                                 QString(),
                                 QString(),
                                 u"title,rating,synopsis,cast"_s,
                                 u"title,rating,synopsis,cast,picture"_s,
                                 u"title,rating,synopsis,cast,picture,plot"_s,
                             }));

    const QString title = u"  Night Train (1999)\t "_s;
    EXPECT_EQ(Stored(u"title"_s), title);  // untrimmed
    EXPECT_EQ(Stored(u"rating"_s), u"7.8"_s);
    EXPECT_EQ(Stored(u"synopsis"_s), *fields.synopsis);
    EXPECT_EQ(Stored(u"cast"_s), *fields.cast);
    EXPECT_EQ(Stored(u"picture"_s), posterPath);
    EXPECT_EQ(Stored(u"plot"_s), *plot);
    EXPECT_EQ(Stored(u"reviews"_s), reviews);
    QFile poster(posterPath);
    ASSERT_TRUE(poster.open(QIODevice::ReadOnly));
    EXPECT_EQ(poster.readAll(), "JPEGDATA");

    const MovieEntry& entry = library.At(0);
    EXPECT_EQ(entry.itemText, u"Night Train (1999)\t"_s);  // only spaces are trimmed
    EXPECT_EQ(entry.subItems, QStringList{u"7.8"_s});
    EXPECT_EQ(entry.cache->title, title);
    EXPECT_EQ(entry.cache->rating, u"7.8"_s);
    EXPECT_EQ(entry.cache->synopsis, *fields.synopsis);
    EXPECT_EQ(entry.cache->cast, *fields.cast);
    EXPECT_EQ(entry.cache->plot, *plot);
    EXPECT_EQ(entry.cache->reviews, reviews);

    // The second ClearPane and Loading belong to the search, and the third ClearPane makes room
    // for the values once the title page is there. The reviews were stored and cached but are not
    // written to the pane, as their tab is not shown.
    EXPECT_EQ(WithoutPumps(display.calls), (QStringList{
                                               u"SetCurrentPosition(1)"_s,
                                               u"SelectItem(1)"_s,
                                               u"ClearPane"_s,
                                               u"SetListEnabled(false)"_s,
                                               u"ClearPane"_s,
                                               u"Loading"_s,
                                               u"ClearPane"_s,
                                               u"Title("_s + title + u')',
                                               u"Rating(7.8)"_s,
                                               u"Synopsis("_s + *fields.synopsis + u')',
                                               u"Poster(0:"_s + posterPath + u')',
                                               u"Plot("_s + *plot + u')',
                                               u"SetListEnabled(true)"_s,
                                               u"FocusList"_s,
                                           }));
    EXPECT_TRUE(dialogs.Done());
    EXPECT_FALSE(driver.IsRunning());

    // Clicked again: shown from memory. Nothing fetched, the list stays enabled, and of the
    // record only the picture is read (by the poster display).
    display.calls.clear();
    // The checks above read the record through Stored, so the counts must start again from zero
    // here.
    backend.ResetCounts();
    // The hook also reads the record and would add to the counts, so it is taken off before the
    // second click.
    pages.OnFetch({});
    driver.ItemClick(1);
    // The list of fetches was not cleared: five means that the second click added none.
    EXPECT_EQ(pages.fetches().size(), 5);
    EXPECT_EQ(display.calls, (QStringList{
                                 u"SetCurrentPosition(1)"_s,
                                 u"ClearPane"_s,
                                 u"Poster(0:"_s + posterPath + u')',
                                 u"TabSwitch"_s,
                             }));
    EXPECT_EQ(backend.TotalReads(), 1);
    EXPECT_EQ(backend.ReadCount(u"picture"_s), 1);
}

// The tab decides what is written to the pane, not what is fetched or stored: the plot page is
// read and its no-plot value kept while Cast or Reviews is shown. The NoPlot line appears on these
// tabs too, whereas a plot that was found would not belong to them.
TEST_F(LookupDriverTest, TabsDecideWhichBlocksTheWebLookupWrites) {
    ServeWholeMovie();
    pages.Serve(kTitlePage + u"plotsummary"_s, Page(u"<html>no plot here</html>"_s));
    const QString reviews = ScrapeUserReviews(DecodeEntities(Page(CommentsPageBody())));
    const QString cast = *ScrapeTitlePage(DecodeEntities(Page(TitlePageBody()))).cast;
    const QString posterCall = u"Poster(0:"_s + PosterFolder() + u"1.jpg)"_s;
    const struct {
        PaneTab tab;
        QStringList blocks;  // after the title and rating lines
    } cases[] = {
        {PaneTab::Cast, {u"Cast("_s + cast + u')', posterCall, u"NoPlot"_s}},
        {PaneTab::Reviews, {posterCall, u"NoPlot"_s, u"Reviews("_s + reviews + u')'}},
    };
    for (const auto& c : cases) {
        // Without this the second round would find number 1 taken and store its poster as 2.jpg,
        // and posterCall would no longer match.
        QFile::remove(PosterFolder() + u"1.jpg"_s);
        library.Clear();
        library.Append(kMoviePath, kMovieKey);
        // Emptying the title is enough to make the record count as absent. The other values of the
        // round before may stay, since the lookup then goes to the web and overwrites them.
        store.WriteMovieValue(u"title"_s, kMovieKey, QString());
        display.tab = c.tab;
        display.calls.clear();

        driver.ItemClick(1);

        const QStringList calls = WithoutPumps(display.calls);
        const qsizetype rating = calls.indexOf(u"Rating(7.8)"_s);
        // indexOf gives -1 when the rating line is missing, and the slice below would then start
        // at the first call and compare the wrong part.
        ASSERT_GE(rating, 0) << test::TabName(c.tab);
        EXPECT_EQ(calls.mid(rating + 1, c.blocks.size()), c.blocks) << test::TabName(c.tab);
        EXPECT_EQ(Stored(u"plot"_s), u"[No plot available]"_s);
        EXPECT_EQ(library.At(0).cache->plot, u"[No plot available]"_s);
    }
}

// A stored record fills the whole cache whatever the tab, while the pane gets the blocks of the
// current tab alone. The list is disabled and enabled again as in a web lookup, but there is no
// Loading and no second ClearPane.
TEST_F(LookupDriverTest, StoredRecordIsShownWithoutFetching) {
    store.WriteMovieValue(u"title"_s, kMovieKey, u" Night Train "_s);
    store.WriteMovieValue(u"rating"_s, kMovieKey, u"7.8"_s);
    store.WriteMovieValue(u"synopsis"_s, kMovieKey, u"A last shift."_s);
    store.WriteMovieValue(u"cast"_s, kMovieKey, u"Ann...Herself\r\n"_s);
    store.WriteMovieValue(u"picture"_s, kMovieKey, u"/p/1.jpg"_s);
    store.WriteMovieValue(u"plot"_s, kMovieKey, u"The plot."_s);
    store.WriteMovieValue(u"reviews"_s, kMovieKey, u"<b>Gem<b>\r\nGood.\r\n\r\n"_s);
    const QStringList head = {
        u"SetCurrentPosition(1)"_s, u"SelectItem(1)"_s,        u"ClearPane"_s,
        u"SetListEnabled(false)"_s, u"Title( Night Train )"_s, u"Rating(7.8)"_s,
    };
    const QStringList tail = {u"SetListEnabled(true)"_s, u"FocusList"_s};
    const struct {
        PaneTab tab;
        QStringList blocks;
    } cases[] = {
        {PaneTab::Plot,
         {u"Synopsis(A last shift.)"_s, u"Poster(0:/p/1.jpg)"_s, u"Plot(The plot.)"_s}},
        {PaneTab::Cast, {u"Cast(Ann...Herself\r\n)"_s, u"Poster(0:/p/1.jpg)"_s}},
        {PaneTab::Reviews,
         {u"Poster(0:/p/1.jpg)"_s, u"Pump"_s, u"Reviews(<b>Gem<b>\r\nGood.\r\n\r\n)"_s}},
    };
    for (const auto& c : cases) {
        // A library that knows the movie's file but holds nothing of it in memory.
        library.Clear();
        library.Append(kMoviePath, kMovieKey);
        display.tab = c.tab;
        // With the movie still selected the SelectItem call would be left out, as it is when a
        // movie is clicked twice, and the head would not match in the second and third rounds.
        display.selected.clear();
        display.calls.clear();

        driver.ItemClick(1);

        EXPECT_EQ(display.calls, head + c.blocks + tail) << test::TabName(c.tab);
        const MovieEntry& entry = library.At(0);
        EXPECT_EQ(entry.itemText, kMovieKey);  // the list item is left as it was
        // Showing a stored record adds no rating to the row either; it goes into the cache and the
        // pane.
        EXPECT_TRUE(entry.subItems.isEmpty());
        EXPECT_EQ(entry.cache->title, u" Night Train "_s);
        EXPECT_EQ(entry.cache->rating, u"7.8"_s);
        EXPECT_EQ(entry.cache->synopsis, u"A last shift."_s);
        EXPECT_EQ(entry.cache->cast, u"Ann...Herself\r\n"_s);
        EXPECT_EQ(entry.cache->plot, u"The plot."_s);
        EXPECT_EQ(entry.cache->reviews, u"<b>Gem<b>\r\nGood.\r\n\r\n"_s);
    }
    EXPECT_TRUE(pages.fetches().isEmpty());
    // One pump in three rounds: it comes before the reviews are written, and the other two tabs
    // cause none.
    EXPECT_EQ(pumps, 1);
}

TEST_F(LookupDriverTest, NotFoundAsksForATitleAndSearchesForTheAnswer) {
    // A search page without results leads to the question, and the answer starts a second search.
    // Blanks are sent as plus signs, and the extension is left out of the search.
    pages.Serve(SearchFor(u"Night+Train"_s), Page(u"<p>No results.</p>"_s));
    pages.Serve(SearchFor(u"Night+Train+(1999)"_s), Page(SearchResultBody()));
    // The title page and the others bring nothing.
    dialogs.AnswerInput(u"Night Train (1999)"_s);

    driver.ItemClick(1);

    // The size is asserted before the first dialog is indexed, as a missing dialog would otherwise
    // end in an access outside the list.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text,
              u"We can't find information for the title 'Night Train.'\r\n\r\n"
              u"Please enter the title of the movie"_s);
    EXPECT_EQ(dialogs.shown()[0].defaultText, kMovieKey);  // the item's text, ".avi" and all
    EXPECT_EQ(pages.fetches(), (QStringList{
                                   u"web "_s + SearchFor(u"Night+Train"_s),
                                   u"web "_s + SearchFor(u"Night+Train+(1999)"_s),
                                   u"web "_s + kTitlePage,
                                   u"web "_s + kTitlePage + u"plotsummary"_s,
                                   u"web "_s + kTitlePage + u"usercomments"_s,
                               }));
    // The accepted answer becomes the row's text at once and stays, because the empty title page
    // brings no title to replace it.
    EXPECT_EQ(library.At(0).itemText, u"Night Train (1999)"_s);

    // Empty pages: no title, so the record stays absent; only the plot and reviews are stored.
    EXPECT_EQ(backend.TotalWrites(), 2);
    EXPECT_EQ(Stored(u"plot"_s), u"[No plot available]"_s);
    EXPECT_EQ(Stored(u"title"_s), QString());
    // The list is compared with its pumps left in, and there are none. Each of the two searches
    // clears the pane and writes Loading; the last ClearPane follows the title page. Poster is
    // still called, with an empty path.
    EXPECT_EQ(display.calls, (QStringList{
                                 u"SetCurrentPosition(1)"_s,
                                 u"SelectItem(1)"_s,
                                 u"ClearPane"_s,
                                 u"SetListEnabled(false)"_s,
                                 u"ClearPane"_s,
                                 u"Loading"_s,
                                 u"ClearPane"_s,
                                 u"Loading"_s,
                                 u"ClearPane"_s,
                                 u"Poster(0:)"_s,
                                 u"NoPlot"_s,
                                 u"SetListEnabled(true)"_s,
                                 u"FocusList"_s,
                             }));
}

// An empty answer means cancel. Nothing is served, so the first answer fails as well and is asked
// about in its turn; the second question then ends the lookup after two searches.
TEST_F(LookupDriverTest, CancelEndsTheLookupWithNothingStored) {
    dialogs.AnswerInput(u"Nacht Zug"_s);
    dialogs.AnswerInput(QString());

    driver.ItemClick(1);

    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_TRUE(dialogs.shown()[1].text.startsWith(
        u"We can't find information for the title 'Nacht Zug.'"_s));
    EXPECT_EQ(dialogs.shown()[1].defaultText, u"Nacht Zug"_s);
    EXPECT_EQ(pages.fetches().size(), 2);
    EXPECT_EQ(backend.TotalWrites(), 0);
    EXPECT_EQ(library.At(0).itemText, u"Nacht Zug"_s);  // the last accepted answer stays
    // The list must be enabled and focused again when a lookup is cancelled too, or the window
    // would stay locked after the question.
    EXPECT_EQ(
        display.calls.mid(display.calls.size() - 4),
        (QStringList{u"ClearPane"_s, u"Loading"_s, u"SetListEnabled(true)"_s, u"FocusList"_s}));
}

TEST_F(LookupDriverTest, BatchGrabSkipsUnfoundTitlesWithoutAsking) {
    // The caption is what tells the lookup that a batch is running. Without it, the same unfound
    // title would open the question.
    display.caption = u"Flickshelf - 1 of 3"_s;
    driver.ItemClick(1);  // the scripted dialogs fail the test if anything is asked
    EXPECT_EQ(pages.fetches(), QStringList{u"web "_s + SearchFor(u"Night+Train"_s)});
    EXPECT_EQ(backend.TotalWrites(), 0);
    EXPECT_EQ(display.calls.mid(display.calls.size() - 2),
              (QStringList{u"SetListEnabled(true)"_s, u"FocusList"_s}));
}

// A line break inside the address would break the request line in two, so this title counts as
// unfound before anything is fetched. The empty answer then ends the lookup.
TEST_F(LookupDriverTest, TitleWithALineBreakIsNeverSentButAskedAbout) {
    library.Clear();
    library.Append(u"/movies/Night\r\nTrain.avi"_s, u"Night\r\nTrain.avi"_s);
    dialogs.AnswerInput(QString());
    driver.ItemClick(1);
    EXPECT_TRUE(pages.fetches().isEmpty());
    EXPECT_EQ(dialogs.shown().size(), 1);
}

TEST_F(LookupDriverTest, MovieWithoutATitleIsLookedUpAgainEveryTime) {
    ServeWholeMovie();
    display.tab = PaneTab::Cast;
    // This page replaces the served one and holds a rating but no title, cast or poster link. The
    // rating is stored, yet a record without a title counts as absent, so the second click goes to
    // the web again.
    pages.Serve(kTitlePage, Page(u"<script>var __vrtg = '6.1/10';</script>"_s));

    driver.ItemClick(1);
    driver.ItemClick(1);  // the cast is still unknown: not from memory

    EXPECT_EQ(pages.fetches().size(), 8);  // no poster link: four pages each time
    EXPECT_EQ(Stored(u"title"_s), QString());
    EXPECT_EQ(Stored(u"rating"_s), u"6.1"_s);
    EXPECT_EQ(library.At(0).itemText, kMovieKey);
    // Each lookup adds its rating; the column keeps showing the first one.
    EXPECT_EQ(library.At(0).subItems, (QStringList{u"6.1"_s, u"6.1"_s}));
}

// The stored title keeps its three blanks, but trimmed for the row it would be empty, so the row
// keeps the file name.
TEST_F(LookupDriverTest, BlankTitleKeepsTheItemText) {
    ServeWholeMovie();
    pages.Serve(kTitlePage, Page(TitlePageBody(u"<title>   </title>"_s)));
    driver.ItemClick(1);
    EXPECT_EQ(Stored(u"title"_s), u"   "_s);
    EXPECT_EQ(library.At(0).itemText, kMovieKey);
}

// Values past their bound are cut before they reach the store, the list and the pane, at a
// character boundary: a surrogate pair across the limit goes whole.
TEST_F(LookupDriverTest, OverlongValuesAreCutBeforeTheyAreStoredListedOrShown) {
    ServeWholeMovie();
    const QString pair = u"\U0001F3AC"_s;
    // The pair takes two units, and its first is exactly the last one the limit allows. With a
    // limit of 2048 there are 2047 t's, the pair would fill units 2048 and 2049, and the cut falls
    // back to 2047.
    const QString title = QString(kTitleLengthLimit - 1, u't') + pair + QString(5000, u't');
    pages.Serve(kTitlePage, Page(TitlePageBody(u"<title>"_s + title + u"</title>"_s)));
    // The review text alone fills the limit, so the heading before it pushes the whole over.
    const QString review = QString(kReviewsLengthLimit, u'r');
    pages.Serve(kTitlePage + u"usercomments"_s,
                Page(u"<small>:-</small><br><b>Long</b><p>"_s + review + u"</p>"_s));
    display.tab = PaneTab::Reviews;
    driver.ItemClick(1);

    const QString cutTitle = title.first(kTitleLengthLimit - 1);
    EXPECT_EQ(Stored(u"title"_s), cutTitle);
    EXPECT_EQ(library.At(0).itemText, cutTitle);
    EXPECT_TRUE(display.calls.contains(u"Title("_s + cutTitle + u')'));
    const QString reviews = Stored(u"reviews"_s);
    // A single review has no whole review before it to cut after, so it is cut inside its text and
    // fills the limit exactly. The 12 characters of "<b>Long<b>" and its CR LF leave 24,564 r's of
    // a limit of 24,576.
    EXPECT_EQ(reviews.size(), kReviewsLengthLimit);
    EXPECT_TRUE(reviews.startsWith(u"<b>Long<b>\r\nrrr"_s));
    EXPECT_TRUE(display.calls.contains(u"Reviews("_s + reviews + u')'));
}

// Ten long reviews and a long cast reach their bounds: each is cut after its last whole review
// or line, never inside a heading or before a line's CR LF.
TEST_F(LookupDriverTest, LongReviewsAndCastAreCutAtWholeUnits) {
    ServeWholeMovie();
    QString rows;
    for (int i = 0; i < 800; ++i) {
        rows +=
            u"<td class=\"nm\"><a href=\"/name/nm%1/\" onclick=\"';\">Actor Number %1</a>"
            u"</td><td class=\"char\"><a href=\"/character/ch%1/\">Role %1</a></td>"
            u"<a onclick=\"';\">"_s.arg(i);
    }
    pages.Serve(kTitlePage, Page(u"<title>Night Train</title><table>"_s + rows + u"</table>"_s));
    QString comments;
    for (int i = 0; i < 10; ++i) {
        // Each review is filled with its own letter, from a for the first to j for the tenth, so
        // the end of the stored text tells which review was the last one kept.
        comments += u"<small>:-</small><br><b>Heading %1</b><p>"_s.arg(i) +
                    QString(3000, QChar(u'a' + i)) + u"</p>"_s;
    }
    pages.Serve(kTitlePage + u"usercomments"_s, Page(comments));
    display.tab = PaneTab::Reviews;
    driver.ItemClick(1);

    const QString cast = Stored(u"cast"_s);
    EXPECT_LE(cast.size(), kCastLengthLimit);
    // Fewer than 60 characters may be lost. A cut that dropped much more than the one line
    // crossing the limit would fail here.
    EXPECT_GT(cast.size(), kCastLengthLimit - 60);
    // Roles are numbered from 0, so the last one kept must be the number of line ends less one:
    // 400 lines end with Role 399. A cut inside a line, or a line lost in the middle, breaks this.
    EXPECT_TRUE(cast.endsWith(u"Role %1\r\n"_s.arg(cast.count(u"\r\n"_s) - 1)));
    const QString reviews = Stored(u"reviews"_s);
    EXPECT_LE(reviews.size(), kReviewsLengthLimit);
    EXPECT_EQ(reviews.count(u"<b>Heading"_s), 8);  // 3,021 characters each
    // The eighth review is the one filled with h. Eight reviews take 24,168 characters, and a
    // ninth would make 27,189, past the limit of 24,576. The last review keeps its closing empty
    // line.
    EXPECT_TRUE(reviews.endsWith(QString(3000, u'h') + u"\r\n\r\n"_s));
    EXPECT_TRUE(display.calls.contains(u"Reviews("_s + reviews + u')'));
}

// A record stored by an earlier build is shown with each value held to its bound; the record
// itself stays as it was stored.
TEST_F(LookupDriverTest, StoredRecordPastItsBoundsIsShownCut) {
    // The title is not empty, so the record counts as present and the click shows it without a
    // fetch.
    const QString title(2'000'000, u't');
    QString reviews;
    for (int i = 0; i < 20; ++i) {
        reviews += u"<b>Heading<b>\r\n"_s + QString(2000, u'r') + u"\r\n\r\n"_s;
    }
    store.WriteMovieValue(u"title"_s, kMovieKey, title);
    store.WriteMovieValue(u"reviews"_s, kMovieKey, reviews);
    display.tab = PaneTab::Reviews;
    driver.ItemClick(1);

    EXPECT_TRUE(pages.fetches().isEmpty());
    EXPECT_TRUE(display.calls.contains(u"Title("_s + title.first(kTitleLengthLimit) + u')'));
    const QString shown = library.CacheAt(0).reviews;
    // Each review takes 2,019 characters: 13 for the heading, 2,000 of text and three CR LF. The
    // integer division gives the whole reviews that fit, 24,576 / 2,019 = 12.
    EXPECT_EQ(shown.count(u"<b>Heading<b>"_s), kReviewsLengthLimit / (reviews.size() / 20));
    // What is shown must be an unchanged beginning of the stored text, with nothing rewritten or
    // added at the cut.
    EXPECT_TRUE(reviews.startsWith(shown));
    EXPECT_TRUE(display.calls.contains(u"Reviews("_s + shown + u')'));
    EXPECT_EQ(Stored(u"title"_s), title);
    EXPECT_EQ(Stored(u"reviews"_s), reviews);
}

// Limits count UTF-16 units, of which the pair takes two. "ab" and the pair cut at 3 would leave
// half a character, so "ab" remains; at 4 everything fits. A pair with a limit of 1 leaves
// nothing, so the result can be shorter than the limit.
TEST(CutToLengthTest, CutsAtACharacterBoundary) {
    const QString pair = u"\U0001F3AC"_s;
    const struct {
        QString text;
        qsizetype limit;
        QString expected;
    } cases[] = {
        {u"abc"_s, 3, u"abc"_s},      {u"abcd"_s, 3, u"abc"_s},
        {u"ab"_s + pair, 3, u"ab"_s}, {u"ab"_s + pair, 4, u"ab"_s + pair},
        {pair + u"c"_s, 2, pair},     {pair, 1, u""_s},
        {u"abc"_s, 0, u""_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CutToLength(c.text, c.limit), c.expected) << c.limit;
    }
}

// Positions count from 1 and the list holds one movie, so 0, -1 and 2 all lie outside it. Such a
// click must return before it touches the display or reads the store.
TEST_F(LookupDriverTest, PositionsOutsideTheListDoNothing) {
    for (const int position : {0, -1, 2}) {
        driver.ItemClick(position);
    }
    EXPECT_TRUE(display.calls.isEmpty());
    EXPECT_EQ(backend.TotalReads(), 0);
}

TEST_F(LookupDriverTest, ClickDuringALookupIsIgnored) {
    ServeWholeMovie();
    library.Append(u"/movies/Other.avi"_s, u"Other.avi"_s);
    bool runningDuringFetch = false;
    // The hook runs in each of the five fetches, so clicks on another movie and on the same one
    // are tried at each stage of the lookup.
    pages.OnFetch([&] {
        runningDuringFetch = driver.IsRunning();
        const qsizetype callsBefore = display.calls.size();
        driver.ItemClick(2);
        driver.ItemClick(1);
        // An ignored click makes no display call at all, not even the one that sets the current
        // position.
        EXPECT_EQ(display.calls.size(), callsBefore);
    });

    driver.ItemClick(1);

    EXPECT_TRUE(runningDuringFetch);
    EXPECT_FALSE(driver.IsRunning());
    EXPECT_EQ(pages.fetches().size(), 5);
    EXPECT_EQ(display.calls.count(u"SetCurrentPosition(1)"_s), 1);
    // The click on the second movie is dropped, not kept for later: it does not run after the
    // lookup ends.
    EXPECT_EQ(display.calls.count(u"SetCurrentPosition(2)"_s), 0);
}

// The entry disappears while a fetch is awaited, so the code after a fetch may not rely on an
// entry it looked up before. The lookup stops there, without asking for the poster, plot or
// reviews, and still gives the list back.
TEST_F(LookupDriverTest, LibraryClearedDuringALookupEndsItSafely) {
    ServeWholeMovie();
    pages.OnFetch([&] {
        // A fetch is already in the list when its hook runs, so a size of 2 means the title page,
        // after the search.
        if (pages.fetches().size() == 2) {
            library.Clear();  // while the title page is awaited
        }
    });
    driver.ItemClick(1);
    EXPECT_EQ(pages.fetches().size(), 2);
    EXPECT_EQ(display.calls.mid(display.calls.size() - 2),
              (QStringList{u"SetListEnabled(true)"_s, u"FocusList"_s}));
}

}  // namespace
}  // namespace flickshelf

namespace flickshelf {
namespace {

// The files beside a movie, as the test tells them.
class CannedLocalInformation final : public LocalInformationSource {
public:
    // The same answer is given for every movie until the test sets another, and the paths asked
    // about are kept in order. The list is mutable because this method is const.
    LocalInformation Find(const QString& moviePath) const override {
        asked.append(moviePath);
        return answer;
    }
    LocalInformation answer;
    mutable QStringList asked;
};

using LocalInformationLookupTest = LookupDriverTest;

TEST_F(LocalInformationLookupTest, RecordFromTheFileIsStoredAndShownWithoutARequest) {
    ASSERT_TRUE(QDir().mkpath(PosterFolder()));
    QFile(PosterFolder() + u"1.jpg"_s).open(QIODevice::WriteOnly);
    const QString source = posterTemp.path() + u"/Night Train-poster.png"_s;
    {
        // The inner block closes the file before the lookup starts, so that its bytes are written
        // out when the poster is copied.
        QFile poster(source);
        ASSERT_TRUE(poster.open(QIODevice::WriteOnly));
        poster.write("PNGDATA");
    }
    CannedLocalInformation local;
    // Reviews are not set, so they must end up empty in the store, and no request may be made to
    // fill them.
    local.answer.file.record = FoundRecord{
        .title = u"Night Train (1999)"_s,
        .rating = u"7.8"_s,
        .synopsis = u"A last shift."_s,
        .cast = u"Ann.......Cat\r\n"_s,
        .plot = u"One.\r\n\r\nTwo."_s,
    };
    local.answer.posterFile = source;
    LookupSources sources(library, pages, display, display, dialogs, local, tmdbClient, tmdbKey);
    driver.SetSources(sources.InOrder(true));

    driver.ItemClick(1);

    const QString copied = PosterFolder() + u"2.jpg"_s;  // the next free number
    EXPECT_TRUE(pages.fetches().isEmpty());
    EXPECT_EQ(local.asked, QStringList{kMoviePath});
    EXPECT_EQ(Stored(u"title"_s), u"Night Train (1999)"_s);
    EXPECT_EQ(Stored(u"rating"_s), u"7.8"_s);
    EXPECT_EQ(Stored(u"synopsis"_s), u"A last shift."_s);
    EXPECT_EQ(Stored(u"cast"_s), u"Ann.......Cat\r\n"_s);
    EXPECT_EQ(Stored(u"picture"_s), copied);
    EXPECT_EQ(Stored(u"plot"_s), u"One.\r\n\r\nTwo."_s);
    EXPECT_EQ(Stored(u"reviews"_s), QString());
    QFile poster(copied);
    ASSERT_TRUE(poster.open(QIODevice::ReadOnly));
    // The poster is copied byte for byte. Only its name changes, from a .png to the numbered .jpg
    // of the poster folder.
    EXPECT_EQ(poster.readAll(), "PNGDATA");
    EXPECT_EQ(library.At(0).itemText, u"Night Train (1999)"_s);
    EXPECT_EQ(library.At(0).subItems, QStringList{u"7.8"_s});
    EXPECT_EQ(library.At(0).cache->plot, u"One.\r\n\r\nTwo."_s);
    // A record from the file is written like one from the web, but without the Loading line and
    // its extra ClearPane, as nothing is awaited.
    EXPECT_EQ(WithoutPumps(display.calls), (QStringList{
                                               u"SetCurrentPosition(1)"_s,
                                               u"SelectItem(1)"_s,
                                               u"ClearPane"_s,
                                               u"SetListEnabled(false)"_s,
                                               u"ClearPane"_s,
                                               u"Title(Night Train (1999))"_s,
                                               u"Rating(7.8)"_s,
                                               u"Synopsis(A last shift.)"_s,
                                               u"Poster(0:"_s + copied + u')',
                                               u"Plot(One.\r\n\r\nTwo.)"_s,
                                               u"SetListEnabled(true)"_s,
                                               u"FocusList"_s,
                                           }));

    // A record without a plot gets the web's no-plot value, whatever the tab.
    library.Append(u"/movies/Bare.avi"_s, u"Bare.avi"_s);
    local.answer = {};
    // This record has a title alone, which is enough for it to be taken; its rating stays empty
    // while its plot gets a fixed text.
    local.answer.file.record = FoundRecord{.title = u"Bare"_s};
    display.tab = PaneTab::Cast;
    display.calls.clear();
    driver.ItemClick(2);
    EXPECT_TRUE(pages.fetches().isEmpty());
    EXPECT_EQ(store.ReadMovieValue(u"plot"_s, u"Bare.avi"_s), u"[No plot available]"_s);
    EXPECT_TRUE(store.ReadMovieValue(u"rating"_s, u"Bare.avi"_s).isEmpty());
    EXPECT_TRUE(display.calls.contains(u"NoPlot"_s));
}

TEST_F(LocalInformationLookupTest, TitleAddressFromTheFileSkipsTheSearchAndTheQuestion) {
    ServeWholeMovie();
    CannedLocalInformation local;
    local.answer.file.titlePageAddress = kTitlePage;
    LookupSources sources(library, pages, display, display, dialogs, local, tmdbClient, tmdbKey);
    driver.SetSources(sources.InOrder(true));

    driver.ItemClick(1);

    // Only the search is saved. From the title page on, the fetches are those of a web lookup, the
    // poster included.
    EXPECT_EQ(pages.fetches(), (QStringList{
                                   u"web "_s + kTitlePage,
                                   u"raw "_s + kPosterLink,
                                   u"web "_s + kTitlePage + u"plotsummary"_s,
                                   u"web "_s + kTitlePage + u"usercomments"_s,
                               }));
    EXPECT_EQ(Stored(u"title"_s), u"  Night Train (1999)\t "_s);
    EXPECT_FALSE(Stored(u"reviews"_s).isEmpty());
    // The slice starts after the four calls that open every lookup. Loading is still shown, as the
    // title page has to be awaited here.
    EXPECT_EQ(WithoutPumps(display.calls).mid(4, 3),
              (QStringList{u"ClearPane"_s, u"Loading"_s, u"ClearPane"_s}));

    // Nothing beside the movie: the search runs as before (unfound, during a batch, unasked).
    library.Append(u"/movies/Ronin.avi"_s, u"Ronin.avi"_s);
    local.answer = {};
    display.caption = u"Flickshelf - Grabbing movie information... (2/2) 100%"_s;
    driver.ItemClick(2);
    // The first lookup made four fetches, numbers 0 to 3, so the search for Ronin is number 4.
    // value() gives an empty text if that fetch is missing, so the check fails without reading
    // past the list.
    EXPECT_EQ(pages.fetches().value(4), u"web "_s + SearchFor(u"Ronin"_s));
}

// A source as the test tells it, recording what it was asked.
class CannedTitlePageSource final : public LookupSource {
public:
    // The list is shared by reference between several sources, so it shows the order across them.
    // It must live longer than they do.
    CannedTitlePageSource(QString name, QStringList& asked)
        : name_(std::move(name)), asked_(asked) {}
    SourceAnswer Find(MovieLookup& lookup) override {
        asked_.append(name_ + u':' + lookup.filePath);
        return answer;
    }
    SourceAnswer answer;

private:
    QString name_;
    QStringList& asked_;
};

using TitlePageSourcesTest = LookupDriverTest;

// The sources are asked in turn and the first finding wins; the web search comes last and runs
// only when no source before it found anything.
TEST_F(TitlePageSourcesTest, AreAskedInTurnUntilOneFindsTheTitlePage) {
    ServeWholeMovie();
    QStringList asked;
    CannedTitlePageSource empty(u"empty"_s, asked);
    CannedTitlePageSource knowing(u"knowing"_s, asked);
    CannedTitlePageSource never(u"never"_s, asked);
    knowing.answer.titlePageAddress = kTitlePage;
    // This address differs from the one expected, so asking this source or using its answer would
    // show both in the list and in the fetches.
    never.answer.titlePageAddress = u"http://www.other.test/title/tt9/"_s;
    driver.SetSources({&empty, &knowing, &never, &search});

    driver.ItemClick(1);

    // The one after the finding is missing from the list: it is not asked at all, rather than
    // asked and then ignored.
    EXPECT_EQ(asked, (QStringList{u"empty:"_s + kMoviePath, u"knowing:"_s + kMoviePath}));
    EXPECT_EQ(pages.fetches().value(0), u"web "_s + kTitlePage);  // no search
    EXPECT_EQ(Stored(u"title"_s), u"  Night Train (1999)\t "_s);

    // None of them finds anything: the search runs, once.
    library.Append(u"/movies/Ronin.avi"_s, u"Ronin.avi"_s);
    asked.clear();
    driver.SetSources({&empty, &search});
    display.caption = u"Flickshelf - Grabbing movie information... (2/2) 100%"_s;
    driver.ItemClick(2);
    EXPECT_EQ(asked, QStringList{u"empty:/movies/Ronin.avi"_s});
    // The first lookup fetched the title page, poster, plot and reviews. Everything after those
    // four is compared, so a second search would fail here as well.
    EXPECT_EQ(pages.fetches().mid(4), QStringList{u"web "_s + SearchFor(u"Ronin"_s)});
}

}  // namespace
}  // namespace flickshelf

namespace flickshelf {
namespace {

// Each field's bound, as the README's Bounds table gives it, for a record from the files beside
// a movie: a value at its limit is kept whole, one a character longer (a single unit: no line,
// paragraph or review to cut after) is cut to the limit.
struct BoundCase {
    const char* name;
    QString valueName;
    qsizetype limit;
    // A pointer to the member lets one test body set any of the six fields.
    std::optional<QString> FoundRecord::*member;
};

// The limits are written out as numbers instead of taken from FieldBounds.h, so a constant changed
// there shows as a failure here.
const BoundCase kBoundCases[] = {
    {"Title", u"title"_s, 2048, &FoundRecord::title},
    {"Rating", u"rating"_s, 2048, &FoundRecord::rating},
    {"Synopsis", u"synopsis"_s, 8192, &FoundRecord::synopsis},
    {"Cast", u"cast"_s, 16384, &FoundRecord::cast},
    {"Plot", u"plot"_s, 16384, &FoundRecord::plot},
    {"Reviews", u"reviews"_s, 24576, &FoundRecord::reviews},
};

// The fixture already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class FieldBoundTest : public LookupDriverTest, public ::testing::WithParamInterface<BoundCase> {
protected:
    // The value stored for the field when the files beside the movie give it `length` long.
    QString StoredAtLength(qsizetype length) {
        CannedLocalInformation local;
        // The title makes the record count as found. For the Title case the next line overwrites
        // it with the long value.
        FoundRecord record{.title = u"Night Train"_s};
        record.*GetParam().member = QString(length, u'x');
        local.answer.file.record = record;
        LookupSources sources(library, pages, display, display, dialogs, local, tmdbClient,
                              tmdbKey);
        // The sources belong to this call and are gone when it returns, so they must be set anew
        // before each click.
        driver.SetSources(sources.InOrder(true));
        // The test calls this twice with one movie. Unless the stored title and the cached values
        // are emptied, the second click would show the first record and not look the movie up
        // again.
        store.WriteMovieValue(u"title"_s, kMovieKey, QString());
        library.WritableCacheAt(0) = {};
        driver.ItemClick(1);
        EXPECT_TRUE(pages.fetches().isEmpty());
        return Stored(GetParam().valueName);
    }
};

TEST_P(FieldBoundTest, ValueAtItsLimitIsKeptAndOneCharacterMoreIsCut) {
    const qsizetype limit = GetParam().limit;
    EXPECT_EQ(StoredAtLength(limit), QString(limit, u'x'));
    // One x too many is dropped and the rest is kept. For the title, 2,049 characters become
    // 2,048.
    EXPECT_EQ(StoredAtLength(limit + 1), QString(limit, u'x'));
}

INSTANTIATE_TEST_SUITE_P(EveryField, FieldBoundTest, ::testing::ValuesIn(kBoundCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// A lookup whose movie is replaced in the list while its search runs: the same position now
// holds another file, and nothing of the lookup reaches that entry or the store.
TEST_F(LookupDriverTest, MovieReplacedAtItsPositionDuringTheSearchGetsNothing) {
    ServeWholeMovie();
    pages.OnFetch([this] {
        // The hook would run at each fetch, so this condition limits the replacement to the first
        // one.
        if (library.At(0).filePath == kMoviePath) {
            library.Clear();
            library.Append(u"/movies/Other.avi"_s, u"Other.avi"_s);
        }
    });

    driver.ItemClick(1);

    // Position 1 is still in the list, so checking the position is not enough: after a fetch the
    // lookup has to see that the entry is still its own movie. The title page is then not asked
    // for.
    EXPECT_EQ(pages.fetches().size(), 1);  // the search only
    EXPECT_EQ(Stored(u"title"_s), QString());
    EXPECT_EQ(library.At(0).itemText, u"Other.avi"_s);
    EXPECT_TRUE(library.At(0).subItems.isEmpty());
    EXPECT_TRUE(library.At(0).cache->title.isEmpty());
}

}  // namespace
}  // namespace flickshelf
