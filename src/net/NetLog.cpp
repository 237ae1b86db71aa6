#include "net/NetLog.h"

namespace flickshelf {

// Nothing below critical by default: the messages appear only when asked for.
Q_LOGGING_CATEGORY(lcNet, "flickshelf.net", QtCriticalMsg)

}  // namespace flickshelf
