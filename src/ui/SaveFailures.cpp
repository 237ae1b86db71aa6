#include "ui/SaveFailures.h"

namespace flickshelf {

using namespace Qt::StringLiterals;

QString SaveFailureMessage(const QString& folder) {
    return u"Information could not be saved in the folder \"%1\": the disk may be full, or the "
           u"folder may not be writable. Movie information found while this lasts is shown but "
           u"not kept."_s.arg(folder);
}

QString PosterSaveFailureMessage(const QString& folder) {
    return u"A poster could not be saved in the folder \"%1\": the disk may be full, or the "
           u"folder may not be writable. Posters found while this lasts are not kept; the rest "
           u"of the movie information is kept."_s.arg(folder);
}

void SaveFailures::ReportValueFailure(const QString& folder) {
    lastValueFailureFolder_ = folder;
    if (valueFailures_++ == 0) {
        dialogs_.ShowMessage(SaveFailureMessage(folder), Dialogs::Icon::Warning);
    }
}

void SaveFailures::ReportPosterFailure(const QString& folder) {
    if (posterFailures_++ == 0) {
        dialogs_.ShowMessage(PosterSaveFailureMessage(folder), Dialogs::Icon::Warning);
    }
}

}  // namespace flickshelf
