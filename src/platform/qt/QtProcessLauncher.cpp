/*
 * Refuses an empty program name; for any other, Qt's own result tells whether it started.
 */
#include "platform/qt/QtProcessLauncher.h"

#include <QProcess>

namespace flickshelf {

bool QtProcessLauncher::StartDetached(const QString& program, const QStringList& arguments) {
    if (program.isEmpty()) {
        return false;
    }
    return QProcess::startDetached(program, arguments);
}

}  // namespace flickshelf
