#pragma once

#include "platform/Dialogs.h"

#include <QString>

namespace flickshelf {

// The message that tells the user that information could not be saved in `folder`; it names the
// full disk when the write found one.
QString SaveFailureMessage(const QString& folder, bool diskFull = false);

// Collects the writes that failed in this run (store values, poster files). The first one is
// told in a message box; the later ones stay silent, since the user already knows and one box per
// movie of a batch would only be in the way. The count lets a batch grab stop at a failure.
class SaveFailures {
public:
    explicit SaveFailures(Dialogs& dialogs) : dialogs_(dialogs) {}

    void Report(const QString& folder, bool diskFull = false);
    int Count() const { return count_; }

private:
    Dialogs& dialogs_;
    int count_ = 0;
};

}  // namespace flickshelf
