// A click on a movie without a record in the real window: the real fetcher goes through the
// fixture server as its HTTP proxy, and the window shows, stores and draws what it found.
#include "ui/MainController.h"

#include "../lookup/LookupPages.h"
#include "FixtureHttpServer.h"
#include "InMemoryKeyValueStore.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "WindowHarness.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;
using namespace test::lookup_pages;

QByteArray RedPng() {
    return test::PngOfColour(Qt::red, 60, 90);
}

// The window's options with the fixture server as the proxy, and a bound on each fetch.
MainController::Options ThroughServer(const test::WindowHarness& harness,
                                      const test::FixtureHttpServer& server) {
    MainController::Options options = harness.DefaultOptions();
    options.fetcher = test::WindowHarness::FetcherThrough(server.ProxyUrl());
    options.fetcher.timeLimit = std::chrono::seconds(10);
    return options;
}

// The character format of the first character of the pane that starts `text`.
QTextCharFormat FormatAt(const RichTextBox& pane, const QString& text) {
    const qsizetype at = pane.Text().indexOf(text);
    EXPECT_GE(at, 0) << text.toStdString();
    QTextCursor cursor(pane.document());
    cursor.setPosition(static_cast<int>(at) + 1);
    return cursor.charFormat();
}

TEST(WindowLookupTest, ClickLooksTheMovieUpThenShowsItFromMemoryOnAnotherTab) {
    test::FixtureHttpServer server;
    server.Respond(SearchPath(u"Night+Train"_s),
                   test::FixtureHttpServer::Page(SearchResultBody().toLatin1()));
    server.Respond(u"/title/tt0000001/"_s,
                   test::FixtureHttpServer::Page(TitlePageBody().toLatin1()));
    server.Respond(u"/title/tt0000001/plotsummary"_s,
                   test::FixtureHttpServer::Page(PlotPageBody().toLatin1()));
    server.Respond(u"/title/tt0000001/usercomments"_s,
                   test::FixtureHttpServer::Page(CommentsPageBody().toLatin1()));
    server.Respond(u"/tt1.jpg"_s, test::FixtureHttpServer::Page(RedPng(), "image/png"));

    test::WindowHarness harness;
    SettingsStore& store = harness.Store();
    MovieLibrary& library = harness.Library();
    test::ScriptedDialogs& dialogs = harness.Dialogs();
    store.WriteSetting(u"movies"_s, u"/films/Night Train.avi"_s);
    MainController& controller = harness.Start(ThroughServer(harness, server));
    // the first movie is looked up during start-up
    MainWindow& window = controller.Window();

    EXPECT_EQ(server.RequestCount(), 5);
    const QString key = u"Night Train.avi"_s;
    EXPECT_EQ(store.ReadMovieValue(u"title"_s, key), u"  Night Train (1999)\t "_s);
    EXPECT_EQ(store.ReadMovieValue(u"rating"_s, key), u"7.8"_s);
    EXPECT_EQ(store.ReadMovieValue(u"synopsis"_s, key), u"A night watchman's last shift. "_s);
    EXPECT_EQ(store.ReadMovieValue(u"cast"_s, key), u"Ann Example...................Herself\r\n"_s);
    const QString poster = store.ReadMovieValue(u"picture"_s, key);
    EXPECT_EQ(QFileInfo(poster).fileName(), u"1.jpg"_s);
    EXPECT_TRUE(QFile::exists(poster));
    EXPECT_EQ(library.At(0).itemText, u"Night Train (1999)\t"_s);  // only blanks are trimmed
    EXPECT_EQ(window.List().RatingText(1), u"7.8"_s);
    EXPECT_TRUE(window.List().isEnabled());
    // Refused while the lookup ran, the library commands are back afterwards.
    EXPECT_TRUE(window.AddMoviesButton().isEnabled());
    EXPECT_TRUE(window.Menu().settingsUpdateImdb->isEnabled());

    // The poster lies behind the list, and pure red at (20, 20) makes the list text cyan.
    EXPECT_FALSE(window.List().BackgroundPicture().isNull());
    EXPECT_EQ(window.List().ForeColor(), 0xFFFF00);

    // The pane, as the lookup wrote it on the PLOT tab.
    const RichTextBox& pane = window.Pane();
    const QTextCharFormat title = FormatAt(pane, u"Night Train"_s);
    EXPECT_TRUE(title.font().bold());
    EXPECT_TRUE(title.font().italic());
    EXPECT_EQ(title.font().pointSize(), 8 + 7);
    EXPECT_EQ(FormatAt(pane, u"IMDB Rating: "_s).font().pointSize(), 8 + 2);
    EXPECT_TRUE(FormatAt(pane, u"Synopsis: "_s).font().bold());
    EXPECT_FALSE(FormatAt(pane, u"A night watchman"_s).font().bold());
    EXPECT_TRUE(pane.Text().contains(u"Plot: "_s));

    // Another tab is served from memory: nothing fetched, the cast in a fixed-pitch font.
    emit window.Labels().cast->Clicked();
    EXPECT_EQ(server.RequestCount(), 5);
    EXPECT_EQ(window.State().currentTab, PaneTab::Cast);
    EXPECT_EQ(FormatAt(pane, u"Ann Example"_s).fontFamilies().toStringList().value(0),
              u"Courier New"_s);
    EXPECT_TRUE(dialogs.Done());
}

