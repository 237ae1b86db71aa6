#pragma once

#include <QLoggingCategory>

namespace flickshelf {

// Failures the lookup keeps silent: a poster that could not be fetched or written. Off unless
// QT_LOGGING_RULES turns "flickshelf.lookup" on; written to standard error only.
Q_DECLARE_LOGGING_CATEGORY(lcLookup)

}  // namespace flickshelf
