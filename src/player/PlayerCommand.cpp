#include "player/PlayerCommand.h"

#include <QDir>
#include <QFileInfo>

namespace flickshelf {

QStringList PlayerArguments(const QString& moviePath, const QString& playerSwitch) {
    QString path = moviePath;
    if (!path.isEmpty() && QDir::isRelativePath(path)) {
        path = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    }
    QStringList arguments{path};
    const QString switchArgument =
        playerSwitch.startsWith(u' ') ? playerSwitch.mid(1) : playerSwitch;
    if (!switchArgument.isEmpty()) {
        arguments << switchArgument;
    }
    return arguments;
}

}  // namespace flickshelf
