#include "ui/SaveFailures.h"

namespace flickshelf {

using namespace Qt::StringLiterals;

QString SaveFailureMessage(const QString& folder) {
    return u"Information could not be saved in the folder \"%1\": the disk may be full, or the "
           u"folder may not be writable. Movie information found while this lasts is shown but "
           u"not kept."_s.arg(folder);
}

void SaveFailures::Report(const QString& folder) {
    if (count_++ == 0) {
        dialogs_.ShowMessage(SaveFailureMessage(folder), Dialogs::Icon::Warning);
    }
}

}  // namespace flickshelf
