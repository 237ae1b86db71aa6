/*
 * Holds the fixed table of player descriptions and looks them up by enum position.
 */
#include "player/Player.h"

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// Rows must stand in the order of the Player enum, because DescriptionOf indexes by its value: VLC
// is 1, the second row.
const std::array<PlayerDescription, kPlayerCount> kDescriptions = {{
    {u"WMP"_s, u"WMP_path"_s, u" /fullscreen"_s, u"WMP: ["_s},
    {u"VLC"_s, u"VLC_path"_s, u" --fullscreen"_s, u"VLC: ["_s},
    {u"Winamp"_s, u"Winamp_path"_s, QString(), u"Winamp: ["_s},
    {u"mpv"_s, u"mpv_path"_s, u" --fullscreen"_s, u"mpv: ["_s},
}};

}  // namespace

const PlayerDescription& DescriptionOf(Player player) {
    return kDescriptions.at(static_cast<size_t>(IndexOf(player)));
}

}  // namespace flickshelf
