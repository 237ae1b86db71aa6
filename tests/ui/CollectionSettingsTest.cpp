// The settings for collections kept with other tools, through the real window: the movie file
// types entry and the scan that follows it.
#include "ui/MainController.h"

#include "InMemoryKeyValueStore.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "WindowHarness.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

class CollectionSettingsTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(dialogs.Done()); }

    // The window started over the test's store; the harness keeps it.
    MainController* Start() {
        MainController::Options options = harness.DefaultOptions();
        options.clock = [this] { return now; };
        return &harness.Start(options);
    }

    QString MakeFile(const QString& relativePath, const QByteArray& content = {}) {
        const QString path = QDir::toNativeSeparators(files.filePath(relativePath));
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QString Caption(const QAction* action) const { return MenuCaption(*action); }

    QTemporaryDir files;
    test::WindowHarness harness;
    SettingsStore& store = harness.Store();
    MovieLibrary& library = harness.Library();
    test::ScriptedDialogs& dialogs = harness.Dialogs();
    qint64 now = 0;  // ms, for finding by typing
};

TEST_F(CollectionSettingsTest, FileTypesEntryStoresTheAnswerAndScansAgain) {
    // Stored records keep the start from looking anything up.
    for (const QString& key : {u"Alpha.avi"_s, u"Beta.mkv"_s, u"Gamma.MP4"_s}) {
        store.WriteMovieValue(u"title"_s, key, key.section(u'.', 0, 0));
        store.WriteMovieValue(u"plot"_s, key, u"A plot."_s);
        MakeFile(u"films/"_s + key);
    }
    MakeFile(u"films/notes.txt"_s);
    store.WriteSetting(u"dirs2scan"_s, QDir::toNativeSeparators(files.filePath(u"films"_s)));
    auto controller = Start();
    QAction* entry = controller->Window().Menu().settingsFileTypes;
    EXPECT_EQ(Caption(entry), u"Movie File Types... (avi)"_s);
    EXPECT_EQ(library.ItemTexts(), QStringList{u"Alpha.avi"_s});

    struct Step {
        const char* name;
        QString answer;
        QString stored;  // afterwards
        int movies;
    };
    const Step steps[] = {
        {"cancel", QString(), QString(), 1},
        {"blank", u"   "_s, QString(), 1},
        {"a pattern", u"mkv *.mp4"_s, QString(), 1},
        {"a path", u"mkv ../mp4"_s, QString(), 1},
        {"valid, trimmed, kept as typed", u"  avi  .MKV mp4 "_s, u"avi  .MKV mp4"_s, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        dialogs.AnswerInput(step.answer);
        entry->trigger();
        const auto& asked = dialogs.shown().last();
        EXPECT_EQ(asked.text, u"Enter the file types of your movies, separated by blanks:"_s);
        EXPECT_EQ(asked.defaultText, u"avi"_s);
        EXPECT_EQ(store.ReadSetting(u"filetypes"_s), step.stored);
        EXPECT_EQ(library.Count(), step.movies);
    }
    EXPECT_EQ(Caption(entry), u"Movie File Types... (avi  .MKV mp4)"_s);

    // A restart takes the stored list: caption, scan and the next question's default.
    controller = &harness.Restart();
    entry = controller->Window().Menu().settingsFileTypes;
    EXPECT_EQ(Caption(entry), u"Movie File Types... (avi  .MKV mp4)"_s);
    EXPECT_EQ(library.Count(), 3);
    dialogs.AnswerInput(QString());
    entry->trigger();
    EXPECT_EQ(dialogs.shown().last().defaultText, u"avi  .MKV mp4"_s);
}

TEST_F(CollectionSettingsTest, TypingInTheListFindsAMovieAndShowsItAfterAPause) {
    QStringList paths;
    for (const QString& title : {u"Alien"_s, u"Beta"_s, u"Bravo"_s, u"Gamma"_s}) {
        const QString key = title + u".avi"_s;
        paths << MakeFile(u"films/"_s + key);
        store.WriteMovieValue(u"title"_s, key, title);
        store.WriteMovieValue(u"plot"_s, key, u"The plot of "_s + title + u'.');
    }
    store.WriteSetting(u"movies"_s, paths.join(u'|'));
    auto controller = Start();
    MainWindow& window = controller->Window();
    MovieListView& list = window.List();
    FindByTyping& typing = controller->TypeAhead();
    ASSERT_EQ(window.State().currentPosition, 1);

    // Typed quickly: the selection follows at once, the lookup waits for the pause.
    QTest::keyClicks(&list, u"b"_s);
    now += 200;
    QTest::keyClicks(&list, u"R"_s);
    EXPECT_EQ(list.SelectedPosition(), 3);
    EXPECT_EQ(window.State().currentPosition, 1);  // nothing shown yet
    EXPECT_TRUE(window.Pane().Text().startsWith(u"Alien"_s));
    EXPECT_EQ(typing.PendingPosition(), 3);
    EXPECT_TRUE(typing.PauseTimer().isActive());
    EXPECT_EQ(typing.PauseTimer().interval(), 500);
    typing.ShowPendingMovie();  // what the timer runs after the pause
    EXPECT_EQ(window.State().currentPosition, 3);
    EXPECT_TRUE(window.Pane().Text().startsWith(u"Bravo"_s));

    // After a pause, one letter again and again steps through the movies starting with it.
    now += 2000;
    QTest::keyClicks(&list, u"b"_s);
    EXPECT_EQ(list.SelectedPosition(), 2);  // wrapped around from Bravo to Beta
    now += 100;
    QTest::keyClicks(&list, u"b"_s);
    EXPECT_EQ(list.SelectedPosition(), 3);

    // No match: the selection stays, and the movie found before is still the one to show.
    now += 100;
    QTest::keyClicks(&list, u"z"_s);
    EXPECT_EQ(list.SelectedPosition(), 3);
    EXPECT_EQ(typing.PendingPosition(), 3);

    // Another key before the pause shows the movie found, then acts from it.
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(window.State().currentPosition, 4);
    EXPECT_EQ(typing.PendingPosition(), 0);

    // While a lookup has the list disabled, typing does nothing.
    now += 2000;
    list.setEnabled(false);
    QTest::keyClicks(&list, u"a"_s);
    list.setEnabled(true);
    EXPECT_EQ(list.SelectedPosition(), 4);
    EXPECT_EQ(typing.PendingPosition(), 0);
    EXPECT_FALSE(typing.PauseTimer().isActive());

    // In the pane typed characters are discarded as before: by the window's key handling, so not
    // even a pane that could be written would take them.
    const QString paneText = window.Pane().Text();
    window.Pane().setReadOnly(false);
    QTest::keyClicks(&window.Pane(), u"a Z"_s);
    window.Pane().setReadOnly(true);
    EXPECT_EQ(window.Pane().Text(), paneText);
    EXPECT_EQ(list.SelectedPosition(), 4);
}

TEST_F(CollectionSettingsTest, ModifierDeadKeysAndInputMethodTextAreTypingOnly) {
    QStringList paths;
    for (const QString& title :
         {u"Alpha"_s, u"Reel 01"_s, u"Reel Z"_s, u"\u00c9clair"_s, u"Zeta"_s}) {
        const QString key = QString::number(paths.size()) + u".avi"_s;
        paths << MakeFile(u"films/"_s + key);
        store.WriteMovieValue(u"title"_s, key, title);
        store.WriteMovieValue(u"plot"_s, key, u"The plot of "_s + title + u'.');
    }
    store.WriteSetting(u"movies"_s, paths.join(u'|'));
    auto controller = Start();
    MainWindow& window = controller->Window();
    MovieListView& list = window.List();
    FindByTyping& typing = controller->TypeAhead();
    ASSERT_EQ(window.State().currentPosition, 1);

    // "Reel Z" with Shift held for the capital, a dead key and CapsLock on the way: the partial
    // match "Reel 01" is never shown.
    QTest::keyClicks(&list, u"reel "_s);
    EXPECT_EQ(list.SelectedPosition(), 2);
    for (const Qt::Key key : {Qt::Key_Dead_Acute, Qt::Key_CapsLock, Qt::Key_AltGr, Qt::Key_Control,
                              Qt::Key_Meta, Qt::Key_Alt}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);  // no text
        QCoreApplication::sendEvent(&list, &press);
    }
    QTest::keyClick(&list, 'Z', Qt::ShiftModifier);  // sends the Shift press before it
    EXPECT_EQ(list.SelectedPosition(), 3);
    EXPECT_EQ(window.State().currentPosition, 1);
    EXPECT_EQ(typing.PendingPosition(), 3);
    typing.ShowPendingMovie();
    EXPECT_EQ(window.State().currentPosition, 3);

    // The list's own search never moves the selection past the pane.
    list.keyboardSearch(u"zeta"_s);
    EXPECT_EQ(list.SelectedPosition(), 3);

    // Text an input method commits types as keys do.
    now += 2000;
    list.setFocus();
    EXPECT_TRUE(list.testAttribute(Qt::WA_InputMethodEnabled));
    QInputMethodEvent composed;
    composed.setCommitString(u"\u00e9"_s);
    QCoreApplication::sendEvent(&list, &composed);
    EXPECT_EQ(list.SelectedPosition(), 4);
    EXPECT_EQ(typing.PendingPosition(), 4);
    typing.ShowPendingMovie();
    EXPECT_EQ(window.State().currentPosition, 4);
}

