#include "store/StoreLog.h"

namespace flickshelf {

// Nothing below critical by default: the messages appear only when asked for.
Q_LOGGING_CATEGORY(lcStore, "flickshelf.store", QtCriticalMsg)

}  // namespace flickshelf
