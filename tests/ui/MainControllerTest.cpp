// The whole window as start-up leaves it: the start-up sequence on an empty and on a filled store,
// the keyboard through real key events, paging, RANDOM, CLEAR and a restart, and PLAY.
#include "ui/MainController.h"

#include "InMemoryKeyValueStore.h"
#include "ScriptedDialogs.h"
#include "WindowHarness.h"
#include "model/ValueBounds.h"
#include "platform/TerminationSignals.h"
#include "store/JoinedList.h"
#include "ui/Twips.h"
#include "ui/VirtualKeyCode.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <csignal>

#include <functional>
#include <memory>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// Forwards to another store and notes every call in order, as "read <name>" or "write <name>".
class LoggingStore final : public KeyValueStore {
public:
    explicit LoggingStore(KeyValueStore& inner) : inner_(inner) {}

    QString RegistryReadString(const QString& keyPath, const QString& valueName) override {
        log.append(u"read "_s + valueName.toLower());
        return inner_.RegistryReadString(keyPath, valueName);
    }
    void RegistryWriteString(const QString& keyPath, const QString& valueName,
                             const QString& text) override {
        log.append(u"write "_s + valueName.toLower());
        inner_.RegistryWriteString(keyPath, valueName, text);
    }
    void BeginBatch() override { inner_.BeginBatch(); }
    void EndBatch() override { inner_.EndBatch(); }

    QStringList log;

private:
    KeyValueStore& inner_;
};

// Stands in for the desktop's web browser: records the addresses it is asked to open.
class OpenedAddresses : public QObject {
    Q_OBJECT

public:
    explicit OpenedAddresses(const QString& scheme) : scheme_(scheme) {
        QDesktopServices::setUrlHandler(scheme_, this, "Open");
    }
    ~OpenedAddresses() override { QDesktopServices::unsetUrlHandler(scheme_); }

    QList<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened.append(url); }

private:
    QString scheme_;
};

class MainControllerTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(dialogs.Done()); }

    // The window over the test's store, started; the harness keeps it.
    MainController* Start(const QUrl& homePage = {}, const QString& startupMessage = {}) {
        MainController::Options options = harness.DefaultOptions();
        options.homePage = homePage;
        options.random = random;
        options.startupMessage = startupMessage;
        return &harness.Start(options);
    }

    // A movie with a stored record, as a lookup leaves it.
    void StoreMovie(const QString& movieKey, const QString& title) {
        store.WriteMovieValue(u"title"_s, movieKey, title);
        store.WriteMovieValue(u"rating"_s, movieKey, u"7.5"_s);
        store.WriteMovieValue(u"synopsis"_s, movieKey, u"About "_s + title);
        store.WriteMovieValue(u"plot"_s, movieKey, u"The whole plot of "_s + title);
        store.WriteMovieValue(u"cast"_s, movieKey, u"Someone.......Somebody\r\n"_s);
        store.WriteMovieValue(u"reviews"_s, movieKey, u"<b>Fine<b>\r\nIt was fine.\r\n\r\n"_s);
    }

    QString MakeFile(const QString& relativePath) {
        const QString path = files.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    // Three stored movies; returns their paths.
    QStringList StoreLibraryOfThree() {
        QStringList paths;
        for (const QString& name : {u"Alpha"_s, u"Beta"_s, u"Gamma"_s}) {
            paths << MakeFile(u"stored/"_s + name + u".avi"_s);
            StoreMovie(name + u".avi"_s, name);
        }
        store.WriteSetting(u"movies"_s, JoinList(paths));
        return paths;
    }

    static void Key(QWidget& widget, Qt::Key key) { QTest::keyClick(&widget, key); }

    QTemporaryDir files;
    test::InMemoryKeyValueStore backend;
    LoggingStore logged{backend};
    test::WindowHarness harness{logged};
    SettingsStore& store = harness.Store();
    MovieLibrary& library = harness.Library();
    test::ScriptedDialogs& dialogs = harness.Dialogs();
    RandomSource random;  // the system's generator unless a test sets one
};