QByteArray BluePng() {
    return test::PngOfColour(Qt::blue, 40, 60);
}

TEST_F(CollectionSettingsTest, LocalInformationEntrySwitchesTheFilesBesideAMovie) {
    MakeFile(u"films/Heat.mkv"_s);
    MakeFile(u"films/Heat.nfo"_s,
             "<movie><title>Heat</title><year>1995</year><rating>8.26</rating>"
             "<plot>A heist.</plot></movie>");
    MakeFile(u"films/Heat-poster.png"_s, BluePng());
    MakeFile(u"films/Ronin.mkv"_s);
    MakeFile(u"films/Ronin.nfo"_s, "<movie><title>Ronin</title></movie>");
    store.WriteSetting(u"filetypes"_s, u"mkv"_s);
    store.WriteSetting(u"dirs2scan"_s, QDir::toNativeSeparators(files.filePath(u"films"_s)));

    auto controller = Start();  // shows the first movie, from its information file
    MainWindow& window = controller->Window();
    QAction* entry = window.Menu().settingsLocalInfo;
    EXPECT_EQ(Caption(entry), u"Use Local Information Files"_s);
    EXPECT_TRUE(entry->isChecked());
    EXPECT_EQ(store.ReadMovieValue(u"title"_s, u"Heat.mkv"_s), u"Heat (1995)"_s);
    EXPECT_EQ(store.ReadMovieValue(u"rating"_s, u"Heat.mkv"_s), u"8.3"_s);
    EXPECT_TRUE(window.Pane().Text().startsWith(u"Heat (1995)\nIMDB Rating: 8.3"_s));
    EXPECT_EQ(library.At(0).itemText, u"Heat (1995)"_s);
    const QString picture = store.ReadMovieValue(u"picture"_s, u"Heat.mkv"_s);
    EXPECT_EQ(QFileInfo(picture).fileName(), u"1.jpg"_s);
    EXPECT_FALSE(window.List().BackgroundPicture().isNull());  // the copied poster is shown

    // Off: the next movie goes to the web (which brings nothing here) and asks for a title.
    entry->trigger();
    EXPECT_FALSE(entry->isChecked());
    EXPECT_EQ(store.ReadSetting(u"localinfo"_s), u"0"_s);
    dialogs.AnswerInput(QString());
    window.List().Select(2);
    emit window.List().ItemClick(2);
    EXPECT_TRUE(store.ReadMovieValue(u"title"_s, u"Ronin.mkv"_s).isEmpty());
    EXPECT_TRUE(dialogs.shown().last().text.startsWith(
        u"We can't find information for the title 'Ronin.'"_s));

    // A restart keeps it off; switched on again it is stored as "-1".
    controller = &harness.Restart();
    entry = controller->Window().Menu().settingsLocalInfo;
    EXPECT_FALSE(entry->isChecked());
    entry->trigger();
    EXPECT_EQ(store.ReadSetting(u"localinfo"_s), u"-1"_s);
    emit controller->Window().List().ItemClick(2);
    EXPECT_EQ(store.ReadMovieValue(u"title"_s, u"Ronin.mkv"_s), u"Ronin"_s);
}