// The poster folder cannot be written (a plain file stands in its place): the first failed write
// of the run is told once, naming the folder; the batch grab stops at the movie it failed on and
// does not claim that all was gathered; a later failure stays silent; and no picture is stored.
TEST(WindowLookupTest, FailedWriteIsToldOnceAndStopsTheBatchGrab) {
    test::FixtureHttpServer server;
    for (const QString& title : {u"Beta"_s, u"Gamma"_s, u"Delta"_s}) {
        server.Respond(SearchPath(title),
                       test::FixtureHttpServer::Page(SearchResultBody().toLatin1()));
    }
    server.Respond(u"/title/tt0000001/"_s,
                   test::FixtureHttpServer::Page(TitlePageBody().toLatin1()));
    server.Respond(u"/tt1.jpg"_s, test::FixtureHttpServer::Page(RedPng(), "image/png"));

    test::WindowHarness harness;
    const QString data = harness.DataFolder();
    QFile blocker(data + u"/Thumbs"_s);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsStore& store = harness.Store();
    test::ScriptedDialogs& dialogs = harness.Dialogs();
    store.WriteMovieValue(u"title"_s, u"Alpha.avi"_s, u"Alpha"_s);
    store.WriteSetting(u"movies"_s,
                       u"/films/Alpha.avi|/films/Beta.avi|/films/Gamma.avi|/films/Delta.avi"_s);
    MainController& controller = harness.Start(ThroughServer(harness, server));
    // Alpha is shown from its stored record: nothing written
    ASSERT_TRUE(dialogs.shown().isEmpty());

    dialogs.ExpectMessage();
    controller.Window().Menu().settingsUpdateImdb->trigger();

    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown()[0].text.contains(u"could not be saved"_s));
    EXPECT_TRUE(dialogs.shown()[0].text.contains(data + u"/Thumbs"_s));
    QStringList searched;
    for (const test::ReceivedRequest& request : server.Requests()) {
        if (request.target.startsWith(u"/search"_s)) {
            searched << request.target;
        }
    }
    EXPECT_EQ(searched, QStringList{SearchPath(u"Beta"_s)});  // stopped after Beta
    EXPECT_EQ(store.ReadMovieValue(u"picture"_s, u"Beta.avi"_s), QString());
    EXPECT_EQ(controller.Window().windowTitle(), u"Flickshelf"_s);
    EXPECT_FALSE(controller.IsBusy());

    // Another failure in the same run is silent (an unexpected dialog would fail the test).
    controller.Window().List().Select(4);
    emit controller.Window().List().ItemClick(4);
    EXPECT_EQ(store.ReadMovieValue(u"title"_s, u"Delta.avi"_s), u"  Night Train (1999)\t "_s);
    EXPECT_EQ(store.ReadMovieValue(u"picture"_s, u"Delta.avi"_s), QString());
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.Done());
}

}  // namespace
}  // namespace flickshelf
