// Starting the player on the selected movie: argument lists, failures, and a real process.
#include "PlayerFixture.h"

#include "platform/qt/QtProcessLauncher.h"
#include "player/PlayerCommand.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace flickshelf::test {
namespace {

using PlayerLaunchTest = PlayerFixture;

// A stand-in player that writes the arguments it received, NUL after each, beside itself.
const QByteArray kRecordingPlayer =
    "#!/bin/sh\n"
    "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$0.args.part\"\n"
    "mv \"$0.args.part\" \"$0.args\"\n";

// Each argument is a list entry of its own, so a path with blanks needs no quotes: "/m/a b.avi"
// with " --fullscreen" gives two entries.
TEST(PlayerArgumentsTest, MoviePathThenSwitchWithoutItsBlank) {
    EXPECT_EQ(PlayerArguments(u"/m/a b.avi"_s, u" --fullscreen"_s),
              (QStringList{u"/m/a b.avi"_s, u"--fullscreen"_s}));
    EXPECT_EQ(PlayerArguments(u"/m/a.avi"_s, u" /fullscreen"_s),
              (QStringList{u"/m/a.avi"_s, u"/fullscreen"_s}));
    // An empty switch adds nothing, not even an empty argument, which a player could take for a
    // file name.
    EXPECT_EQ(PlayerArguments(u"/m/a.avi"_s, QString()), (QStringList{u"/m/a.avi"_s}));
    // A relative name that starts with "-" is handed over as an absolute path.
    const QStringList relative = PlayerArguments(u"-x.avi"_s, QString());
    ASSERT_EQ(relative.size(), 1);
    // A player would read a leading "-" as an option; an absolute path can't begin with one. The
    // folder depends on where the test runs, so only the end of the path is compared.
    EXPECT_TRUE(QDir::isAbsolutePath(relative[0]));
    EXPECT_TRUE(relative[0].endsWith(u"-x.avi"_s));
}

TEST(PlayerArgumentsTest, PartsInOrderAndDiscsAsEachPlayerOpensThem) {
    const PlayerMedia parts{PlayerMedia::Kind::Files, {u"/m/Jaws-cd1.avi"_s, u"/m/Jaws-cd2.avi"_s}};
    const PlayerMedia dvd{PlayerMedia::Kind::Dvd, {u"/m/Jaws (1975)"_s}};
    const PlayerMedia bluray{PlayerMedia::Kind::Bluray, {u"/m/Ronin"_s}};
    const struct {
        const char* name;
        PlayerMedia media;
        Player player;
        QStringList arguments;
    } cases[] = {
        {"parts, VLC",
         parts,
         Player::VLC,
         {u"/m/Jaws-cd1.avi"_s, u"/m/Jaws-cd2.avi"_s, u"--fullscreen"_s}},
        {"parts, mpv",
         parts,
         Player::Mpv,
         {u"/m/Jaws-cd1.avi"_s, u"/m/Jaws-cd2.avi"_s, u"--fullscreen"_s}},
        {"DVD, VLC", dvd, Player::VLC, {u"/m/Jaws (1975)"_s, u"--fullscreen"_s}},
        {"DVD, mpv",
         dvd,
         Player::Mpv,
         {u"dvd://"_s, u"--dvd-device=/m/Jaws (1975)"_s, u"--fullscreen"_s}},
        {"Blu-ray, VLC", bluray, Player::VLC, {u"/m/Ronin"_s, u"--fullscreen"_s}},
        {"Blu-ray, mpv",
         bluray,
         Player::Mpv,
         {u"bd://"_s, u"--bluray-device=/m/Ronin"_s, u"--fullscreen"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlayerArguments(c.media, c.player, u" --fullscreen"_s), c.arguments);
    }
    // A relative disc folder reaches mpv as an absolute one.
    const QStringList relative =
        PlayerArguments({PlayerMedia::Kind::Dvd, {u"-disc"_s}}, Player::Mpv, QString());
    // With no switch only the address and the device option are left.
    ASSERT_EQ(relative.size(), 2);
    EXPECT_TRUE(relative[1].startsWith(u"--dvd-device=/"_s));
}

TEST_F(PlayerLaunchTest, PlayHandsTheChosenPlayerTheMoviesMedia) {
    // The only player in the folder and no "player" setting stored, so SetUpPlayer has to find it
    // by itself.
    MakeFile(Root() + u"/usr/bin/mpv"_s);
    PlayerControl& control = Linux();
    // The players' locations are relative to this folder, so it is looked up before the player is.
    control.FindProgramFilesFolder();
    control.SetUpPlayer();
    // The callback alone says what kind of media a path is, so no disc folder has to exist for
    // this test.
    control.SetMediaOf([](const QString& path) {
        return PlayerMedia{PlayerMedia::Kind::Bluray, {path}};
    });
    EXPECT_EQ(control.PlaySelectedMovie(0, {u"/m/Ronin"_s}), PlayerControl::LaunchOutcome::Started);
    ASSERT_EQ(recorder.starts.size(), 1);
    EXPECT_EQ(recorder.starts[0].arguments,
              (QStringList{u"bd://"_s, u"--bluray-device=/m/Ronin"_s, u"--fullscreen"_s}));
}

TEST_F(PlayerLaunchTest, StartsTheConfiguredPlayerOnTheSelectedMovie) {
    struct Case {
        const char* name;
        QString player;
        QString location;
        QStringList switchArguments;
    };
    const QList<Case> cases = {
        {"wmp", u"WMP"_s, u"Windows Media Player/wmplayer.exe"_s, {u"/fullscreen"_s}},
        {"vlc", u"VLC"_s, u"VideoLan/VLC/vlc.exe"_s, {u"--fullscreen"_s}},
        {"winamp", u"Winamp"_s, u"Winamp/winamp.exe"_s, {}},
    };
    const QString programFiles = Root() + u"/Program Files (x86)/"_s;
    const QStringList movies = {u"/movies/first.avi"_s, u"/movies/with blanks/second.avi"_s};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The files of earlier cases stay, so in the last turn all three players exist and the
        // "player" setting has to pick the right one.
        const QString executable = MakeFile(programFiles + c.location);
        settings.WriteSetting(u"player"_s, c.player);
        // The launcher is shared by the cases; clearing it makes the count below belong to this
        // one.
        recorder.starts.clear();
        PlayerControl& control = WindowsLike();
        control.FindProgramFilesFolder();
        control.SetUpPlayer();
        // Rows count from 0, so row 1 is the second movie, the one with blanks in its folder.
        EXPECT_EQ(control.PlaySelectedMovie(1, movies), PlayerControl::LaunchOutcome::Started);
        ASSERT_EQ(recorder.starts.size(), 1);
        EXPECT_EQ(recorder.starts[0].program, executable);
        // For Winamp the movie's path is the only argument.
        EXPECT_EQ(recorder.starts[0].arguments, QStringList{movies[1]} + c.switchArguments);
    }
}

TEST_F(PlayerLaunchTest, NoSelectionDoesNothing) {
    settings.WriteSetting(u"VLC_path"_s, MakeFile(Root() + u"/vlc"_s));
    PlayerControl& control = WindowsLike();
    // With a working player set up, the missing selection is the only reason left for not
    // starting.
    ASSERT_TRUE(control.ChoosePlayer(Player::VLC));
    // One row before the list and one just past its end: with a single movie, row 0 is the only
    // valid one.
    for (int row : {-1, 1}) {
        EXPECT_EQ(control.PlaySelectedMovie(row, {u"/m/a.avi"_s}),
                  PlayerControl::LaunchOutcome::NothingSelected);
    }
    EXPECT_TRUE(recorder.starts.isEmpty());
}

TEST_F(PlayerLaunchTest, PlayerThatCannotStartIsReportedAndTheProgramGoesOn) {
    struct Case {
        const char* name;
        QString playerPath;  // below the root; empty: no player known
        bool executable;
        bool launcherSucceeds;
        QString message;  // the path is appended when not empty
        bool startAttempted;
    };
    const QString notStarted = u"The media player could not be started: "_s;
    // Each case stops one step further on: with no player at all, at the check of the file before
    // the launcher is asked, and in the launcher, which records the start and then reports
    // failure.
    const QList<Case> cases = {
        {"no player known",
         {},
         true,
         true,
         u"No media player is set up yet. Choose one under Settings > Default Media Player."_s,
         false},
        {"not executable", u"/vlc-plain"_s, false, true, notStarted, false},
        {"start refused", u"/vlc-refused"_s, true, false, notStarted, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.starts.clear();
        recorder.succeeds = c.launcherSucceeds;
        QString path;
        if (!c.playerPath.isEmpty()) {
            path = MakeFile(Root() + c.playerPath, "#!/bin/sh\n", c.executable);
        }
        // The first case stores an empty path here, which also keeps the control without a player.
        settings.WriteSetting(u"VLC_path"_s, path);
        PlayerControl& control = Linux();
        if (!path.isEmpty()) {
            // Succeeds for the file without execute permission too: a stored path only has to
            // exist. The permission matters when the movie is played, so the failure shows up
            // there.
            ASSERT_TRUE(control.ChoosePlayer(Player::VLC));
        }
        // Scripted afresh in each turn, since each failure has to bring exactly one message.
        dialogs.ExpectMessage();
        EXPECT_EQ(control.PlaySelectedMovie(0, {u"/m/a.avi"_s}),
                  PlayerControl::LaunchOutcome::NotStarted);
        EXPECT_EQ(recorder.starts.size(), c.startAttempted ? 1 : 0);
        EXPECT_EQ(dialogs.shown().last().text,
                  c.playerPath.isEmpty() ? c.message : c.message + path);
        EXPECT_EQ(dialogs.shown().last().icon, Dialogs::Icon::Warning);
    }
}

// Sends a path full of shell characters through a real process, to show that no shell takes it
// apart on the way.
TEST_F(PlayerLaunchTest, RealPlayerReceivesAnUnusualPathIntact) {
    const QString player = MakeFile(Root() + u"/usr/bin/vlc"_s, kRecordingPlayer);
    // Both the "$(...)" and the backtick part of the movie's name would create this file if a
    // shell ever ran them.
    const QString trap = Root() + u"/trap"_s;
    const QString movie = Root() + u"/odd folder/-rf it's \"quoted\" $(touch "_s + trap +
                          u") `touch "_s + trap + u"`; & | > movie.avi"_s;
    // The real launcher in place of the recording one. The movie itself is never created, as the
    // script only writes down its arguments.
    QtProcessLauncher launcher;
    PlayerControl& control = Control(LinuxPlatformAt(Root()), &launcher);
    control.FindProgramFilesFolder();
    control.SetUpPlayer();
    // Makes sure that the script was found as the player before it is started.
    ASSERT_EQ(control.State().PlayerPath, player);
    ASSERT_EQ(control.PlaySelectedMovie(0, {movie}), PlayerControl::LaunchOutcome::Started);

    const QString record = player + u".args"_s;
    // The process is detached and can't be waited for, so the test looks for its output every 20
    // ms for up to 20 seconds.
    QDeadlineTimer deadline(20000);
    // The script writes to another name and renames the file when done, so once it exists it is
    // complete.
    while (!QFile::exists(record) && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the player never wrote its arguments";
    const QList<QByteArray> received = file.readAll().split('\0');
    // The text ends with a NUL, so the split gives a third, empty piece after the two arguments.
    ASSERT_EQ(received.size(), 3);  // two arguments, each closed by a NUL
    EXPECT_EQ(QString::fromUtf8(received[0]), movie);
    EXPECT_EQ(QString::fromUtf8(received[1]), u"--fullscreen"_s);
    // Checked last, when the arguments have arrived and a shell on the way would already have run
    // the commands.
    EXPECT_FALSE(QFile::exists(trap));
}

}  // namespace
}  // namespace flickshelf::test
