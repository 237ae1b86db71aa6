#include "store/JoinedList.h"

namespace flickshelf {

QString JoinList(const QStringList& entries) {
    return entries.join(u'|');
}

QStringList SplitList(const QString& joined) {
    if (joined.isEmpty()) {
        return {};
    }
    return joined.split(u'|');
}

}  // namespace flickshelf
