#include "lookup/tmdb/TmdbLog.h"

namespace flickshelf {

// Nothing below critical by default: the messages appear only when asked for.
Q_LOGGING_CATEGORY(lcTmdb, "flickshelf.tmdb", QtCriticalMsg)

}  // namespace flickshelf