TEST_F(MainControllerTest, FirstStartOnAnEmptyStoreWritesDefaultsAndWelcomes) {
    auto controller = Start();
    MainWindow& window = controller->Window();

    EXPECT_EQ(store.ReadSetting(u"font"_s), u"Arial"_s);
    EXPECT_EQ(store.ReadSetting(u"fontsize"_s), u"8"_s);
    EXPECT_FALSE(store.ReadSetting(u"programfiles"_s).isEmpty());
    EXPECT_TRUE(window.Menu().settingsPicture->isChecked());
    EXPECT_EQ(store.ReadSetting(u"poster"_s), QString());  // an absent setting means on
    EXPECT_EQ(window.Pane().Text(),
              u"Welcome to Flickshelf\n\nTo get started: \nSelect your movies folder [or "
              u"subfolders] using the Add Movies button on the top-left."_s);
    EXPECT_EQ(window.State().currentPosition, 0);
    EXPECT_EQ(window.State().currentTab, PaneTab::Plot);
    // RANDOM is framed: Line1 runs along its top, 20 twips above it.
    const ScreenScale scale = ScreenScale::Of(window);
    EXPECT_EQ(window.Line(1).From().y(), scale.YToPixels(240 - 20));
    EXPECT_EQ(window.Line(2).From().x(), scale.XToPixels(1680));
    // Exactly one player entry carries the check mark.
    const MainMenu& menu = window.Menu();
    int checked = 0;
    for (const QAction* entry : {menu.settingsPlayerWmp, menu.settingsPlayerVlc,
                                 menu.settingsPlayerWinamp, menu.settingsPlayerMpv}) {
        checked += entry != nullptr && entry->isChecked() ? 1 : 0;
    }
    EXPECT_EQ(checked, 1);
}

TEST_F(MainControllerTest, StartRebuildsRescansStoredFoldersAndShowsTheFirstMovie) {
    const QStringList stored = StoreLibraryOfThree();
    MakeFile(u"stored/Alpha.avi"_s);  // already listed: not added twice
    MakeFile(u"first/New One.avi"_s);
    MakeFile(u"second/New Two.AVI"_s);
    store.WriteSetting(u"dirs2scan"_s,
                       files.filePath(u"first"_s) + u'|' + files.filePath(u"second"_s));

    auto controller = Start();

    EXPECT_EQ(library.ItemTexts(),
              (QStringList{u"Alpha"_s, u"Beta"_s, u"Gamma"_s, u"New One.avi"_s, u"New Two.AVI"_s}));
    EXPECT_EQ(controller->Window().State().currentPosition, 1);
    EXPECT_TRUE(controller->Window().Pane().Text().startsWith(u"Alpha\n"_s));
    // The first movie came from memory: the rebuild read the titles, and the first movie's read
    // of its texts its own once more.
    EXPECT_EQ(backend.ReadCount(u"title"_s), 4);
}

TEST_F(MainControllerTest, StartUpStepsRunInTheirOrder) {
    StoreLibraryOfThree();
    logged.log.clear();
    auto controller = Start();

    const QStringList& log = logged.log;
    const auto first = [&log](const QString& entry) {
        const qsizetype at = log.indexOf(entry);
        EXPECT_GE(at, 0) << entry.toStdString();
        return at;
    };
    // The program-files folder is detected and stored before the library is rebuilt ...
    EXPECT_LT(first(u"write programfiles"_s), first(u"read movies"_s));
    // ... and the player is set up only after the first movie was shown with its poster.
    EXPECT_LT(first(u"read movies"_s), first(u"read picture"_s));
    EXPECT_LT(first(u"read picture"_s), first(u"read player"_s));
    EXPECT_TRUE(controller->Window().Pane().Text().startsWith(u"Alpha\n"_s));
}

TEST_F(MainControllerTest, StartUpMessageShowsInFrontOfTheFinishedSettings) {
    store.WriteSetting(u"font"_s, u"Courier New"_s);
    store.WriteSetting(u"fontsize"_s, u"12"_s);
    StoreLibraryOfThree();
    QStringList behind;
    dialogs.onShow = [&](const test::ScriptedDialogs::Shown&) {
        // The dialogs know no window in this test: the one shown is the controller's.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<MainWindow*>(widget); window && window->isVisible()) {
                behind << MenuCaption(*window->Menu().settingsFontName)
                       << MenuCaption(*window->Menu().settingsFontSize);
            }
        }
    };
    dialogs.ExpectMessage();
    auto controller = Start({}, u"The store is read-only: nothing will be saved."_s);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().text, u"The store is read-only: nothing will be saved."_s);
    EXPECT_EQ(dialogs.shown().first().icon, Dialogs::Icon::Warning);
    EXPECT_EQ(behind, (QStringList{u"Font: 'Courier New'"_s, u"Font Size: 12"_s}));
    EXPECT_TRUE(controller->Window().Pane().Text().startsWith(u"Alpha\n"_s));
}

