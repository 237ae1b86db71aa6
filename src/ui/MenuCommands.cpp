/*
 * Joins the window's menu entries to their handlers and brings changed settings back to the menu
 * and the window. A click that changes a setting ends in a write to the settings, and the Changed
 * signal that follows updates the check mark, caption or font. The player and the TMDB key do not
 * take that path, so their handlers refresh their own entries. Construction only makes the
 * connections; the entries show stored values once ShowStoredSettings and ShowPlayerState have
 * run.
 */
#include "ui/MenuCommands.h"

#include "store/GlobalSettings.h"
#include "ui/FontRequest.h"
#include "ui/LibraryCommands.h"
#include "ui/MainWindow.h"
#include "ui/TextSettings.h"

#include <QAction>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

const QString kFontNamePrompt = u"Enter new font name:"_s;
const QString kFontSizePrompt = u"Enter new font size:"_s;
const QString kFileTypesPrompt = u"Enter the file types of your movies, separated by blanks:"_s;
const QString kTmdbKeyPrompt =
    u"Enter your TMDB API key or API Read Access Token (themoviedb.org, Settings, API). Leave it "
    u"empty to look movies up as before:"_s;
const QString kNoKeychainMessage =
    u"No keychain answered, so the TMDB API key is kept only until the program ends."_s;

}  // namespace

MenuCommands::MenuCommands(Services services) : s_(std::move(services)) {
    ConnectEntries();
    FollowSettings();
}

void MenuCommands::ConnectEntries() {
    const MainMenu& menu = s_.window.Menu();
    // QWidget::close sends the window a close event first, so leaving by the menu runs the same
    // closing steps as the window's own close button.
    connect(menu.fileExit, &QAction::triggered, &s_.window, &QWidget::close);
    connect(menu.settingsPlayerWmp, &QAction::triggered, this,
            [this] { ChoosePlayer(Player::WMP); });
    connect(menu.settingsPlayerVlc, &QAction::triggered, this,
            [this] { ChoosePlayer(Player::VLC); });
    connect(menu.settingsPlayerWinamp, &QAction::triggered, this,
            [this] { ChoosePlayer(Player::Winamp); });
    // This entry can be null, unlike the other players' entries, which are connected unchecked;
    // ShowPlayerState skips it for the same reason.
    if (menu.settingsPlayerMpv != nullptr) {
        connect(menu.settingsPlayerMpv, &QAction::triggered, this,
                [this] { ChoosePlayer(Player::Mpv); });
    }
    connect(menu.settingsFontName, &QAction::triggered, this, [this] { ChangeFontName(); });
    connect(menu.settingsFontSize, &QAction::triggered, this, [this] { ChangeFontSize(); });
    connect(menu.settingsUpdateImdb, &QAction::triggered, this, [this] { UpdateAllInformation(); });
    ConnectSwitch(menu.settingsPicture, kPosterSwitch);
    connect(menu.settingsFileTypes, &QAction::triggered, this, [this] { ChangeMovieFileTypes(); });
    ConnectSwitch(menu.settingsLocalInfo, kLocalInfoSwitch);
    connect(menu.settingsTmdbKey, &QAction::triggered, this, [this] { ChangeTmdbKey(); });
    connect(menu.settingsCollections, &QAction::triggered, this, [this](bool on) {
        // The switch is written before the scan starts, so whatever reads it during the scan finds
        // the new value. Turning it off starts no scan.
        s_.settings.SetOn(kCollectionsSwitch, on);
        // Discs and parts join the list at once rather than at the next start.
        if (on && !s_.isBusy()) {
            s_.scanner.RescanStoredFolders();
        }
    });
    connect(menu.about, &QAction::triggered, this, [this] { s_.commands.About(); });
    connect(menu.helpHelp, &QAction::triggered, this, [this] { s_.commands.Help(); });
}

// The handler keeps a reference to the setting, not a copy, so pass only a SwitchSetting that
// outlives this object, such as the shared constants used in ConnectEntries.
void MenuCommands::ConnectSwitch(QAction* entry, const SwitchSetting& setting) {
    connect(entry, &QAction::triggered, this,
            [this, &setting](bool on) { s_.settings.SetOn(setting, on); });
}

void MenuCommands::FollowSettings() {
    // The signal is used only for the setting's name; the value is read back from the settings. A
    // name without a branch here has no effect on the menu.
    connect(&s_.settings, &ProgramSettings::Changed, this, [this](const QString& name) {
        const MainMenu& menu = s_.window.Menu();
        if (name == kPosterSetting) {
            const bool on = s_.settings.IsOn(kPosterSwitch);
            // setChecked does not emit triggered, the signal ConnectSwitch listens to, so
            // following a change cannot write the setting again.
            menu.settingsPicture->setChecked(on);
            s_.window.SwitchPosterDisplay(on);
        } else if (name == kLocalInfoSetting) {
            menu.settingsLocalInfo->setChecked(s_.settings.IsOn(kLocalInfoSwitch));
        } else if (name == kCollectionsSetting) {
            menu.settingsCollections->setChecked(s_.settings.IsOn(kCollectionsSwitch));
        } else if (name == kMovieFileTypesSetting) {
            SetMenuCaption(*menu.settingsFileTypes,
                           MovieFileTypesCaption(s_.settings.MovieFileTypes()));
        } else if (name == kFontSetting) {
            s_.window.ApplyFontName(s_.settings.Read(kFontSetting));
        } else if (name == kFontSizeSetting) {
            s_.window.ApplyFontSize(s_.settings.Read(kFontSizeSetting));
        }
    });
}

