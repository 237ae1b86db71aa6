#pragma once

#include "player/Player.h"

#include <QString>

#include <array>
#include <optional>

namespace flickshelf {

// The player state the window keeps for the run and mirrors in its "Default Media Player" menu.
struct PlayerState {
    QString ProgramFilesFolder;  // ends in a separator once found
    QString PlayerPath;          // empty while no player is known
    QString PlayerSwitch;
    std::optional<Player> CheckedPlayer;         // the menu entry with the check mark
    std::array<QString, kPlayerCount> Captions;  // by player, in menu order

    const QString& CaptionOf(Player player) const {
        return Captions.at(static_cast<size_t>(IndexOf(player)));
    }
};

}  // namespace flickshelf
