// A click on a movie without a record in the real window: the real fetcher goes through the
// fixture server as its HTTP proxy, and the window shows, stores and draws what it found.
#include "ui/MainController.h"
#include "ui/SaveFailures.h"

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

// Four movies, Alpha stored already; the three others found on the fixture web.
class BatchFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const QString& title : {u"Beta"_s, u"Gamma"_s, u"Delta"_s}) {
            server.Respond(SearchPath(title),
                           test::FixtureHttpServer::Page(SearchResultBody().toLatin1()));
        }
        server.Respond(u"/title/tt0000001/"_s,
                       test::FixtureHttpServer::Page(TitlePageBody().toLatin1()));
        server.Respond(u"/tt1.jpg"_s, test::FixtureHttpServer::Page(RedPng(), "image/png"));
        SettingsStore& store = harness.Store();
        store.WriteMovieValue(u"title"_s, u"Alpha.avi"_s, u"Alpha"_s);
        store.WriteSetting(u"movies"_s,
                           u"/films/Alpha.avi|/films/Beta.avi|/films/Gamma.avi|/films/Delta.avi"_s);
    }

    MainController& Start() {
        MainController& controller = harness.Start(ThroughServer(harness, server));
        // Alpha is shown from its stored record: nothing written
        EXPECT_TRUE(harness.Dialogs().shown().isEmpty());
        return controller;
    }

    QStringList Searched() const {
        QStringList searched;
        for (const test::ReceivedRequest& request : server.Requests()) {
            if (request.target.startsWith(u"/search"_s)) {
                searched << request.target;
            }
        }
        return searched;
    }

    test::FixtureHttpServer server;
    test::InMemoryKeyValueStore backend;
    test::WindowHarness harness{backend};
};

// The poster folder cannot be written (a plain file stands in its place): the posters are
// skipped, told once, and the batch goes on to the end, keeping every record without a picture.
TEST_F(BatchFailureTest, APosterThatCannotBeWrittenIsSkipped) {
    const QString thumbs = harness.DataFolder() + u"/Thumbs"_s;
    QFile blocker(thumbs);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    MainController& controller = Start();
    test::ScriptedDialogs& dialogs = harness.Dialogs();

    dialogs.ExpectMessage();
    dialogs.ExpectMessage();
    controller.Window().Menu().settingsUpdateImdb->trigger();

    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[0].text, PosterSaveFailureMessage(thumbs));
    EXPECT_EQ(dialogs.shown()[1].text, u"IMDB information has been gathered for all movies!"_s);
    EXPECT_EQ(Searched(),
              QStringList({SearchPath(u"Beta"_s), SearchPath(u"Gamma"_s), SearchPath(u"Delta"_s)}));
    for (const QString& key : {u"Beta.avi"_s, u"Gamma.avi"_s, u"Delta.avi"_s}) {
        EXPECT_EQ(harness.Store().ReadMovieValue(u"title"_s, key), u"  Night Train (1999)\t "_s);
        EXPECT_EQ(harness.Store().ReadMovieValue(u"picture"_s, key), QString());
    }
    EXPECT_EQ(controller.Window().windowTitle(), u"Flickshelf"_s);
    EXPECT_FALSE(controller.IsBusy());
    EXPECT_TRUE(dialogs.Done());
}

// The store cannot be written: the failure is told once, and every batch stops after the movie
// whose record could not be kept, says so, and claims nothing was gathered.
TEST_F(BatchFailureTest, ARecordThatCannotBeStoredStopsEveryBatch) {
    MainController& controller = Start();
    test::ScriptedDialogs& dialogs = harness.Dialogs();
    backend.FailWritesIn(u"/full/disk"_s);

    dialogs.ExpectMessage();
    dialogs.ExpectMessage();
    controller.Window().Menu().settingsUpdateImdb->trigger();

    const auto stopped = [](int movie) {
        return u"Grabbing movie information stopped at movie %1 of 4: its information could not "
               u"be saved in the folder \"/full/disk\". The movies after it were not looked up."_s
                   .arg(movie);
    };
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[0].text, SaveFailureMessage(u"/full/disk"_s));
    EXPECT_TRUE(dialogs.shown()[0].text.contains(u"shown but not kept"_s));
    EXPECT_EQ(dialogs.shown()[1].text, stopped(2));
    EXPECT_EQ(Searched(), QStringList{SearchPath(u"Beta"_s)});
    EXPECT_EQ(controller.Window().windowTitle(), u"Flickshelf"_s);
    EXPECT_FALSE(controller.IsBusy());

    // A later batch in the same run says so too, once: Beta is shown from memory, Gamma stops it.
    dialogs.ExpectMessage();
    controller.Window().Menu().settingsUpdateImdb->trigger();
    ASSERT_EQ(dialogs.shown().size(), 3);
    EXPECT_EQ(dialogs.shown()[2].text, stopped(3));
    EXPECT_EQ(Searched(), QStringList({SearchPath(u"Beta"_s), SearchPath(u"Gamma"_s)}));
    EXPECT_TRUE(dialogs.Done());
}

}  // namespace
}  // namespace flickshelf