TEST_F(MainControllerTest, OnlyAStoredPosterSettingOfZeroUnchecksThePosterEntry) {
    for (const auto& [stored, checked] :
         {std::pair{u"0"_s, false}, std::pair{u"-1"_s, true}, std::pair{QString(), true},
          std::pair{u"00"_s, true}, std::pair{u"off"_s, true}}) {
        store.WriteSetting(u"poster"_s, stored);
        auto controller = Start();
        EXPECT_EQ(controller->Window().Menu().settingsPicture->isChecked(), checked)
            << stored.toStdString();
        EXPECT_EQ(controller->Window().Poster().IsDisplayOn(), checked) << stored.toStdString();
        EXPECT_EQ(store.ReadSetting(u"poster"_s), stored);  // start-up never writes it
    }
}

// A store that calls a hook at the first read of a movie's title: the rebuild has begun.
class RebuildWatchingStore final : public KeyValueStore {
public:
    explicit RebuildWatchingStore(std::function<void()> atRebuild)
        : atRebuild_(std::move(atRebuild)) {}

    QString RegistryReadString(const QString& keyPath, const QString& valueName) override {
        if (atRebuild_ && valueName == u"title"_s && keyPath != SettingsStore::RootKeyPath()) {
            std::exchange(atRebuild_, nullptr)();
        }
        return inner.RegistryReadString(keyPath, valueName);
    }
    void RegistryWriteString(const QString& keyPath, const QString& valueName,
                             const QString& text) override {
        inner.RegistryWriteString(keyPath, valueName, text);
    }

    test::InMemoryKeyValueStore inner;

private:
    std::function<void()> atRebuild_;
};

// A title stored by an earlier build, far past today's bound, reaches neither the list nor the
// pane whole, so drawing the first movie takes no longer than for any other title.
TEST_F(MainControllerTest, StoredTitlePastItsBoundIsListedAndShownCut) {
    const QString path = MakeFile(u"stored/Long.avi"_s);
    const QString title(2'000'000, u't');
    StoreMovie(u"Long.avi"_s, title);
    store.WriteSetting(u"movies"_s, path);

    auto controller = Start();
    MainWindow& window = controller->Window();

    EXPECT_EQ(window.List().ItemText(1), title.first(kTitleLengthLimit));
    EXPECT_TRUE(window.Pane().Text().startsWith(title.first(kTitleLengthLimit) + u'\n'))
        << window.Pane().Text().left(40).toStdString();
    // The synopsis and plot hold the title too: each is cut to its own bound.
    EXPECT_LT(window.Pane().Text().size(),
              kTitleLengthLimit + kSynopsisLengthLimit + kPlotLengthLimit + 100);
    EXPECT_EQ(store.ReadMovieValue(u"title"_s, u"Long.avi"_s), title);
}

// Fails every write of "poster" as a full disk would.
class FullDiskForPosterSetting final : public KeyValueStore {
public:
    explicit FullDiskForPosterSetting(KeyValueStore& inner) : inner_(inner) {}

    QString RegistryReadString(const QString& keyPath, const QString& valueName) override {
        return inner_.RegistryReadString(keyPath, valueName);
    }
    void RegistryWriteString(const QString& keyPath, const QString& valueName,
                             const QString& text) override {
        if (valueName == u"poster"_s) {
            ReportWriteFailure(u"/home/user/data"_s, WriteFailureCause::DiskFull);
            return;
        }
        inner_.RegistryWriteString(keyPath, valueName, text);
    }

private:
    KeyValueStore& inner_;
};

TEST(MainControllerSaveFailure, FullDiskIsToldAsSuch) {
    QTemporaryDir data;
    test::InMemoryKeyValueStore backend;
    FullDiskForPosterSetting full(backend);
    SettingsStore store(full);
    MovieLibrary library;
    test::ScriptedDialogs dialogs;
    MainController controller(store, library, dialogs,
                              {.userDataFolder = data.path(), .homePage = {}});
    controller.Load();

    dialogs.ExpectMessage();
    controller.Window().Menu().settingsPicture->trigger();

    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown()[0].text.contains(u"\"/home/user/data\": the disk is full."_s))
        << dialogs.shown()[0].text.toStdString();
}

