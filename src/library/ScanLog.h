#pragma once

#include <QLoggingCategory>

namespace flickshelf {

// What the folder scan leaves out without a message box: file names that cannot be named. Off
// unless QT_LOGGING_RULES turns "flickshelf.scan" on; written to standard error only.
Q_DECLARE_LOGGING_CATEGORY(lcScan)

}  // namespace flickshelf
