#pragma once

#include <QLoggingCategory>

namespace flickshelf {

// What the TMDB source keeps silent: a request that failed, ran out of time or was answered with
// something that is no JSON, a rejected key, a wait for the rate limit. Never the key itself.
// Off unless QT_LOGGING_RULES turns "flickshelf.tmdb" on; written to standard error only.
Q_DECLARE_LOGGING_CATEGORY(lcTmdb)

}  // namespace flickshelf