TEST(MainControllerStart, WelcomeTextIsOnTheScreenBeforeTheRebuildRuns) {
    constexpr int kMovies = 5000;
    constexpr QRgb kWelcomeGreen = qRgb(0, 255, 0);  // "Flickshelf" in the welcome text
    test::WindowHarness* harness = nullptr;
    int greenAtRebuild = -1;
    RebuildWatchingStore backend([&] {
        const QImage shown = harness->Window()
                                 .screen()
                                 ->grabWindow(harness->Window().winId())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        greenAtRebuild = 0;
        for (int y = 0; y < shown.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
            greenAtRebuild +=
                static_cast<int>(std::count(line, line + shown.width(), kWelcomeGreen));
        }
    });
    test::WindowHarness window(backend);
    harness = &window;
    SettingsStore& store = window.Store();
    QStringList paths;
    for (int i = 0; i < kMovies; ++i) {
        paths.append(u"/movies/Movie %1.avi"_s.arg(i));
        store.WriteMovieValue(u"title"_s, u"Movie %1.avi"_s.arg(i), u"Movie %1"_s.arg(i));
    }
    store.WriteSetting(u"movies"_s, JoinList(paths));
    store.WriteSetting(u"programfiles"_s, u"/usr/"_s);

    window.Start();

    EXPECT_GT(greenAtRebuild, 0) << "the window was not drawn with the welcome text";
    EXPECT_EQ(window.Library().Count(), kMovies);
    EXPECT_TRUE(window.Window().Pane().Text().startsWith(u"Movie 0\n"_s));
}

TEST_F(MainControllerTest, KeysWalkTheButtonRingAndWrapTheList) {
    StoreLibraryOfThree();
    auto controller = Start();
    MainWindow& window = controller->Window();
    MovieListView& list = window.List();
    const ScreenScale scale = ScreenScale::Of(window);

    Key(list, Qt::Key_Up);  // from the first movie to the last
    EXPECT_EQ(window.State().currentPosition, 3);
    EXPECT_EQ(list.SelectedPosition(), 3);
    Key(list, Qt::Key_Down);  // and on to the first again
    EXPECT_EQ(window.State().currentPosition, 1);
    Key(list, Qt::Key_End);
    EXPECT_EQ(window.State().currentPosition, 3);
    Key(list, Qt::Key_Home);
    EXPECT_EQ(window.State().currentPosition, 1);

    Key(list, Qt::Key_Left);  // RANDOM -> CLEAR, at the far left
    EXPECT_EQ(window.State().selectedButton, 5);
    EXPECT_EQ(window.Line(2).From().x(), scale.XToPixels(120));
    Key(list, Qt::Key_Return);  // CLEAR is never run from the keyboard
    EXPECT_EQ(library.Count(), 3);
    Key(list, Qt::Key_Left);  // CLEAR -> PLAY
    EXPECT_EQ(window.State().selectedButton, 4);
    Key(list, Qt::Key_Right);  // PLAY -> CLEAR
    Key(list, Qt::Key_Right);  // CLEAR -> RANDOM
    Key(list, Qt::Key_Right);  // RANDOM -> PLOT
    Key(list, Qt::Key_Right);  // PLOT -> CAST
    EXPECT_EQ(window.State().selectedButton, 2);
    Key(list, Qt::Key_Return);
    EXPECT_EQ(window.State().currentTab, PaneTab::Cast);
    EXPECT_TRUE(window.Pane().Text().contains(u"Someone.......Somebody"_s));

    // Keys in the pane act on the list and the buttons; typed characters are dropped.
    Key(window.Pane(), Qt::Key_Down);
    EXPECT_EQ(window.State().currentPosition, 2);
    QTest::keyClicks(&window.Pane(), u"(%x"_s);
    EXPECT_EQ(window.State().currentPosition, 2);
    EXPECT_EQ(window.State().selectedButton, 2);
}

