#include "ui/SaveFailures.h"

namespace flickshelf {

using namespace Qt::StringLiterals;

QString SaveFailureMessage(const QString& folder, bool diskFull) {
    const QString cause = diskFull ? u"the disk is full"_s
                                   : u"the disk may be full, or the folder may not be writable"_s;
    return u"Information could not be saved in the folder \"%1\": %2. Movie information found "
           u"while this lasts is shown but not kept."_s.arg(folder, cause);
}

void SaveFailures::Report(const QString& folder, bool diskFull) {
    if (count_++ == 0) {
        dialogs_.ShowMessage(SaveFailureMessage(folder, diskFull), Dialogs::Icon::Warning);
    }
}

}  // namespace flickshelf
