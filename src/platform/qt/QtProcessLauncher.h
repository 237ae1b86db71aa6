#pragma once

#include "platform/ProcessLauncher.h"

namespace flickshelf {

// Starts programs with QProcess::startDetached.
class QtProcessLauncher final : public ProcessLauncher {
public:
    bool StartDetached(const QString& program, const QStringList& arguments) override;
};

}  // namespace flickshelf
