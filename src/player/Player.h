#pragma once

#include <QString>

#include <array>

namespace flickshelf {

// The players the program can start, in the order of their menu entries. A host system offers
// those of its PlayerPlatform: mpv is known on Linux only.
enum class Player { WMP, VLC, Winamp, Mpv };

inline constexpr int kPlayerCount = 4;
inline constexpr std::array<Player, kPlayerCount> kAllPlayers = {Player::WMP, Player::VLC,
                                                                 Player::Winamp, Player::Mpv};

inline constexpr int IndexOf(Player player) {
    return static_cast<int>(player);
}

// What the program stores and shows for a player, the same on every platform.
struct PlayerDescription {
    QString settingValue;   // the value of "player" that chooses it
    QString pathValueName;  // the setting holding its executable's full path
    QString playerSwitch;   // appended to the command line; begins with one blank unless empty
    QString captionPrefix;  // its menu entry reads prefix + stored path + "]"
};

const PlayerDescription& DescriptionOf(Player player);

}  // namespace flickshelf