TEST_F(MainControllerTest, PageKeysMoveThePaneCaretToBothEnds) {
    const QStringList paths = StoreLibraryOfThree();
    QString longPlot;
    for (int i = 0; i < 200; ++i) {
        longPlot += u"Paragraph %1 of a long plot, long enough to be shown.\n\n"_s.arg(i);
    }
    store.WriteMovieValue(u"plot"_s, u"Alpha.avi"_s, longPlot);
    auto controller = Start();
    RichTextBox& pane = controller->Window().Pane();
    MovieListView& list = controller->Window().List();
    ASSERT_GT(pane.LineCount(), 100);

    pane.SetSelStart(0);
    Key(list, Qt::Key_PageDown);  // from the list: the pane pages, the focus stays
    const int afterOnePage = pane.SelStart();
    EXPECT_GT(afterOnePage, 0);
    EXPECT_LT(afterOnePage, pane.TextLength());
    for (int i = 0; i < 100 && pane.SelStart() < pane.TextLength(); ++i) {
        Key(list, Qt::Key_PageDown);
    }
    EXPECT_EQ(pane.SelStart(), pane.TextLength());
    for (int i = 0; i < 100 && pane.SelStart() > 0; ++i) {
        Key(list, Qt::Key_PageUp);
    }
    EXPECT_EQ(pane.SelStart(), 0);
}

TEST_F(MainControllerTest, RandomWithTwoMoviesAlternatesAndNeverLoops) {
    const QStringList paths{MakeFile(u"a/One.avi"_s), MakeFile(u"a/Two.avi"_s)};
    StoreMovie(u"One.avi"_s, u"One"_s);
    StoreMovie(u"Two.avi"_s, u"Two"_s);
    store.WriteSetting(u"movies"_s, JoinList(paths));
    auto controller = Start();

    QList<int> picks;
    for (int i = 0; i < 4; ++i) {
        controller->Commands().Random();
        picks << controller->Window().State().currentPosition;
    }
    EXPECT_EQ(picks, (QList<int>{2, 1, 2, 1}));
}

// Runs `during` from the event queue, at the next time pending events are let run.
void WhenEventsRun(QObject& context, std::function<void()> during) {
    QMetaObject::invokeMethod(&context, std::move(during), Qt::QueuedConnection);
}

TEST_F(MainControllerTest, MovieKeysChangeNothingWhileALookupRuns) {
    StoreLibraryOfThree();
    store.WriteMovieValue(u"reviews"_s, u"Beta.avi"_s, QString());
    auto controller = Start();
    MainWindow& window = controller->Window();
    MovieListView& list = window.List();
    window.TabSwitch(PaneTab::Reviews);

    // Beta has no reviews in memory, so its stored record is read, and the lookup lets pending
    // events run before it writes the reviews: the keys arrive in the middle of it. The pane gets
    // real key events; the list is disabled then, so Qt would drop its events before the program
    // saw them, and its keys go to where the program receives them, its KeyDown.
    struct Seen {
        QString key;
        int position;
        int selected;
    };
    QList<Seen> seen;
    WhenEventsRun(window, [&] {
        ASSERT_FALSE(list.isEnabled());
        for (QWidget* target :
             {static_cast<QWidget*>(&list), static_cast<QWidget*>(&window.Pane())}) {
            for (const auto& [key, name] :
                 {std::pair{Qt::Key_Up, "Up"}, std::pair{Qt::Key_Down, "Down"},
                  std::pair{Qt::Key_Home, "Home"}, std::pair{Qt::Key_End, "End"}}) {
                if (target == &list) {
                    int keyCode = VirtualKeyCodeOf(key);
                    emit list.KeyDown(keyCode, Qt::NoModifier);
                } else {
                    Key(*target, key);
                }
                seen.append({target->objectName() + u' ' + QString::fromLatin1(name),
                             window.State().currentPosition, list.SelectedPosition()});
            }
        }
    });
    Key(list, Qt::Key_Down);

    ASSERT_EQ(seen.size(), 8);
    for (const Seen& after : seen) {
        EXPECT_EQ(after.position, 2) << after.key.toStdString();
        EXPECT_EQ(after.selected, 2) << after.key.toStdString();
    }
    EXPECT_EQ(window.State().currentPosition, 2);
    EXPECT_TRUE(window.Pane().Text().startsWith(u"Beta\n"_s));
    Key(window.Pane(), Qt::Key_End);  // once the lookup is over, the pane's keys select again
    EXPECT_EQ(window.State().currentPosition, 3);
}

