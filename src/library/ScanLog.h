#pragma once

#include <QLoggingCategory>

namespace flickshelf {

// What the folder scan leaves out without a message box: file names that cannot be named.
// Warnings are written to standard error unless QT_LOGGING_RULES turns "flickshelf.scan" off.
Q_DECLARE_LOGGING_CATEGORY(lcScan)

}  // namespace flickshelf
