#pragma once

#include "player/Player.h"

#include <QString>
#include <QStringList>

namespace flickshelf {

// What a listed movie hands the player: its file, the files of its parts in order, or the folder
// of a DVD or Blu-ray disc.
struct PlayerMedia {
    enum class Kind { Files, Dvd, Bluray };
    Kind kind = Kind::Files;
    QStringList paths;  // the files, or the disc folder alone
};

// The arguments a player is started with: the movie's path, then the player's switch without its
// leading blank (no second argument when the switch is empty). Each reaches the player as one
// argument, untouched by any shell; a relative path is made absolute first, so that a file name
// starting with "-" can never read as an option.
QStringList PlayerArguments(const QString& moviePath, const QString& playerSwitch);

// The same for any media: every file in order, then the switch. A disc is its folder, except
// for mpv, which opens a disc by its scheme ("dvd://", "bd://") and the folder as the disc
// device ("--dvd-device=<folder>", "--bluray-device=<folder>").
QStringList PlayerArguments(const PlayerMedia& media, Player player, const QString& playerSwitch);

}  // namespace flickshelf
