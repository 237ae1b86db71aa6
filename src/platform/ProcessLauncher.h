#pragma once

#include <QString>
#include <QStringList>

namespace flickshelf {

// Starts another program without waiting for it. The arguments reach the program one by one as
// given: no shell ever sees them, so blanks, quotes and "$(...)" in a path stay plain text.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;

    // True when the program was started.
    virtual bool StartDetached(const QString& program, const QStringList& arguments) = 0;
};

}  // namespace flickshelf
