#pragma once

#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/ProcessLauncher.h"
#include "player/Player.h"
#include "player/PlayerCommand.h"
#include "player/PlayerFiles.h"
#include "player/PlayerPlatform.h"
#include "player/PlayerState.h"
#include "store/SettingsStore.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace flickshelf {

// The choice of media player, where its executable lies, and the start of a movie in it. Keeps
// the run's PlayerState; the window applies it to its "Default Media Player" menu after
// SetUpPlayer and after every completed ChoosePlayer.
class PlayerControl {
public:
    enum class LaunchOutcome { NothingSelected, Started, NotStarted };

    PlayerControl(SettingsStore& settings, Dialogs& dialogs, const PlayerFiles& files,
                  ProcessLauncher& launcher, PlayerPlatform platform, EventPump pump = {});

    const PlayerState& State() const { return state_; }

    // Start-up: the folder below which players are looked for, asked of the user at most once.
    void FindProgramFilesFolder();
    // Start-up: the stored player, or the first-start detection; the check mark and captions.
    void SetUpPlayer();
    // A click on a player's menu entry. False when the user gave no usable executable: then
    // nothing changed.
    bool ChoosePlayer(Player player);
    // Asks for an executable; its full path, or the empty text.
    QString PickExecutable();
    // Starts the player on the movie at the 0-based index of the movie list (negative: none
    // selected). A player that cannot be started is reported in a message box.
    LaunchOutcome PlaySelectedMovie(int selectedIndex, const QStringList& filePaths);

    // What a listed path hands the player (its parts, a disc); the path alone until told.
    void SetMediaOf(std::function<PlayerMedia(const QString& moviePath)> mediaOf) {
        mediaOf_ = std::move(mediaOf);
    }

private:
    QString WithTrailingSeparator(const QString& folder) const;
    QString ToPlatformSeparators(const QString& path) const;
    std::optional<Player> PlayerNamedBy(const QString& value) const;

    SettingsStore& settings_;
    Dialogs& dialogs_;
    const PlayerFiles& files_;
    ProcessLauncher& launcher_;
    PlayerPlatform platform_;
    EventPump pump_;
    PlayerState state_;
    std::function<PlayerMedia(const QString& moviePath)> mediaOf_;
};

}  // namespace flickshelf
