// The real window with a TMDB key: the API is the HTTPS fixture (trusted through the test's own
// authority), the web is the HTTP fixture as the page fetcher's proxy, and the key lives in the
// harness's in-memory secret store.
#include "ui/MainController.h"

#include "../lookup/LookupPages.h"
#include "FixtureHttpServer.h"
#include "FixtureHttpsServer.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "WindowHarness.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;
using test::FixtureHttpsServer;

// Compared as an exact string wherever it turns up: in the secret store after a typed entry, and
// as the api_key value of a request.
const QString kKey = u"0123456789abcdef0123456789abcdef"_s;
// Starts with a slash, so it can be appended straight to "/t/p/w500" both when the poster is
// served and when the requested paths are compared.
const QString kPosterPath = u"/umSVjVdbVwtx5ryCA2QXL44Durm.jpg"_s;
// MessagesShown compares the whole text, so any change of wording in the program makes its count 0
// here.
const QString kRejectedMessage =
    u"TMDB did not accept the API key. Movies are looked up without TMDB until the key is "
    u"changed."_s;

// A fixture that can't be opened is recorded as a failure but doesn't stop the test: the result is
// then empty bytes, and later failures in the same test may just follow from that.
QByteArray Fixture(const QString& name) {
    QFile file(QStringLiteral(FLICKSHELF_FIXTURES_DIR "/tmdb/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// GoogleTest builds a new object for each test, so servers, store, secrets and dialog script start
// afresh. A test first sets the key, the replies, the settings and the dialog answers, and calls
// harness.Start last: the first movie is looked up inside that call, so whatever it needs must be
// in place before it.
class WindowTmdbTest : public ::testing::Test {
protected:
    // GoogleTest runs this even after a failed ASSERT has cut the test body short, so such a test
    // may report a second failure here.
    void TearDown() override { EXPECT_TRUE(dialogs.Done()); }

    // Returned by value, so a test can change its own copy before starting, as the environment key
    // test does.
    MainController::Options Options() const {
        MainController::Options options = harness.DefaultOptions();
        options.fetcher = test::WindowHarness::FetcherThrough(web.ProxyUrl());
        options.fetcher.timeLimit = std::chrono::seconds(10);
        options.tmdb.apiBase = api.BaseUrl();
        // The fixture's certificate comes from the test's own authority, so without this setting
        // the TLS handshake would fail and no API reply would arrive.
        options.tmdb.tls = test::TrustingTestAuthorityOnly();
        options.tmdb.timeLimit = std::chrono::seconds(10);
        return options;
    }

    // Covers the requests that follow once movie 949 is known. The search or find reply that leads
    // to that id is left to each test, since that is where they differ.
    void ServeHeat() {
        api.Respond(u"/3/movie/949"_s, FixtureHttpsServer::Json(Fixture(u"details.json"_s)));
        // The image base points back at the fixture, so the poster is fetched locally too: base
        // "/t/p/", then the size "w500", then the poster path.
        api.Respond(u"/3/configuration"_s,
                    FixtureHttpsServer::Json(R"({"images":{"secure_base_url":")" +
                                             api.BaseUrl().toString().toUtf8() + R"(/t/p/"}})"));
        api.Respond(u"/t/p/w500"_s + kPosterPath, FixtureHttpsServer::Body(Png(), "image/png"));
    }

    // Gives the same picture at each call, so a test can compare the stored poster file with what
    // was served.
    QByteArray Png() const { return test::PngOfColour(Qt::red, 50, 75); }

    // Two paths become "/films/Alpha.avi|/films/Beta.avi"; an empty list writes an empty text.
    void ListMovies(const QStringList& paths) { store.WriteSetting(u"movies"_s, paths.join(u'|')); }

    // The parent folders are made first because QFile creates a file but not its folder. The file
    // is closed, and so flushed, when the function returns, before the window scans for it.
    QString MakeFile(const QString& relativePath, const QByteArray& content = {}) {
        const QString path = files.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // Counts over the whole run of the window, not since the last call, so a count that stays at 1
    // after a second lookup shows that the message was not repeated. An input question with the
    // same text doesn't count.
    int MessagesShown(const QString& text) const {
        int count = 0;
        for (const test::ScriptedDialogs::Shown& shown : dialogs.shown()) {
            count += shown.kind == test::ScriptedDialogs::Kind::Message && shown.text == text;
        }
        return count;
    }

    // Members are destroyed in reverse order, so the harness goes before the servers and the
    // temporary folder that its window uses.
    QTemporaryDir files;
    FixtureHttpsServer api;
    test::FixtureHttpServer web;
    test::WindowHarness harness;
    // These two references are taken from the harness while the object is being built, so they
    // must stay declared after it.
    SettingsStore& store = harness.Store();
    test::ScriptedDialogs& dialogs = harness.Dialogs();
};

TEST_F(WindowTmdbTest, ClickShowsAndStoresTheRecordFromTmdbWithoutAWebRequest) {
    harness.Secrets().kept = kKey;
    api.Respond(u"/3/search/movie"_s, FixtureHttpsServer::Json(Fixture(u"search.json"_s)));
    ServeHeat();
    // The title and year are taken from the file name: "Heat" and "1995" are sent, while the
    // resolution, source and group parts are dropped.
    ListMovies({u"/films/Heat.1995.1080p.BluRay.x264-GROUP.mkv"_s});
    store.WriteSetting(u"filetypes"_s, u"mkv"_s);

    MainController& controller = harness.Start(Options());  // the first movie is looked up

    // The list is compared whole and in order, so an extra, missing or repeated request fails as
    // well.
    EXPECT_EQ(api.RequestedPaths(),
              (QStringList{u"/3/search/movie"_s, u"/3/movie/949"_s, u"/3/configuration"_s,
                           u"/t/p/w500"_s + kPosterPath}));
    EXPECT_EQ(api.Requests()[0].QueryValue(u"query"_s), u"Heat"_s);
    EXPECT_EQ(api.Requests()[0].QueryValue(u"year"_s), u"1995"_s);
    EXPECT_EQ(web.RequestCount(), 0);
    // Records are kept under the file name with its extension, without the folder.
    const QString key = u"Heat.1995.1080p.BluRay.x264-GROUP.mkv"_s;
    EXPECT_EQ(store.ReadMovieValue(u"title"_s, key), u"Heat (1995)"_s);
    EXPECT_FALSE(store.ReadMovieValue(u"rating"_s, key).isEmpty());
    EXPECT_FALSE(store.ReadMovieValue(u"cast"_s, key).isEmpty());
    // The stored picture value is the path of a local file, which must hold the very bytes that
    // the fixture served.
    const QString picture = store.ReadMovieValue(u"picture"_s, key);
    QFile poster(picture);
    ASSERT_TRUE(poster.open(QIODevice::ReadOnly)) << picture.toStdString();
    EXPECT_EQ(poster.readAll(), Png());
    EXPECT_EQ(harness.Library().At(0).itemText, u"Heat (1995)"_s);
    EXPECT_TRUE(controller.Window().Pane().Text().startsWith(u"Heat (1995)\n"_s));

    // With a key, About names TMDB.
    dialogs.ExpectMessage();
    // The dialog comes up inside this call, so its expected message has to be scripted beforehand.
    controller.Commands().About();
    EXPECT_TRUE(dialogs.shown().last().text.endsWith(
        u"\r\n\r\nThis product uses the TMDB API but is not endorsed or certified by TMDB."_s));
}

TEST_F(WindowTmdbTest, TitlePageOfAnInformationFileIsFoundByItsImdbIdThenOnTheWebWhenUnknown) {
    harness.Secrets().kept = kKey;
    api.Respond(u"/3/find/tt0113277"_s, FixtureHttpsServer::Json(Fixture(u"find.json"_s)));
    // Both result lists empty is how the API answers for an id it doesn't know; it is a successful
    // reply, not an error.
    api.Respond(u"/3/find/tt0133093"_s,
                FixtureHttpsServer::Json(R"({"movie_results":[],"tv_results":[]})"));
    ServeHeat();
    MakeFile(u"films/Heat.mkv"_s);
    // Shares its base name with the movie file, which is how the two are matched; the id to look
    // up is the "tt0113277" in its link.
    MakeFile(u"films/Heat.nfo"_s, "Information: https://imdb.com/title/tt0113277/\n");
    MakeFile(u"films/Matrix.mkv"_s);
    MakeFile(u"films/Matrix.nfo"_s, "Information: https://imdb.com/title/tt0133093/\n");
    store.WriteSetting(u"filetypes"_s, u"mkv"_s);
    // These movies come from a folder scan instead of ListMovies, because the information files
    // must really lie beside them.
    store.WriteSetting(u"dirs2scan"_s, QDir::toNativeSeparators(files.filePath(u"films"_s)));

    MainController& controller = harness.Start(Options());
    // With value(0) an empty list yields a default item and a plain failed comparison, where [0]
    // would index past the end.
    EXPECT_EQ(api.RequestedPaths().value(0), u"/3/find/tt0113277"_s);
    EXPECT_EQ(api.Requests().value(0).QueryValue(u"external_source"_s), u"imdb_id"_s);
    EXPECT_EQ(store.ReadMovieValue(u"title"_s, u"Heat.mkv"_s), u"Heat (1995)"_s);
    EXPECT_EQ(web.RequestCount(), 0);

    // TMDB knows no such id: the title page the file names is fetched as without a key.
    controller.Keyboard().GoToMovie(2);
    EXPECT_EQ(api.RequestedPaths().last(), u"/3/find/tt0133093"_s);
    // Guards the index below; further web requests are allowed, but the first must be for the
    // title page.
    ASSERT_GE(web.RequestCount(), 1);
    EXPECT_EQ(web.Requests()[0].target, u"/title/tt0133093/"_s);
}

TEST_F(WindowTmdbTest, NoMatchGoesToTheWebSearchAndTheTypedTitleIsTriedOnTmdbFirst) {
    harness.Secrets().kept = kKey;
    // Two replies for one path are given out in the order they were added: the file name's search
    // finds nothing, the typed title's search finds the movie.
    api.Respond(u"/3/search/movie"_s, FixtureHttpsServer::Json(R"({"page":1,"results":[]})"));
    api.Respond(u"/3/search/movie"_s, FixtureHttpsServer::Json(Fixture(u"search.json"_s)));
    ServeHeat();
    ListMovies({u"/films/Unknown Title.avi"_s});
    dialogs.AnswerInput(u"Heat (1995)"_s);  // the web search finds nothing and asks

    harness.Start(Options());

    ASSERT_EQ(web.RequestCount(), 1);
    EXPECT_EQ(web.Requests()[0].target, test::lookup_pages::SearchPath(u"Unknown+Title"_s));
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith(
        u"We can't find information for the title 'Unknown Title.'"_s));
    EXPECT_EQ(api.Requests()[0].QueryValue(u"query"_s), u"Unknown Title"_s);
    // The typed "Heat (1995)" is split like a file name, into the title "Heat" and the year 1995.
    EXPECT_EQ(api.Requests()[1].QueryValue(u"query"_s), u"Heat"_s);
    EXPECT_EQ(api.Requests()[1].QueryValue(u"year"_s), u"1995"_s);
    // The record belongs to the file, so it is stored under the file's name and not under the
    // typed title.
    EXPECT_EQ(store.ReadMovieValue(u"title"_s, u"Unknown Title.avi"_s), u"Heat (1995)"_s);
    EXPECT_EQ(web.RequestCount(), 1);  // the typed title found on TMDB: no second search
}

TEST_F(WindowTmdbTest, RejectedKeyIsToldOnceAndTheRunGoesOnWithTheWeb) {
    harness.Secrets().kept = kKey;
    api.Respond(u"/3/search/movie"_s,
                FixtureHttpsServer::Json(R"({"status_code":7,"success":false})", 401));
    ListMovies({u"/films/Alpha.avi"_s, u"/films/Beta.avi"_s});
    // The script follows the order of events: the API refuses the key first, then the web search
    // finds nothing and asks for a title.
    dialogs.ExpectMessage();  // the rejected key
    dialogs.AnswerInput({});  // Alpha's title question
    MainController& controller = harness.Start(Options());
    EXPECT_EQ(api.RequestCount(), 1);
    EXPECT_EQ(MessagesShown(kRejectedMessage), 1);
    EXPECT_EQ(dialogs.shown()[0].icon != Dialogs::Icon::Question, true);
    ASSERT_EQ(web.RequestCount(), 1);

    // Moving to Beta starts its lookup at once, so the answer must be waiting before the move.
    dialogs.AnswerInput({});  // Beta's title question
    controller.Keyboard().GoToMovie(2);
    EXPECT_EQ(api.RequestCount(), 1);  // TMDB is not asked again
    EXPECT_EQ(MessagesShown(kRejectedMessage), 1);
    ASSERT_EQ(web.RequestCount(), 2);
    EXPECT_EQ(web.Requests()[1].target, test::lookup_pages::SearchPath(u"Beta"_s));
}

TEST_F(WindowTmdbTest, BatchGrabGoesThroughTmdbAndPassesOverWhatNobodyKnowsWithoutAsking) {
    harness.Secrets().kept = kKey;
    // A stored title counts as looked up: Alpha causes no request at the start, and the batch
    // passes over it too, so the first query below is for the second movie.
    store.WriteMovieValue(u"title"_s, u"Alpha.avi"_s, u"Alpha (2001)"_s);
    api.Respond(u"/3/search/movie"_s, FixtureHttpsServer::Json(R"({"page":1,"results":[]})"));
    api.Respond(u"/3/search/movie"_s, FixtureHttpsServer::Json(Fixture(u"search.json"_s)));
    ServeHeat();
    ListMovies({u"/films/Alpha.avi"_s, u"/films/Nobody Knows.avi"_s, u"/films/Heat (1995).avi"_s});
    MainController& controller = harness.Start(Options());  // Alpha is shown from the store
    EXPECT_EQ(api.RequestCount(), 0);

    dialogs.ExpectMessage();  // all gathered; no title question during the batch
    // The batch has run to its end when trigger returns, so the checks can follow directly.
    controller.Window().Menu().settingsUpdateImdb->trigger();

    EXPECT_EQ(dialogs.shown().last().text, u"IMDB information has been gathered for all movies!"_s);
    EXPECT_EQ(api.Requests()[0].QueryValue(u"query"_s), u"Nobody Knows"_s);
    EXPECT_EQ(api.Requests()[1].QueryValue(u"query"_s), u"Heat"_s);
    ASSERT_EQ(web.RequestCount(), 1);  // Nobody Knows went on to the web search
    EXPECT_EQ(web.Requests()[0].target, test::lookup_pages::SearchPath(u"Nobody+Knows"_s));
    // Qt treats a null and an empty string as equal, so this holds for a title that was not stored
    // as well as for an empty one.
    EXPECT_EQ(store.ReadMovieValue(u"title"_s, u"Nobody Knows.avi"_s), QString());
    EXPECT_EQ(store.ReadMovieValue(u"title"_s, u"Heat (1995).avi"_s), u"Heat (1995)"_s);
    EXPECT_EQ(controller.Window().windowTitle(), u"Flickshelf"_s);
    EXPECT_FALSE(controller.IsBusy());
}

TEST_F(WindowTmdbTest, WithoutAKeyNothingGoesToTmdbAndTheWebRequestsAreThePageFetchersOwn) {
    ListMovies({u"/films/Night Train.avi"_s});
    dialogs.AnswerInput({});
    MainController& controller = harness.Start(Options());
    EXPECT_EQ(api.RequestCount(), 0);
    ASSERT_EQ(web.RequestCount(), 1);
    EXPECT_EQ(MenuCaption(*controller.Window().Menu().settingsTmdbKey),
              u"TMDB API Key... (not set)"_s);

    // The same search asked of a page fetcher alone goes out byte for byte the same.
    PageFetcher reference({}, Options().fetcher);
    // Built from the same fetcher options as the window's, so a difference could only come from
    // what the window adds to the request.
    reference.webgetsource(test::lookup_pages::SearchFor(u"Night+Train"_s));
    ASSERT_EQ(web.RequestCount(), 2);
    EXPECT_EQ(web.Requests()[0].raw, web.Requests()[1].raw);

    dialogs.ExpectMessage();
    controller.Commands().About();
    EXPECT_FALSE(dialogs.shown().last().text.contains(u"TMDB"_s));
}

TEST_F(WindowTmdbTest, KeyEntryKeepsTheKeyUnshownAndAnEmptyAnswerRemovesIt) {
    ListMovies({});
    MainController& controller = harness.Start(Options());
    QAction* entry = controller.Window().Menu().settingsTmdbKey;
    const QList<QAction*> entries = controller.Window().Menu().settings->actions();
    EXPECT_EQ(entries.indexOf(entry),
              entries.indexOf(controller.Window().Menu().settingsLocalInfo) + 1);

    // The blanks around the key must be trimmed before it is kept, as a pasted key often brings
    // some along.
    dialogs.AnswerInput(u"  "_s + kKey + u" "_s);
    entry->trigger();
    // Refers into the list of shown dialogs, which grows with the next one, so it is read before
    // the entry is triggered again.
    const test::ScriptedDialogs::Shown& asked = dialogs.shown().last();
    EXPECT_EQ(asked.text,
              u"Enter your TMDB API key or API Read Access Token (themoviedb.org, "
              u"Settings, API). Leave it empty to look movies up as before:"_s);
    EXPECT_EQ(asked.defaultText, QString());
    EXPECT_EQ(harness.Secrets().kept, kKey);
    EXPECT_EQ(MenuCaption(*entry), u"TMDB API Key... (set)"_s);

    dialogs.AnswerInput(u"other-token"_s);
    entry->trigger();
    EXPECT_EQ(dialogs.shown().last().defaultText, QString());  // never the key in force

    dialogs.AnswerInput({});
    entry->trigger();
    // Removal leaves no kept value at all, which is different from keeping an empty string.
    EXPECT_EQ(harness.Secrets().kept, std::nullopt);
    EXPECT_EQ(MenuCaption(*entry), u"TMDB API Key... (not set)"_s);
}

TEST_F(WindowTmdbTest, WithoutAKeychainTheEntrySaysSoOnceAndTheKeyLastsTheRun) {
    // Makes the secret store behave as if there were no keychain, so the key can't be kept beyond
    // the run.
    harness.Secrets().answers = false;
    ListMovies({});
    MainController& controller = harness.Start(Options());
    QAction* entry = controller.Window().Menu().settingsTmdbKey;

    dialogs.AnswerInput(kKey);
    dialogs.ExpectMessage();  // no keychain
    entry->trigger();
    EXPECT_EQ(MenuCaption(*entry), u"TMDB API Key... (set)"_s);
    dialogs.AnswerInput(kKey);
    entry->trigger();  // told once only
    // Three dialogs are the first input, the notice and the second input; a repeated notice would
    // make four.
    EXPECT_EQ(dialogs.shown().size(), 3);
}

TEST_F(WindowTmdbTest, EnvironmentKeyWinsOverTheKeptOne) {
    // Differs from the environment's key, so the request itself shows which of the two was used.
    harness.Secrets().kept = u"kept-token"_s;
    api.Respond(u"/3/search/movie"_s, FixtureHttpsServer::Json(R"({"page":1,"results":[]})"));
    ListMovies({u"/films/Alpha.avi"_s});
    // The empty search result leads on to the web search and its title question, which needs an
    // answer though this test is about the key.
    dialogs.AnswerInput({});
    MainController::Options options = Options();
    // Stands in for the process environment, so a variable set on the machine can't change the
    // result; other names get an empty answer.
    options.tmdb.environment = [](const QString& name) {
        return name == u"FLICKSHELF_TMDB_KEY"_s ? kKey : QString();
    };
    harness.Start(options);
    ASSERT_EQ(api.RequestCount(), 1);
    // This key travels as a query parameter, so the Authorization header must stay empty.
    EXPECT_EQ(api.Requests()[0].QueryValue(u"api_key"_s), kKey);
    EXPECT_TRUE(api.Requests()[0].Header("Authorization").isEmpty());
}

}  // namespace
}  // namespace flickshelf