// The folder-wide information file belongs to a folder's only movie, counted by the movie file
// types: with "mkv", the two ".avi" files beside the movie are no movies, so "movie.nfo" is its.
TEST_F(CollectionSettingsTest, FileTypesTellTheInformationFilesWhichFilesAreMovies) {
    MakeFile(u"films/Heat.mkv"_s);
    MakeFile(u"films/trailer.avi"_s);
    MakeFile(u"films/extras.avi"_s);
    MakeFile(u"films/movie.nfo"_s, "<movie><title>Heat</title><year>1995</year></movie>");
    store.WriteSetting(u"filetypes"_s, u"mkv"_s);
    store.WriteSetting(u"dirs2scan"_s, QDir::toNativeSeparators(files.filePath(u"films"_s)));

    Start();  // shows the only movie, from the folder's information file

    EXPECT_EQ(library.ItemTexts(), QStringList{u"Heat (1995)"_s});
    EXPECT_EQ(store.ReadMovieValue(u"title"_s, u"Heat.mkv"_s), u"Heat (1995)"_s);
}

// A poster beside a movie that cannot be copied into the poster folder (a plain file stands in
// its place) is told as a downloaded one is: once in the run, naming the folder. The record from
// the information file is kept, without a picture.
TEST_F(CollectionSettingsTest, LocalPosterThatCannotBeCopiedIsToldOnce) {
    QFile blocker(QDir(harness.DataFolder()).filePath(u"Thumbs"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (const QString& name : {u"Heat"_s, u"Ronin"_s}) {
        MakeFile(u"films/"_s + name + u".avi"_s);
        MakeFile(u"films/"_s + name + u".nfo"_s,
                 "<movie><title>" + name.toLatin1() + "</title></movie>");
        MakeFile(u"films/"_s + name + u"-poster.png"_s, BluePng());
    }
    store.WriteSetting(u"dirs2scan"_s, QDir::toNativeSeparators(files.filePath(u"films"_s)));

    dialogs.ExpectMessage();
    auto controller = Start();  // shows the first movie, from its information file

    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown()[0].text.contains(u"could not be saved"_s));
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QDir(harness.DataFolder()).filePath(u"Thumbs"_s)));
    EXPECT_EQ(store.ReadMovieValue(u"title"_s, u"Heat.avi"_s), u"Heat"_s);
    EXPECT_EQ(store.ReadMovieValue(u"picture"_s, u"Heat.avi"_s), QString());

    // The next one fails the same way, silently (an unexpected dialog would fail the test).
    MainWindow& window = controller->Window();
    window.List().Select(2);
    emit window.List().ItemClick(2);
    EXPECT_EQ(store.ReadMovieValue(u"title"_s, u"Ronin.avi"_s), u"Ronin"_s);
    EXPECT_EQ(store.ReadMovieValue(u"picture"_s, u"Ronin.avi"_s), QString());
    EXPECT_EQ(dialogs.shown().size(), 1);
}

