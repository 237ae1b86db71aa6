#include "lookup/LookupLog.h"

namespace flickshelf {

// Nothing below critical by default: the messages appear only when asked for.
Q_LOGGING_CATEGORY(lcLookup, "flickshelf.lookup", QtCriticalMsg)

}  // namespace flickshelf
