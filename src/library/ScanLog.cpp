#include "library/ScanLog.h"

namespace flickshelf {

// Nothing below critical by default: the messages appear only when asked for.
Q_LOGGING_CATEGORY(lcScan, "flickshelf.scan", QtCriticalMsg)

}  // namespace flickshelf