void MenuCommands::ShowStoredSettings() {
    const MainMenu& menu = s_.window.Menu();
    SetMenuCaption(*menu.settingsFileTypes, MovieFileTypesCaption(s_.settings.MovieFileTypes()));
    menu.settingsLocalInfo->setChecked(s_.settings.IsOn(kLocalInfoSwitch));
    menu.settingsCollections->setChecked(s_.settings.IsOn(kCollectionsSwitch));
    ShowTmdbKeyState();
}

void MenuCommands::ShowTmdbKeyState() {
    // Only whether a key is set goes into the caption, so no part of the key can reach the menu.
    SetMenuCaption(*s_.window.Menu().settingsTmdbKey, TmdbKeyCaption(s_.tmdbKey.IsSet()));
}

void MenuCommands::ShowPlayerState() {
    const PlayerState& state = s_.player.State();
    const MainMenu& menu = s_.window.Menu();
    const std::pair<Player, QAction*> entries[] = {{Player::WMP, menu.settingsPlayerWmp},
                                                   {Player::VLC, menu.settingsPlayerVlc},
                                                   {Player::Winamp, menu.settingsPlayerWinamp},
                                                   {Player::Mpv, menu.settingsPlayerMpv}};
    for (const auto& [player, action] : entries) {
        if (action == nullptr) {
            continue;
        }
        // Every entry is set, not just the chosen one, so the former player loses its mark: with
        // VLC as CheckedPlayer, VLC gets true and the others false.
        action->setChecked(state.CheckedPlayer == player);
        SetMenuCaption(*action, state.CaptionOf(player));
    }
}

void MenuCommands::ChangeFontName() {
    // The box starts with the Arial family rather than the font in use, so confirming it untouched
    // writes that name.
    const QString answer = s_.dialogs.InputBox(kFontNamePrompt, kArialFamily);
    if (!answer.isEmpty()) {
        s_.settings.Write(kFontSetting, answer);
    }
}

void MenuCommands::ChangeFontSize() {
    const QString answer = s_.dialogs.InputBox(kFontSizePrompt, kDefaultFontSize);
    // The parse serves only as a test here; the answer is stored as typed, and one that fails
    // leaves the size alone.
    if (ParseFontSize(answer)) {
        s_.settings.Write(kFontSizeSetting, answer);
    }
}

void MenuCommands::ChoosePlayer(Player player) {
    s_.player.ChoosePlayer(player);
    // Clicking a checkable entry can flip its mark by itself, so the marks are set again from the
    // player's state, even when the same player was chosen.
    ShowPlayerState();
}

void MenuCommands::UpdateAllInformation() {
    // A click during a lookup or batch is dropped, not kept for later.
    if (!s_.isBusy()) {
        s_.scanner.BatchGrab(BatchVariant::UpdateAll);
    }
}

// The box starts empty: the key in force is never shown. An empty answer (or Cancel) removes the
// kept key.
void MenuCommands::ChangeTmdbKey() {
    const QString answer = s_.dialogs.InputBox(kTmdbKeyPrompt, QString());
    s_.tmdbKey.Set(answer);
    // Asked after Set, so a notice caused by this answer is shown at once.
    if (s_.tmdbKey.TakeUnavailableNotice()) {
        s_.dialogs.ShowMessage(kNoKeychainMessage, Dialogs::Icon::Information);
    }
    ShowTmdbKeyState();
}

void MenuCommands::ChangeMovieFileTypes() {
    const QString current = s_.settings.MovieFileTypes();
    // Trimming comes before the comparison, so "avi mkv " against a stored "avi mkv" counts as
    // unchanged and causes neither a write nor a scan.
    const QString answer = s_.dialogs.InputBox(kFileTypesPrompt, current).trimmed();
    if (!ParseMovieFileTypes(answer) || answer == current) {
        return;  // Cancel, a blank answer or an invalid one changes nothing
    }
    s_.settings.Write(kMovieFileTypesSetting, answer);
    // The stored folders are scanned again now, so files of a new type join the list at once
    // rather than at the next start. Under a running lookup or batch that waits for the start.
    if (!s_.isBusy()) {
        s_.scanner.RescanStoredFolders();
    }
}

}  // namespace flickshelf