// The batch holds the pane's writes and the poster while it runs; at its end the window shows
// its last movie exactly as selecting that movie shows it.
TEST_F(MainControllerTest, ABatchEndsShowingItsLastMovieAsSelectingItShowsIt) {
    StoreLibraryOfThree();
    QImage image(40, 60, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString poster = files.filePath(u"gamma.png"_s);
    ASSERT_TRUE(image.save(poster));
    store.WriteMovieValue(u"picture"_s, u"Gamma.avi"_s, poster);
    auto controller = Start();
    MainWindow& window = controller->Window();
    dialogs.ExpectMessage();
    window.Menu().settingsUpdateImdb->trigger();

    // Read as they stand, through nothing that writes what is held.
    const QString paneAfterBatch = window.Pane().document()->toHtml();
    const QImage posterAfterBatch = window.List().BackgroundPicture().toImage();
    Key(window.List(), Qt::Key_Up);
    Key(window.List(), Qt::Key_Down);
    ASSERT_EQ(window.State().currentPosition, 3);
    EXPECT_TRUE(window.Pane().Text().startsWith(u"Gamma\n"_s));
    EXPECT_EQ(window.Pane().document()->toHtml(), paneAfterBatch);
    EXPECT_FALSE(posterAfterBatch.isNull());
    EXPECT_EQ(window.List().BackgroundPicture().toImage(), posterAfterBatch);
}

TEST_F(MainControllerTest, DuringABatchRandomAndTheKeysSelectBetweenLookups) {
    StoreLibraryOfThree();
    random = [] { return 0.0; };  // each draw takes the first movie not picked recently
    auto controller = Start();
    MainWindow& window = controller->Window();
    MovieListView& list = window.List();

    bool batchRunning = false;
    int afterRandom = 0;
    int afterEnd = 0;
    WhenEventsRun(window, [&] {
        batchRunning = controller->IsBusy() && window.Caption() != u"Flickshelf"_s;
        controller->Commands().Random();  // never the first movie: it counts as picked
        afterRandom = window.State().currentPosition;
        Key(list, Qt::Key_End);
        afterEnd = window.State().currentPosition;
    });
    dialogs.ExpectMessage();
    window.Menu().settingsUpdateImdb->trigger();

    EXPECT_TRUE(batchRunning);
    EXPECT_EQ(afterRandom, 2);
    EXPECT_EQ(afterEnd, 3);
    // The batch went on to its end undisturbed.
    EXPECT_EQ(dialogs.shown().last().text, u"IMDB information has been gathered for all movies!"_s);
    EXPECT_EQ(window.Caption(), u"Flickshelf"_s);
    EXPECT_EQ(window.State().currentPosition, 3);
    EXPECT_FALSE(controller->IsBusy());
    // The pick during the batch was remembered: the next draw passes over the second movie and,
    // the history having restarted with that pick, comes to the first.
    controller->Commands().Random();
    EXPECT_EQ(window.State().currentPosition, 1);
}

TEST_F(MainControllerTest, AboutInformsAndHelpOpensTheHomePageOnYes) {
    const QUrl home(u"http://flickshelf.example/home"_s);
    OpenedAddresses browser(u"http"_s);
    auto controller = Start(home);
    const MainMenu& menu = controller->Window().Menu();

    dialogs.ExpectMessage();
    menu.about->trigger();
    dialogs.AnswerYesNo(false);
    menu.helpHelp->trigger();
    EXPECT_TRUE(browser.opened.isEmpty());
    dialogs.AnswerYesNo(true);
    menu.helpHelp->trigger();
    EXPECT_EQ(browser.opened, QList<QUrl>{home});

    using Kind = test::ScriptedDialogs::Kind;
    const QList<test::ScriptedDialogs::Shown>& shown = dialogs.shown();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].kind, Kind::Message);  // an OK button alone
    EXPECT_EQ(shown[0].icon, Dialogs::Icon::Information);
    EXPECT_EQ(shown[0].text,
              u"This program is intended for users with a collection of movies stored in the "
              u"*.AVI digital format.\r\n\r\nIf you do not have these movies, then this program "
              u"is useless to you.\r\n\r\nIf you do have these kinds of files on your computer, "
              u"simply add the directory (folder) that they are located in using the 'Add "
              u"Movies...' button.  The rest is self-explanatory."_s);
    for (int help : {1, 2}) {
        EXPECT_EQ(shown[help].kind, Kind::YesNo);
        EXPECT_EQ(shown[help].icon, Dialogs::Icon::Information);
        EXPECT_EQ(shown[help].text,
                  u"This program is still in BETA.  If you would like to report a bug, or see if "
                  u"there is a new version available, press the 'Yes' button to go to the "
                  u"project's homepage.\r\n\r\nSelect 'No' to continue using the program."_s);
    }
}

