#pragma once

#include <QString>
#include <QStringList>

namespace flickshelf {

// The arguments a player is started with: the movie's path, then the player's switch without its
// leading blank (no second argument when the switch is empty). Each reaches the player as one
// argument, untouched by any shell; a relative path is made absolute first, so that a file name
// starting with "-" can never read as an option.
QStringList PlayerArguments(const QString& moviePath, const QString& playerSwitch);

}  // namespace flickshelf