#ifndef Q_OS_WIN
TEST_F(CollectionSettingsTest, PlayerMenuOffersMpvAfterTheOtherThree) {
    // The player writes the arguments it was started with to a file.
    const QString record = files.filePath(u"arguments.txt"_s);
    const QString mpv = MakeFile(u"bin/mpv"_s,
                                 "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; "
                                 "done > \"$0.tmp\"\nmv \"$0.tmp\" \"" +
                                     QFile::encodeName(record) + "\"\n");
    QFile(mpv).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    store.WriteSetting(u"player"_s, u"VLC"_s);
    store.WriteSetting(u"mpv_path"_s, mpv);
    const QString movie = MakeFile(u"films/Heat.avi"_s);
    store.WriteMovieValue(u"title"_s, u"Heat.avi"_s, u"Heat"_s);
    store.WriteSetting(u"movies"_s, movie);
    auto controller = Start();
    const MainMenu& menu = controller->Window().Menu();

    QStringList captions;
    for (const QAction* action : menu.settingsPlayer->actions()) {
        captions.append(Caption(action));
    }
    EXPECT_EQ(captions,
              (QStringList{u"WMP: []"_s, u"VLC: []"_s, u"Winamp: []"_s, u"mpv: ["_s + mpv + u']'}));
    EXPECT_TRUE(menu.settingsPlayerVlc->isChecked());
    EXPECT_FALSE(menu.settingsPlayerMpv->isChecked());

    // Its stored path names a file: chosen without a dialog.
    menu.settingsPlayerMpv->trigger();
    EXPECT_EQ(store.ReadSetting(u"player"_s), u"mpv"_s);
    EXPECT_TRUE(menu.settingsPlayerMpv->isChecked());
    EXPECT_FALSE(menu.settingsPlayerVlc->isChecked());

    // PLAY starts it full-screen on the selected movie.
    QTest::keyClick(&controller->Window().List(), Qt::Key_Left);  // RANDOM -> CLEAR
    QTest::keyClick(&controller->Window().List(), Qt::Key_Left);  // CLEAR -> PLAY
    QTest::keyClick(&controller->Window().List(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&record] { return QFile::exists(record); }, 30000));
    QFile recorded(record);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(recorded.readAll()), movie + u"\n--fullscreen\n"_s);
}
#endif

}  // namespace
}  // namespace flickshelf
