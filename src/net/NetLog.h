#pragma once

#include <QLoggingCategory>

namespace flickshelf {

// Failures the fetch keeps silent: an address it cannot use, a lost or refused connection, a
// proxy's refusal, no answer in time. Off unless QT_LOGGING_RULES turns "flickshelf.net" on;
// written to standard error only.
Q_DECLARE_LOGGING_CATEGORY(lcNet)

}  // namespace flickshelf
