#pragma once

#include "player/Player.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace flickshelf {

// A place below the program-files folder where a player's executable may lie.
struct PlayerLocation {
    Player player;
    QString relativePath;
};

// Where players live on a host system. Injected, so tests run the rules of every platform over
// temporary folder trees.
struct PlayerPlatform {
    QChar separator;
    // The players this system offers, in menu order; a stored "player" naming another one counts
    // as no choice.
    QList<Player> players;
    // Tried in order on the first start; the first that exists becomes the program-files folder,
    // with a separator appended when it has none.
    QStringList programFilesCandidates;
    // Below the program-files folder, by player: used when the stored path names no file (empty
    // for a player the system does not offer).
    std::array<QString, kPlayerCount> defaultLocations;
    // Tried in this order on the first start; the last one found wins.
    QList<PlayerLocation> detectionOrder;
    // Where the executable dialog opens when that folder exists (else the program's folder).
    QString executableDialogFolder;
    // The dialog's filter text: pairs of display text and pattern, "|" between them.
    QString executableFilter;
    // Whether a chosen executable must carry the execute permission to be accepted.
    bool requiresExecutePermission = false;
};

PlayerPlatform WindowsPlayerPlatform();
PlayerPlatform LinuxPlayerPlatform();
// The table of the system the program runs on.
PlayerPlatform HostPlayerPlatform();

}  // namespace flickshelf