TEST_F(MainControllerTest, ClearEmptiesTheLibraryAndARestartStaysEmpty) {
    StoreLibraryOfThree();
    store.WriteSetting(u"dirs2scan"_s, files.filePath(u"stored"_s));
    {
        auto controller = Start();
        ASSERT_EQ(library.Count(), 3);
        dialogs.AnswerYesNo(false);
        controller->Window().Labels().clear->Clicked();
        EXPECT_EQ(library.Count(), 3);

        dialogs.AnswerYesNo(true);
        emit controller->Window().Labels().clear->Clicked();
        EXPECT_EQ(dialogs.shown().last().text,
                  u"Are you sure you want to clear your entire movie database?"_s);
        EXPECT_EQ(library.Count(), 0);
        EXPECT_EQ(controller->Window().List().Count(), 0);
        EXPECT_EQ(controller->Window().Pane().Text(), QString());
        EXPECT_EQ(store.ReadSetting(u"dirs2scan"_s), QString());
        EXPECT_FALSE(store.ReadMovieValue(u"title"_s, u"Alpha.avi"_s).isEmpty());  // records stay
        controller->Window().close();
    }
    EXPECT_EQ(store.ReadSetting(u"movies"_s), QString());
    EXPECT_EQ(store.ReadSetting(u"titles"_s), QString());

    MainController& again = harness.Restart();
    EXPECT_EQ(harness.Library().Count(), 0);
    EXPECT_TRUE(again.Window().Pane().Text().startsWith(u"Welcome to Flickshelf"_s));
}

TEST_F(MainControllerTest, TerminationSignalSavesTheLibraryOnceAndEndsWithItsStatus) {
    const QStringList paths = StoreLibraryOfThree();
    auto controller = Start();
    // What a start-up rescan leaves in "movies" when it adds nothing: only the save restores it.
    store.WriteSetting(u"movies"_s, QString());
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::Received, controller,
                     [&](int signalNumber) {
                         controller->EndWith(TerminationSignals::ExitStatusFor(signalNumber));
                     });
    logged.log.clear();
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    EXPECT_EQ(QApplication::exec(), 128 + SIGTERM);
    EXPECT_EQ(store.ReadSetting(u"movies"_s), JoinList(paths));
    EXPECT_EQ(store.ReadSetting(u"titles"_s), u"Alpha|Beta|Gamma"_s);
    // Closing the window, or a quit from elsewhere, writes nothing more.
    controller->Window().close();
    controller->EndWith(0);
    EXPECT_EQ(logged.log.count(u"write movies"_s), 1);
    EXPECT_EQ(logged.log.count(u"write titles"_s), 1);
}

TEST_F(MainControllerTest, EnterOnPlayStartsThePlayerWithThePathAsOneArgument) {
    const QString record = files.filePath(u"arguments.txt"_s);
    const QString player = files.filePath(u"player.sh"_s);
    QFile script(player);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(
        "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\n"
        "mv \"$0.tmp\" \"" +
        QFile::encodeName(record) + "\"\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    store.WriteSetting(u"player"_s, u"VLC"_s);
    store.WriteSetting(u"VLC_path"_s, player);
    const QString movie = MakeFile(u"odd $(touch x) 'name'/-rf Movie.avi"_s);
    StoreMovie(u"-rf Movie.avi"_s, u"Odd"_s);
    store.WriteSetting(u"movies"_s, movie);
    auto controller = Start();
    EXPECT_TRUE(controller->Window().Menu().settingsPlayerVlc->isChecked());

    MovieListView& list = controller->Window().List();
    Key(list, Qt::Key_Left);  // RANDOM -> CLEAR
    Key(list, Qt::Key_Left);  // CLEAR -> PLAY
    ASSERT_EQ(controller->Window().State().selectedButton, 4);
    Key(list, Qt::Key_Return);

    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(record) && waited.elapsed() < 30000) {
        QTest::qWait(20);
    }
    QFile recorded(record);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(recorded.readAll()), movie + u"\n--fullscreen\n"_s);
    EXPECT_FALSE(QFile::exists(u"x"_s));
}

}  // namespace
}  // namespace flickshelf

#include "MainControllerTest.moc"
