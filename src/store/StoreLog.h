#pragma once

#include <QLoggingCategory>

namespace flickshelf {

// Failures the store keeps silent: a write that failed, a store that opened read-only, replaced or
// not at all. Off unless QT_LOGGING_RULES turns "flickshelf.store" on; written to standard error
// only.
Q_DECLARE_LOGGING_CATEGORY(lcStore)

}  // namespace flickshelf
