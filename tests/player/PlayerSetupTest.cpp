// The program-files folder and the player chosen at start-up, over temporary folder trees.
#include "PlayerFixture.h"

namespace flickshelf::test {
namespace {

using PlayerSetupTest = PlayerFixture;

// A stored folder is taken as it stands: no check that it exists, no separator appended, and no
// write back. The drive path does not exist under the test's tree, so any check would show up as a
// different result or a dialog.
TEST_F(PlayerSetupTest, StoredProgramFilesFolderIsUsedUnchecked) {
    settings.WriteSetting(u"programfiles"_s, u"Q:\\Nowhere"_s);
    // The setting above counts as a write itself, so the counter is cleared to leave only what the
    // folder search does.
    store.ResetCounts();
    PlayerControl& control = WindowsLike();
    control.FindProgramFilesFolder();
    EXPECT_EQ(control.State().ProgramFilesFolder, u"Q:\\Nowhere"_s);
    EXPECT_EQ(store.TotalWrites(), 0);
}

// The candidates are tried in order and the first folder that exists wins. With both present the
// x86 folder is taken; with only the plain one, the search moves on to it. The result gets a
// closing separator before it is kept and stored.
TEST_F(PlayerSetupTest, FirstStartTakesTheFirstExistingCandidateAndStoresIt) {
    struct Case {
        const char* name;
        QStringList folders;
        QString expected;
    };
    const QList<Case> cases = {
        {"both", {u"/Program Files (x86)"_s, u"/Program Files"_s}, u"/Program Files (x86)/"_s},
        {"only the plain one, separator added", {u"/Program Files"_s}, u"/Program Files/"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        for (const QString& folder : c.folders) {
            QDir().mkpath(root.path() + folder);
        }
        // Each case needs its own store. With a shared one, the folder stored by the first case
        // would be taken unchecked in the second, and the search would not run.
        InMemoryKeyValueStore fresh;
        SettingsStore freshSettings(fresh);
        QtPlayerFiles files;
        PlayerControl control(freshSettings, dialogs, files, recorder,
                              WindowsLikePlatformAt(root.path()));
        control.FindProgramFilesFolder();
        EXPECT_EQ(control.State().ProgramFilesFolder, root.path() + c.expected);
        EXPECT_EQ(freshSettings.ReadSetting(u"programfiles"_s), root.path() + c.expected);
    }
}

// No candidate folder is created here, so the search ends at the user: first a warning, then the
// folder picker. The picked folder gets the same closing separator as a found one.
TEST_F(PlayerSetupTest, MissingProgramFilesFolderIsAskedForOnce) {
    dialogs.ExpectMessage();
    dialogs.AnswerFolder(Root() + u"/Apps"_s);
    PlayerControl& control = WindowsLike();
    control.FindProgramFilesFolder();

    // Message and picker are recorded in one list in the order shown, so index 0 is the warning
    // and index 1 the picker's title.
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[0].text,
              u"We can't seem to local the folder that Program Files is in.  Usually it's in "
              u"C:\\Program Files, but not on your computer.\r\n\r\nPlease locate the program "
              u"files folder for us in the next window -- You will only have to do this once!"_s);
    EXPECT_EQ(dialogs.shown()[0].icon, Dialogs::Icon::Warning);
    EXPECT_EQ(dialogs.shown()[1].text, u"Select Folder which contains your movies"_s);
    EXPECT_EQ(control.State().ProgramFilesFolder, Root() + u"/Apps/"_s);
    EXPECT_EQ(Setting(u"programfiles"_s), Root() + u"/Apps/"_s);

    // The next start takes the stored answer without asking.
    PlayerControl& next = WindowsLike();
    // No further message or folder answer is scripted for this second start; the value written by
    // the first one has to be enough.
    next.FindProgramFilesFolder();
    EXPECT_EQ(next.State().ProgramFilesFolder, Root() + u"/Apps/"_s);
}

// A null answer stands for the cancelled picker. The separator is appended to it all the same, so
// state and setting both end up as a single slash.
TEST_F(PlayerSetupTest, CancelledFolderPickerStoresTheBareSeparator) {
    dialogs.ExpectMessage();
    dialogs.AnswerFolder(QString());
    PlayerControl& control = WindowsLike();
    control.FindProgramFilesFolder();
    EXPECT_EQ(control.State().ProgramFilesFolder, u"/"_s);
    EXPECT_EQ(Setting(u"programfiles"_s), u"/"_s);
}

// This platform is used without a temporary root, so the folder found is the machine's own /usr
// and not one in the test's tree.
TEST_F(PlayerSetupTest, LinuxFindsUsrWithoutAsking) {
    PlayerControl& control = Control(LinuxPlayerPlatform());
    control.FindProgramFilesFolder();
    EXPECT_EQ(control.State().ProgramFilesFolder, u"/usr/"_s);
    EXPECT_EQ(Setting(u"programfiles"_s), u"/usr/"_s);
}

// Runs the start-up steps over a tree holding the given files below the program-files folder.
struct DetectionCase {
    const char* name;
    bool linux;
    // Null means no player value is written before the start, as on a first start.
    QString storedPlayer;
    QStringList installed;  // below the program-files folder
    QString expectedPath;   // below the program-files folder; empty: none
    // Kept with its leading blank, as the state holds it. Empty for Winamp, which has no switch,
    // and where no player is found.
    QString expectedSwitch;
    Player expectedCheck;
    // Empty means that detection leaves the setting alone, so the stored value is expected back.
    QString expectedPlayerSetting;
};

// Detection walks the whole list of places and each hit replaces the one before. With Winamp and
// VLC installed, path, switch and setting come from VLC, the later entry. It also runs when the
// stored name is not an exact match for a player of the platform: "wmp", "none", and "mpv" on
// Windows all lead to it.
TEST_F(PlayerSetupTest, FirstStartDetectionLastFoundWins) {
    const QList<DetectionCase> cases = {
        {"winamp alone",
         false,
         {},
         {u"Winamp/winamp.exe"_s},
         u"Winamp/winamp.exe"_s,
         {},
         Player::Winamp,
         u"Winamp"_s},
        {"wmp alone, stored value in other case",
         false,
         u"wmp"_s,
         {u"Windows Media Player/wmplayer.exe"_s},
         u"Windows Media Player/wmplayer.exe"_s,
         u" /fullscreen"_s,
         Player::WMP,
         u"WMP"_s},
        {"vlc beats winamp",
         false,
         u"none"_s,
         {u"Winamp/winamp.exe"_s, u"VideoLan/VLC/vlc.exe"_s},
         u"VideoLan/VLC/vlc.exe"_s,
         u" --fullscreen"_s,
         Player::VLC,
         u"VLC"_s},
        {"second vlc place beats the first",
         false,
         {},
         {u"VideoLan/VLC/vlc.exe"_s, u"VLC/vlc.exe"_s, u"Windows Media Player/wmplayer.exe"_s},
         u"VLC/vlc.exe"_s,
         u" --fullscreen"_s,
         Player::VLC,
         u"VLC"_s},
        {"linux bin/vlc",
         true,
         {},
         {u"bin/vlc"_s},
         u"bin/vlc"_s,
         u" --fullscreen"_s,
         Player::VLC,
         u"VLC"_s},
        {"linux local/bin/vlc beats bin/vlc",
         true,
         {},
         {u"bin/vlc"_s, u"local/bin/vlc"_s},
         u"local/bin/vlc"_s,
         u" --fullscreen"_s,
         Player::VLC,
         u"VLC"_s},
        {"linux mpv alone",
         true,
         {},
         {u"bin/mpv"_s},
         u"bin/mpv"_s,
         u" --fullscreen"_s,
         Player::Mpv,
         u"mpv"_s},
        {"linux mpv below local",
         true,
         {},
         {u"local/bin/mpv"_s},
         u"local/bin/mpv"_s,
         u" --fullscreen"_s,
         Player::Mpv,
         u"mpv"_s},
        {"linux vlc beats mpv, mpv's path stored as well",
         true,
         {},
         {u"bin/mpv"_s, u"bin/vlc"_s},
         u"bin/vlc"_s,
         u" --fullscreen"_s,
         Player::VLC,
         u"VLC"_s},
        {"windows has no mpv: a stored \"mpv\" is no choice",
         false,
         u"mpv"_s,
         {u"Winamp/winamp.exe"_s},
         u"Winamp/winamp.exe"_s,
         {},
         Player::Winamp,
         u"Winamp"_s},
        {"linux ignores the Windows names",
         true,
         {},
         {u"VideoLan/VLC/vlc.exe"_s},
         {},
         {},
         Player::VLC,
         {}},
    };
    for (const DetectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        const QString programFiles =
            root.path() + (c.linux ? u"/usr/"_s : u"/Program Files (x86)/"_s);
        // The folder has to exist before the search, or the search would turn to the dialogs, for
        // which nothing is scripted here.
        QDir().mkpath(programFiles);
        for (const QString& file : c.installed) {
            MakeFile(programFiles + file);
        }
        InMemoryKeyValueStore fresh;
        SettingsStore freshSettings(fresh);
        if (!c.storedPlayer.isNull()) {
            freshSettings.WriteSetting(u"player"_s, c.storedPlayer);
        }
        QtPlayerFiles files;
        PlayerControl control(
            freshSettings, dialogs, files, recorder,
            c.linux ? LinuxPlatformAt(root.path()) : WindowsLikePlatformAt(root.path()));
        // The folder comes first because SetUpPlayer builds the player paths by joining it with
        // each relative place.
        control.FindProgramFilesFolder();
        control.SetUpPlayer();

        const PlayerState& state = control.State();
        // With no player expected the path must be empty, not the bare program-files folder.
        const QString expectedPath =
            c.expectedPath.isEmpty() ? QString() : programFiles + c.expectedPath;
        EXPECT_EQ(state.PlayerPath, expectedPath);
        EXPECT_EQ(state.PlayerSwitch, c.expectedSwitch);
        EXPECT_EQ(state.CheckedPlayer, c.expectedCheck);
        EXPECT_EQ(freshSettings.ReadSetting(u"player"_s),
                  c.expectedPlayerSetting.isEmpty() ? c.storedPlayer : c.expectedPlayerSetting);
        // Every player found along the way keeps its stored path, and the captions show them.
        for (const QString& file : c.installed) {
            // The detection order serves here as a lookup from an installed file back to its
            // player. Files that are not in the platform's list, such as the Windows names on
            // Linux, match nothing and are passed over.
            for (const PlayerLocation& location : c.linux
                                                      ? LinuxPlayerPlatform().detectionOrder
                                                      : WindowsLikePlatformAt({}).detectionOrder) {
                if (location.relativePath != file) {
                    continue;
                }
                const QString stored =
                    freshSettings.ReadSetting(DescriptionOf(location.player).pathValueName);
                // Only the start is compared, because two places of one player share a single path
                // value. With both VLC files installed, the first one's path need not be the one
                // still stored.
                EXPECT_TRUE(stored.startsWith(programFiles)) << file.toStdString();
                EXPECT_EQ(state.CaptionOf(location.player),
                          DescriptionOf(location.player).captionPrefix + stored + u']');
            }
        }
    }
}

TEST_F(PlayerSetupTest, FirstStartWithoutPlayerWritesNothingAndChecksVlc) {
    QDir().mkpath(Root() + u"/Program Files (x86)"_s);
    PlayerControl& control = WindowsLike();
    control.FindProgramFilesFolder();
    // FindProgramFilesFolder has just stored the folder it found; clearing the counter here limits
    // the check to SetUpPlayer.
    store.ResetCounts();
    control.SetUpPlayer();

    const PlayerState& state = control.State();
    EXPECT_TRUE(state.PlayerPath.isEmpty());
    EXPECT_TRUE(state.PlayerSwitch.isEmpty());
    // VLC is the entry checked when nothing was found, although it has no path and is not written
    // as the player setting.
    EXPECT_EQ(state.CheckedPlayer, Player::VLC);
    EXPECT_EQ(store.TotalWrites(), 0);
    EXPECT_EQ(state.CaptionOf(Player::WMP), u"WMP: []"_s);
    EXPECT_EQ(state.CaptionOf(Player::VLC), u"VLC: []"_s);
    EXPECT_EQ(state.CaptionOf(Player::Winamp), u"Winamp: []"_s);
    EXPECT_EQ(state.CaptionOf(Player::Mpv), QString());  // no such entry on Windows
}

TEST_F(PlayerSetupTest, StoredMpvOnLinuxIsUsedWithItsSwitchAndCaption) {
    // The file lies outside the usr folder, so this path can only come from the stored value and
    // not from detection.
    const QString mpv = MakeFile(Root() + u"/opt/mpv"_s);
    settings.WriteSetting(u"programfiles"_s, Root() + u"/usr/"_s);
    settings.WriteSetting(u"player"_s, u"mpv"_s);
    settings.WriteSetting(u"mpv_path"_s, mpv);
    PlayerControl& control = Linux();
    control.FindProgramFilesFolder();
    control.SetUpPlayer();
    EXPECT_EQ(control.State().CheckedPlayer, Player::Mpv);
    EXPECT_EQ(control.State().PlayerPath, mpv);
    EXPECT_EQ(control.State().CaptionOf(Player::Mpv), u"mpv: ["_s + mpv + u']');
    EXPECT_EQ(control.State().CaptionOf(Player::VLC), u"VLC: []"_s);

    // The movie comes first and the switch second, and the switch's leading blank is gone once it
    // is a separate argument.
    control.PlaySelectedMovie(0, {u"/films/Heat.mkv"_s});
    ASSERT_EQ(recorder.starts.size(), 1);
    EXPECT_EQ(recorder.starts[0].program, mpv);
    EXPECT_EQ(recorder.starts[0].arguments, (QStringList{u"/films/Heat.mkv"_s, u"--fullscreen"_s}));
}

// An exact stored player name skips detection. Its stored path is used if the file exists;
// otherwise the player's default place below the program-files folder stands in, in the state
// only.
TEST_F(PlayerSetupTest, StoredPlayerFallsBackToItsDefaultPlaceForThisRun) {
    const QString programFiles = Root() + u"/Program Files (x86)/"_s;
    // Only this file exists. The WMP case therefore shows that the default place is taken without
    // a check, and the Winamp case, which points at this file, that an existing path is kept
    // whatever its file name.
    const QString installedVlc = MakeFile(programFiles + u"VideoLan/VLC/vlc.exe"_s);
    struct Case {
        const char* name;
        QString player;
        QString pathName;
        QString storedPath;
        QString expectedPath;
        QString expectedSwitch;
        Player expectedCheck;
    };
    const QList<Case> cases = {
        {"wmp without a path",
         u"WMP"_s,
         u"WMP_path"_s,
         {},
         programFiles + u"Windows Media Player/wmplayer.exe"_s,
         u" /fullscreen"_s,
         Player::WMP},
        {"vlc path gone", u"VLC"_s, u"VLC_path"_s, Root() + u"/gone/vlc.exe"_s,
         programFiles + u"VideoLan/VLC/vlc.exe"_s, u" --fullscreen"_s, Player::VLC},
        {"winamp path kept",
         u"Winamp"_s,
         u"WINAMP_PATH"_s,
         installedVlc,
         installedVlc,
         {},
         Player::Winamp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InMemoryKeyValueStore fresh;
        SettingsStore freshSettings(fresh);
        freshSettings.WriteSetting(u"programfiles"_s, programFiles);
        freshSettings.WriteSetting(u"player"_s, c.player);
        freshSettings.WriteSetting(c.pathName, c.storedPath);
        // The three settings above are preparation; from here on a write would come from the
        // start-up steps.
        fresh.ResetCounts();
        QtPlayerFiles files;
        PlayerControl control(freshSettings, dialogs, files, recorder,
                              WindowsLikePlatformAt(Root()));
        control.FindProgramFilesFolder();
        control.SetUpPlayer();
        EXPECT_EQ(control.State().PlayerPath, c.expectedPath);
        EXPECT_EQ(control.State().PlayerSwitch, c.expectedSwitch);
        EXPECT_EQ(control.State().CheckedPlayer, c.expectedCheck);
        // The captions show the stored value, not the fallback, and nothing is written.
        EXPECT_EQ(control.State().CaptionOf(c.expectedCheck),
                  DescriptionOf(c.expectedCheck).captionPrefix + c.storedPath + u']');
        EXPECT_EQ(fresh.TotalWrites(), 0);
    }
}

}  // namespace
}  // namespace flickshelf::test
