#pragma once

#include "model/MovieLibrary.h"
#include "net/PageFetcher.h"
#include "store/KeyValueStore.h"
#include "store/SettingsStore.h"
#include "ui/MainController.h"

#include "InMemoryKeyValueStore.h"
#include "MemorySecretStore.h"
#include "ScriptedDialogs.h"

#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace flickshelf::test {

// The whole window as the program puts it together, for the tests that drive it: owns the store,
// the library, the scripted dialogs and a data folder of its own, and the controller over them,
// which goes first, before what it holds. Pages go to a closed port unless the test names a
// proxy, so a test that fetched by mistake shows an empty lookup, never traffic.
class WindowHarness {
public:
    // Over an in-memory store of its own, or over the test's backend (which outlives the harness).
    WindowHarness();
    explicit WindowHarness(KeyValueStore& backend);
    ~WindowHarness();
    WindowHarness(const WindowHarness&) = delete;
    WindowHarness& operator=(const WindowHarness&) = delete;

    // The controller's options with the harness's data folder, the closed-port fetcher and the
    // harness's secret store for the TMDB key (none kept; the environment gives none).
    MainController::Options DefaultOptions() const;
    // A fetcher that reaches the web only through this proxy (a FixtureHttpServer's ProxyUrl).
    static PageFetcherOptions FetcherThrough(const QString& proxyUrl);

    // Makes the controller; Start also runs its start-up (MainController::Load).
    MainController& Create(const MainController::Options& options);
    MainController& Create() { return Create(DefaultOptions()); }
    MainController& Start(const MainController::Options& options);
    MainController& Start() { return Start(DefaultOptions()); }
    // Ends the controller and starts a new one over the same store with an empty library, as the
    // program's next run would.
    MainController& Restart();

    MainController& Controller() { return *controller_; }
    MainWindow& Window() { return controller_->Window(); }
    SettingsStore& Store() { return store_; }
    MovieLibrary& Library() { return *library_; }
    ScriptedDialogs& Dialogs() { return dialogs_; }
    MemorySecretStore& Secrets() { return secrets_; }
    QString DataFolder() const { return data_.path(); }

private:
    QTemporaryDir data_;
    InMemoryKeyValueStore memory_;
    SettingsStore store_;
    std::optional<MovieLibrary> library_{std::in_place};
    ScriptedDialogs dialogs_;
    // Handed out by the const DefaultOptions; a test never reaches the desktop's keychain.
    mutable MemorySecretStore secrets_;
    MainController::Options options_{};
    std::unique_ptr<MainController> controller_;
};

}  // namespace flickshelf::test
