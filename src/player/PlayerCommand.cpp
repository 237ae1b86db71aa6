/*
 * Builds a player's argument list: the media first, with relative paths made absolute, then the
 * switch.
 */
#include "player/PlayerCommand.h"

#include <QDir>
#include <QFileInfo>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

QString AbsolutePath(const QString& path) {
    // An empty path stays empty instead of turning into the current folder.
    if (!path.isEmpty() && QDir::isRelativePath(path)) {
        return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    }
    return path;
}

void AppendSwitch(QStringList& arguments, const QString& playerSwitch) {
    // One leading blank is dropped: " --fullscreen" becomes "--fullscreen". The rest stays a
    // single argument even if it holds further blanks.
    const QString switchArgument =
        playerSwitch.startsWith(u' ') ? playerSwitch.mid(1) : playerSwitch;
    if (!switchArgument.isEmpty()) {
        arguments << switchArgument;
    }
}

}  // namespace

QStringList PlayerArguments(const QString& moviePath, const QString& playerSwitch) {
    QStringList arguments{AbsolutePath(moviePath)};
    AppendSwitch(arguments, playerSwitch);
    return arguments;
}

QStringList PlayerArguments(const PlayerMedia& media, Player player, const QString& playerSwitch) {
    QStringList arguments;
    if (media.kind != PlayerMedia::Kind::Files && player == Player::Mpv && !media.paths.isEmpty()) {
        const QString folder = AbsolutePath(media.paths.first());
        if (media.kind == PlayerMedia::Kind::Dvd) {
            arguments << u"dvd://"_s << u"--dvd-device="_s + folder;
        } else {
            arguments << u"bd://"_s << u"--bluray-device="_s + folder;
        }
    } else {
        for (const QString& path : media.paths) {
            arguments << AbsolutePath(path);
        }
    }
    AppendSwitch(arguments, playerSwitch);
    return arguments;
}

}  // namespace flickshelf
