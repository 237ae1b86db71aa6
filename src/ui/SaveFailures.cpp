/*
 * Words the messages about failed saves and counts the failures of values and posters apart, where
 * a counter that has left zero keeps its own kind silent and leaves the other kind free to speak.
 */
#include "ui/SaveFailures.h"

namespace flickshelf {

using namespace Qt::StringLiterals;

QString SaveFailureMessage(const QString& folder, bool diskFull) {
    const QString cause = diskFull ? u"the disk is full"_s
                                   : u"the disk may be full, or the folder may not be writable"_s;
    // Both places are filled in one pass, so a folder name that itself contains %2 stays as it is.
    return u"Information could not be saved in the folder \"%1\": %2. Movie information found "
           u"while this lasts is shown but not kept."_s.arg(folder, cause);
}

QString PosterSaveFailureMessage(const QString& folder) {
    return u"A poster could not be saved in the folder \"%1\": the disk may be full, or the "
           u"folder may not be writable. Posters found while this lasts are not kept; the rest "
           u"of the movie information is kept."_s.arg(folder);
}

void SaveFailures::ReportValueFailure(const QString& folder, bool diskFull) {
    lastValueFailureFolder_ = folder;
    // The count rises before the box opens, so a failure reported while the box is still up stays
    // silent.
    if (valueFailures_++ == 0) {
        dialogs_.ShowMessage(SaveFailureMessage(folder, diskFull), Dialogs::Icon::Warning);
    }
}

void SaveFailures::ReportPosterFailure(const QString& folder) {
    if (posterFailures_++ == 0) {
        dialogs_.ShowMessage(PosterSaveFailureMessage(folder), Dialogs::Icon::Warning);
    }
}

}  // namespace flickshelf
