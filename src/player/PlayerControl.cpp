/*
 * Decides which media player is in use, remembers it in the settings and starts movies in it. At
 * start-up FindProgramFilesFolder must run before SetUpPlayer, which builds its candidate paths on
 * the folder found. Both, like ChoosePlayer later, leave their result in state_, and
 * PlaySelectedMovie starts whatever path and switch stand there. What differs between systems
 * comes from the platform_ table.
 */
#include "player/PlayerControl.h"

#include "player/OpenFileDialog.h"
#include "player/PlayerCommand.h"
#include "store/GlobalSettings.h"

#include <optional>
#include <utility>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

const QString kNoProgramFilesText =
    u"We can't seem to local the folder that Program Files is in.  Usually it's in C:\\Program "
    u"Files, but not on your computer.\r\n\r\nPlease locate the program files folder for us in "
    u"the next window -- You will only have to do this once!"_s;
const QString kPickFolderTitle = u"Select Folder which contains your movies"_s;
const QString kSelectFileTitle = u"Reelnook - Select File"_s;
const QString kCaptionEnd = u"]"_s;
const QString kNotExecutableText = u"This file cannot be started as a program: "_s;
const QString kNoPlayerText =
    u"No media player is set up yet. Choose one under Settings > Default Media Player."_s;
const QString kNotStartedText = u"The media player could not be started: "_s;

}  // namespace

// Settings, dialogs, files and launcher are held by reference and must outlive this object; the
// platform table and the pump are its own.
PlayerControl::PlayerControl(SettingsStore& settings, Dialogs& dialogs, const PlayerFiles& files,
                             ProcessLauncher& launcher, PlayerPlatform platform, EventPump pump)
    : settings_(settings),
      dialogs_(dialogs),
      files_(files),
      launcher_(launcher),
      platform_(std::move(platform)),
      pump_(std::move(pump)) {}

// An empty folder comes back as the separator alone.
QString PlayerControl::WithTrailingSeparator(const QString& folder) const {
    return folder.endsWith(platform_.separator) ? folder : folder + platform_.separator;
}

QString PlayerControl::ToPlatformSeparators(const QString& path) const {
    // Qt's dialogs answer with "/"; paths stored and shown use the platform's own separator.
    QString native = path;
    // Where the separator is "/", a backslash can be part of a file name, so the path is left as
    // it is.
    if (platform_.separator == u'\\') {
        native.replace(u'/', u'\\');
    }
    return native;
}

// The player of this system that a stored "player" value names; letter case counts.
std::optional<Player> PlayerControl::PlayerNamedBy(const QString& value) const {
    // Only the players of this system are searched: a stored "mpv" names no player under the
    // Windows table, and SetUpPlayer then goes on to detection.
    for (Player player : platform_.players) {
        if (value == DescriptionOf(player).settingValue) {
            return player;
        }
    }
    return std::nullopt;
}

void PlayerControl::FindProgramFilesFolder() {
    const QString stored = settings_.ReadSetting(kProgramFilesSetting);
    // A stored folder is taken without checking that it still exists, so the user is not asked
    // again.
    if (!stored.isEmpty()) {
        state_.ProgramFilesFolder = stored;
        return;
    }
    QString folder;
    for (const QString& candidate : platform_.programFilesCandidates) {
        if (files_.FolderExists(candidate)) {
            folder = WithTrailingSeparator(candidate);
            break;
        }
    }
    if (folder.isEmpty()) {
        dialogs_.ShowMessage(kNoProgramFilesText, Dialogs::Icon::Warning);
        // A cancelled picker leaves just the separator, which is stored like any answer.
        folder = WithTrailingSeparator(ToPlatformSeparators(dialogs_.PickFolder(kPickFolderTitle)));
    }
    state_.ProgramFilesFolder = folder;
    settings_.WriteSetting(kProgramFilesSetting, folder);
}

void PlayerControl::SetUpPlayer() {
    state_.CheckedPlayer.reset();
    if (const std::optional<Player> stored = PlayerNamedBy(settings_.ReadSetting(kPlayerSetting))) {
        const PlayerDescription& description = DescriptionOf(*stored);
        state_.CheckedPlayer = stored;
        state_.PlayerPath = settings_.ReadSetting(description.pathValueName);
        // The stored path may be outdated. The replacement, such as "/usr/" + "bin/vlc", is not
        // checked here; PlaySelectedMovie tests it before starting it.
        if (!files_.FileExists(state_.PlayerPath)) {
            // For this run only: the stored value stays as it is.
            state_.PlayerPath =
                state_.ProgramFilesFolder +
                platform_.defaultLocations.at(static_cast<size_t>(IndexOf(*stored)));
        }
        state_.PlayerSwitch = description.playerSwitch;
    } else {
        // The loop goes on after a hit, and each later one overwrites the player in use. With both
        // /usr/bin/mpv and /usr/bin/vlc present, VLC ends up chosen, while mpv's path stays stored
        // under its own setting for a later ChoosePlayer.
        for (const PlayerLocation& location : platform_.detectionOrder) {
            const QString candidate = state_.ProgramFilesFolder + location.relativePath;
            if (!files_.FileExists(candidate)) {
                continue;
            }
            const PlayerDescription& description = DescriptionOf(location.player);
            state_.PlayerPath = candidate;
            state_.PlayerSwitch = description.playerSwitch;
            settings_.WriteSetting(kPlayerSetting, description.settingValue);
            settings_.WriteSetting(description.pathValueName, candidate);
            // The player found last is the one in use, so its entry carries the mark at once.
            state_.CheckedPlayer = location.player;
        }
    }
    // Done after detection, so that paths just written show up. The captions read the settings,
    // not state_.PlayerPath, so a default location used for this run does not appear in them.
    for (Player player : platform_.players) {
        const PlayerDescription& description = DescriptionOf(player);
        state_.Captions.at(static_cast<size_t>(IndexOf(player))) =
            description.captionPrefix + settings_.ReadSetting(description.pathValueName) +
            kCaptionEnd;
    }
    // With no player stored or found, only the mark falls back to VLC. No setting is written and
    // PlayerPath is not filled in, so an empty one still makes PlaySelectedMovie ask for a player.
    if (!state_.CheckedPlayer) {
        state_.CheckedPlayer = Player::VLC;
    }
}

