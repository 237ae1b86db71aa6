#pragma once

#include "platform/Dialogs.h"

namespace flickshelf::test {

// Dialogs that show nothing and answer as a cancel would (No, the empty text), for benchmarks and
// runs that must never stop on a question.
class SilentDialogs final : public Dialogs {
public:
    void ShowMessage(const QString&, Icon) override {}
    bool AskYesNo(const QString&, Icon) override { return false; }
    QString InputBox(const QString&, const QString&) override { return {}; }
    QString PickFolder(const QString&) override { return {}; }
    QString OpenFile(const QString&, const QStringList&, const QString&) override { return {}; }
};

}  // namespace flickshelf::test
