#include "player/PlayerPlatform.h"

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

const QString kExecutableFilter = u"Executable Files (*.exe)|*.exe|all files (*.*)|*.*"_s;
// The execute permission cannot be a pattern: the dialog shows every file under this entry and
// the chosen one is checked afterwards.
const QString kPermissionFilter = u"Executable files|*|"_s;

}  // namespace

PlayerPlatform WindowsPlayerPlatform() {
    PlayerPlatform table;
    table.separator = u'\\';
    table.players = {Player::WMP, Player::VLC, Player::Winamp};
    table.programFilesCandidates = {u"C:\\Program Files (x86)\\"_s, u"C:\\Program Files"_s};
    table.defaultLocations = {u"Windows Media Player\\wmplayer.exe"_s, u"VideoLan\\VLC\\vlc.exe"_s,
                              u"Winamp\\winamp.exe"_s, QString()};
    table.detectionOrder = {
        {Player::Winamp, u"Winamp\\winamp.exe"_s},
        {Player::WMP, u"Windows Media Player\\wmplayer.exe"_s},
        {Player::VLC, u"VideoLan\\VLC\\vlc.exe"_s},
        {Player::VLC, u"VLC\\vlc.exe"_s},
    };
    table.executableDialogFolder = u"C:\\Program Files (x86)"_s;
    table.executableFilter = kExecutableFilter;
    table.requiresExecutePermission = false;
    return table;
}

PlayerPlatform LinuxPlayerPlatform() {
    PlayerPlatform table;
    table.separator = u'/';
    table.players = {Player::WMP, Player::VLC, Player::Winamp, Player::Mpv};
    table.programFilesCandidates = {u"/usr/"_s};
    // The Windows-only players keep their places; they are simply never found here.
    table.defaultLocations = {u"Windows Media Player/wmplayer.exe"_s, u"bin/vlc"_s,
                              u"Winamp/winamp.exe"_s, u"bin/mpv"_s};
    // mpv first: the last player found wins, so VLC stays the choice where both are installed.
    table.detectionOrder = {
        {Player::Mpv, u"bin/mpv"_s},
        {Player::Mpv, u"local/bin/mpv"_s},
        {Player::Winamp, u"Winamp/winamp.exe"_s},
        {Player::WMP, u"Windows Media Player/wmplayer.exe"_s},
        {Player::VLC, u"bin/vlc"_s},
        {Player::VLC, u"local/bin/vlc"_s},
    };
    table.executableDialogFolder = u"/usr/bin"_s;
    table.executableFilter = kPermissionFilter + kExecutableFilter;
    table.requiresExecutePermission = true;
    return table;
}

PlayerPlatform HostPlayerPlatform() {
#ifdef Q_OS_WIN
    return WindowsPlayerPlatform();
#else
    return LinuxPlayerPlatform();
#endif
}

}  // namespace flickshelf
