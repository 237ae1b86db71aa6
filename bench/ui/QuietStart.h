#pragma once

#include "FixtureHttpServer.h"
#include "platform/Dialogs.h"
#include "store/SettingsStore.h"
#include "ui/MainController.h"

#include <QString>

namespace flickshelf::bench {

// Dialogs that never open: each request is counted and answered as a cancel, so a case can tell
// that a real run would have stopped to ask the user.
class NoDialogs final : public Dialogs {
public:
    int Requested() const { return requested_; }

    void ShowMessage(const QString&, Icon) override { ++requested_; }
    bool AskYesNo(const QString&, Icon) override {
        ++requested_;
        return false;
    }
    QString InputBox(const QString&, const QString&) override { return Cancelled(); }
    QString PickFolder(const QString&) override { return Cancelled(); }
    QString OpenFile(const QString&, const QStringList&, const QString&) override {
        return Cancelled();
    }

private:
    QString Cancelled() {
        ++requested_;
        return {};
    }

    int requested_ = 0;
};

// Settings that let start-up run without asking anything: the program-files folder, a player
// whose executable exists in `folder`, the font and its size.
void StoreQuietSettings(SettingsStore& store, const QString& folder);

// Controller options for the data folder `folder` whose page fetcher goes through `proxy`: a
// request that should not have happened shows up there instead of on the network.
MainController::Options OfflineOptions(const QString& folder, const test::FixtureHttpServer& proxy);

// True when no dialog was asked for and nothing reached the proxy.
bool RanQuietly(const NoDialogs& dialogs, const test::FixtureHttpServer& proxy);

}  // namespace flickshelf::bench
