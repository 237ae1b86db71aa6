#include "library/ScanLog.h"

namespace flickshelf {

Q_LOGGING_CATEGORY(lcScan, "flickshelf.scan", QtWarningMsg)

}  // namespace flickshelf
