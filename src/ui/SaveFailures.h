#pragma once

#include "platform/Dialogs.h"

#include <QString>

namespace flickshelf {

// The message that tells the user that record values could not be stored in `folder`; it names
// the full disk when the write found one.
QString SaveFailureMessage(const QString& folder, bool diskFull = false);
// The message that tells the user that a poster could not be written into `folder`.
QString PosterSaveFailureMessage(const QString& folder);

// Collects the writes that failed in this run: record values (the store) and poster files. The
// first failure of each kind is told in a message box; the later ones stay silent, since the user
// already knows and one box per movie of a batch would only be in the way. A batch grab stops at
// a failed record value, never at a poster (the movie's record is kept without it).
class SaveFailures {
public:
    explicit SaveFailures(Dialogs& dialogs) : dialogs_(dialogs) {}

    void ReportValueFailure(const QString& folder, bool diskFull = false);
    void ReportPosterFailure(const QString& folder);

    int ValueFailures() const { return valueFailures_; }
    // Where the last record value failed to go; empty before the first failure.
    const QString& LastValueFailureFolder() const { return lastValueFailureFolder_; }

private:
    Dialogs& dialogs_;
    int valueFailures_ = 0;
    int posterFailures_ = 0;
    QString lastValueFailureFolder_;
};

}  // namespace flickshelf
