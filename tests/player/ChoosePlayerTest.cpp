// Choosing a player from the menu, the executable dialog and its filter list.
#include "PlayerFixture.h"

#include "player/OpenFileDialog.h"

namespace flickshelf::test {
namespace {

using ChoosePlayerTest = PlayerFixture;

// The text is cut at each "|" into captions and patterns by turns. A caption left without a
// pattern is dropped, so "One|*.a|Dangling" keeps only the first pair, and a closing "|" adds
// nothing.
TEST(FilterPairsTest, FilterTextBecomesPairs) {
    struct Case {
        QString text;
        QStringList pairs;
    };
    const QList<Case> cases = {
        {u"Executable Files (*.exe)|*.exe|all files (*.*)|*.*"_s,
         {u"Executable Files (*.exe)"_s, u"*.exe"_s, u"all files (*.*)"_s, u"*.*"_s}},
        {u"Movies|*.avi|"_s, {u"Movies"_s, u"*.avi"_s}},
        {QString(), {}},
        {u"Dangling"_s, {}},
        {u"One|*.a|Dangling"_s, {u"One"_s, u"*.a"_s}},
        // An empty entry closes the list, as the end of the list does.
        {u"One|*.a||Two|*.b"_s, {u"One"_s, u"*.a"_s}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FilterPairsFromText(c.text), c.pairs) << c.text.toStdString();
    }
}

TEST_F(ChoosePlayerTest, StoredExistingPathIsUsedWithoutDialog) {
    const QString vlc = MakeFile(Root() + u"/opt/vlc.exe"_s);
    // The stored path names a file that exists, which is enough for ChoosePlayer. No dialog answer
    // is scripted, as none should be asked for.
    settings.WriteSetting(u"VLC_path"_s, vlc);
    PlayerControl& control = WindowsLike();
    EXPECT_TRUE(control.ChoosePlayer(Player::VLC));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(control.State().CheckedPlayer, Player::VLC);
    EXPECT_EQ(control.State().PlayerPath, vlc);
    // The switch is kept with its leading blank; PlayerArguments takes the blank off when the
    // player is started.
    EXPECT_EQ(control.State().PlayerSwitch, u" --fullscreen"_s);
    EXPECT_EQ(Setting(u"player"_s), u"VLC"_s);
}

TEST_F(ChoosePlayerTest, MissingPathIsAskedForAndStored) {
    // The dialog opens in this folder only because it exists. The Winamp test below leaves it out
    // and gets the program folder instead.
    QDir().mkpath(Root() + u"/Program Files (x86)"_s);
    const QString wmp = MakeFile(Root() + u"/Program Files (x86)/mine/wmplayer.exe"_s);
    // A stored path whose file is gone has to lead to the dialog, as if nothing were stored.
    settings.WriteSetting(u"WMP_path"_s, Root() + u"/gone.exe"_s);
    dialogs.AnswerFile(wmp);
    PlayerControl& control = WindowsLike();
    control.SetUpPlayer();
    // A copy, so the later change of state can't alter what the captions are compared with.
    const PlayerState before = control.State();

    EXPECT_TRUE(control.ChoosePlayer(Player::WMP));
    ASSERT_EQ(dialogs.shown().size(), 1);
    const ScriptedDialogs::Shown& shown = dialogs.shown()[0];
    EXPECT_EQ(shown.text, u"Reelnook - Select File"_s);
    EXPECT_EQ(shown.defaultText, Root() + u"/Program Files (x86)"_s);
    EXPECT_EQ(shown.filterPairs, (QStringList{u"Executable Files (*.exe)"_s, u"*.exe"_s,
                                              u"all files (*.*)"_s, u"*.*"_s}));
    // One answer goes into three settings: the player's own path, "open" and "last_file". The
    // "player" setting changes along with them.
    EXPECT_EQ(Setting(u"WMP_path"_s), wmp);
    EXPECT_EQ(Setting(u"open"_s), wmp);
    EXPECT_EQ(Setting(u"last_file"_s), wmp);
    EXPECT_EQ(Setting(u"player"_s), u"WMP"_s);
    EXPECT_EQ(control.State().CheckedPlayer, Player::WMP);
    EXPECT_EQ(control.State().PlayerPath, wmp);
    EXPECT_EQ(control.State().PlayerSwitch, u" /fullscreen"_s);
    // The captions keep showing what was stored when the window started.
    EXPECT_EQ(control.State().Captions, before.Captions);
}

TEST_F(ChoosePlayerTest, WinampShowsTheChosenPathAndTheDialogOpensInTheProgramFolder) {
    const QString winamp = MakeFile(Root() + u"/winamp.exe"_s);
    dialogs.AnswerFile(winamp);
    // Two boxes are expected in this order: the file dialog, then a plain message with the chosen
    // path.
    dialogs.ExpectMessage();
    PlayerControl& control = WindowsLike();
    EXPECT_TRUE(control.ChoosePlayer(Player::Winamp));
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[0].defaultText, QtPlayerFiles().ProgramFolder());
    EXPECT_EQ(dialogs.shown()[1].text, winamp);
    EXPECT_EQ(dialogs.shown()[1].icon, Dialogs::Icon::None);
    EXPECT_EQ(control.State().PlayerPath, winamp);
    // Winamp is started without a full-screen switch.
    EXPECT_TRUE(control.State().PlayerSwitch.isEmpty());
}

TEST_F(ChoosePlayerTest, NoUsableAnswerChangesNothingButLastFile) {
    struct Case {
        const char* name;
        bool linux;
        QString answer;
        bool answerIsExecutable;
        bool expectRefusal;  // a warning that the file is no program; nothing returned
    };
    // The first two cases fail without a word, as there is no file to complain about. The third
    // file exists but lacks the execute permission, and that brings a warning.
    const QList<Case> cases = {
        {"cancelled", false, {}, true, false},
        {"file that does not exist", false, u"/gone/vlc.exe"_s, true, false},
        {"linux: file without execute permission", true, u"/plain/vlc"_s, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder and one store, so each turn writes its starting settings
        // again: VLC is set up and "last_file" holds a value that must be replaced.
        const QString previous = MakeFile(Root() + u"/usr/bin/vlc"_s);
        settings.WriteSetting(u"player"_s, u"VLC"_s);
        settings.WriteSetting(u"VLC_path"_s, previous);
        settings.WriteSetting(u"last_file"_s, u"earlier"_s);
        PlayerControl& control = c.linux ? Linux() : WindowsLike();
        control.SetUpPlayer();
        const PlayerState before = control.State();

        QString answer = c.answer.isEmpty() ? QString() : Root() + c.answer;
        // Only the refused file is created; "/gone/vlc.exe" has to stay missing.
        if (c.expectRefusal) {
            MakeFile(answer, "data", c.answerIsExecutable);
        }
        dialogs.AnswerFile(answer);
        if (c.expectRefusal) {
            dialogs.ExpectMessage();
        }
        // Reset after the setup, so that only the writes of ChoosePlayer count. A cancelled dialog
        // makes one, for "last_file". An answer makes two, for "last_file" and "open", even when
        // it can't be used.
        store.ResetCounts();
        EXPECT_FALSE(control.ChoosePlayer(Player::WMP));

        // "last_file" holds what the dialog gave back, the empty text when nothing usable.
        EXPECT_EQ(Setting(u"last_file"_s), c.expectRefusal ? QString() : answer);
        EXPECT_EQ(Setting(u"player"_s), u"VLC"_s);
        // Never written in this test, so it reads as the empty text. A rejected answer must not
        // become the path of the new player.
        EXPECT_EQ(Setting(u"WMP_path"_s), QString());
        EXPECT_EQ(control.State().CheckedPlayer, before.CheckedPlayer);
        EXPECT_EQ(control.State().PlayerPath, before.PlayerPath);
        EXPECT_EQ(control.State().PlayerSwitch, before.PlayerSwitch);
        if (c.expectRefusal) {
            // The list of shown boxes grows over all the cases, so the newest is the one to check.
            EXPECT_EQ(dialogs.shown().last().text,
                      u"This file cannot be started as a program: "_s + answer);
            EXPECT_EQ(dialogs.shown().last().icon, Dialogs::Icon::Warning);
        }
        // "open" records only what was chosen; a cancelled dialog leaves it alone.
        EXPECT_EQ(store.TotalWrites(), answer.isEmpty() ? 1 : 2);
    }
}

TEST_F(ChoosePlayerTest, LinuxDialogOffersExecutablesFirstAndAcceptsAnExecutable) {
    // MakeFile sets the execute permission by default, and the Linux rules accept the answer for
    // that reason.
    const QString vlc = MakeFile(Root() + u"/home/me/vlc"_s);
    QDir().mkpath(Root() + u"/usr/bin"_s);
    dialogs.AnswerFile(vlc);
    PlayerControl& control = Linux();
    EXPECT_TRUE(control.ChoosePlayer(Player::VLC));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].defaultText, Root() + u"/usr/bin"_s);
    const QStringList pairs = dialogs.shown()[0].filterPairs;
    // Stops the test before the two lookups below would read past the end of a shorter list.
    ASSERT_GE(pairs.size(), 2);
    EXPECT_EQ(pairs[0], u"Executable files"_s);
    // The pattern lets every name through. Whether a file can be executed is a matter of its
    // permissions, not of its name.
    EXPECT_EQ(pairs[1], u"*"_s);
    EXPECT_EQ(control.State().PlayerPath, vlc);
}

}  // namespace
}  // namespace flickshelf::test