bool PlayerControl::ChoosePlayer(Player player) {
    const PlayerDescription& description = DescriptionOf(player);
    // The picker opens only if the stored path names no file; otherwise the click just switches
    // players.
    if (!files_.FileExists(settings_.ReadSetting(description.pathValueName))) {
        const QString picked = PickExecutable();
        // Covers a cancelled dialog and a rejected file too, since both come back as the empty
        // text, for which FileExists is false. The return comes before state_ or the player
        // setting is touched.
        if (!files_.FileExists(picked)) {
            return false;
        }
        settings_.WriteSetting(description.pathValueName, picked);
        if (player == Player::Winamp) {
            dialogs_.ShowMessage(picked, Dialogs::Icon::None);
        }
    }
    state_.CheckedPlayer = player;
    settings_.WriteSetting(kPlayerSetting, description.settingValue);
    // Read back from the settings, which serves both the path stored earlier and the one just
    // picked.
    state_.PlayerPath = settings_.ReadSetting(description.pathValueName);
    state_.PlayerSwitch = description.playerSwitch;
    return true;
}

QString PlayerControl::PickExecutable() {
    const QString initialFolder = files_.FolderExists(platform_.executableDialogFolder)
                                      ? platform_.executableDialogFolder
                                      : files_.ProgramFolder();
    QString result = ToPlatformSeparators(
        ShowOpenFileDialog(dialogs_, platform_.executableFilter, kSelectFileTitle, initialFolder));
    // This setting takes the answer before the checks below, kLastFileSetting the result after
    // them: a file refused for lack of permission is kept here and stored as empty there.
    if (!result.isEmpty()) {
        settings_.WriteSetting(kOpenSetting, result);
    }
    // Trailing null characters are cut one per pass, with a call to the pump each time, so the
    // file checks below see the bare path.
    while (result.endsWith(QChar(u'\0'))) {
        Pump(pump_);
        result.chop(1);
    }
    // Testing for existence first keeps a cancelled dialog, with its empty result, from raising
    // the message.
    if (platform_.requiresExecutePermission && files_.FileExists(result) &&
        !files_.IsExecutableFile(result)) {
        dialogs_.ShowMessage(kNotExecutableText + result, Dialogs::Icon::Warning);
        result.clear();
    }
    settings_.WriteSetting(kLastFileSetting, result);
    return result;
}

PlayerControl::LaunchOutcome PlayerControl::PlaySelectedMovie(int selectedIndex,
                                                              const QStringList& filePaths) {
    // Checked first, so a click with nothing selected raises no message and the index is valid for
    // at() below.
    if (selectedIndex < 0 || selectedIndex >= filePaths.size()) {
        return LaunchOutcome::NothingSelected;
    }
    if (state_.PlayerPath.isEmpty()) {
        dialogs_.ShowMessage(kNoPlayerText, Dialogs::Icon::Warning);
        return LaunchOutcome::NotStarted;
    }
    // The movie file itself is not checked: the player reports a missing file on its own.
    const QString& moviePath = filePaths.at(selectedIndex);
    // Until SetMediaOf has supplied a function, the path counts as a single plain file.
    const PlayerMedia media =
        mediaOf_ ? mediaOf_(moviePath) : PlayerMedia{PlayerMedia::Kind::Files, {moviePath}};
    // Tested at every start, as the file may have gone since set-up. The launcher is called only
    // if the test passes, and either failure ends in the same message.
    if (!files_.IsExecutableFile(state_.PlayerPath) ||
        !launcher_.StartDetached(state_.PlayerPath,
                                 PlayerArguments(media, state_.CheckedPlayer.value_or(Player::VLC),
                                                 state_.PlayerSwitch))) {
        dialogs_.ShowMessage(kNotStartedText + state_.PlayerPath, Dialogs::Icon::Warning);
        return LaunchOutcome::NotStarted;
    }
    return LaunchOutcome::Started;
}

}  // namespace flickshelf
