/*
 * Builds a MainController over a store, library and dialogs that outlive it, with defaults that
 * keep it off the network. Create makes the controller, Start also loads it, and Restart repeats
 * that with the last options.
 */
#include "WindowHarness.h"

namespace flickshelf::test {

using namespace Qt::StringLiterals;

namespace {

// Port 9 (discard) has no listener on a test machine: every fetch fails at once.
const QString kClosedPortProxy = u"http://127.0.0.1:9"_s;

}  // namespace

WindowHarness::WindowHarness() : store_(memory_) {}

WindowHarness::WindowHarness(KeyValueStore& backend) : store_(backend) {}

WindowHarness::~WindowHarness() {
    controller_.reset();  // before the store, the library and the dialogs it holds go
}

// Names other than http_proxy read as empty, so the machine's own proxy settings have no effect.
PageFetcherOptions WindowHarness::FetcherThrough(const QString& proxyUrl) {
    PageFetcherOptions fetcher;
    fetcher.environment = [proxyUrl](const QString& name) {
        return name.compare(u"http_proxy"_s, Qt::CaseInsensitive) == 0 ? proxyUrl : QString();
    };
    return fetcher;
}

MainController::Options WindowHarness::DefaultOptions() const {
    MainController::Options options;
    options.userDataFolder = data_.path();
    options.fetcher = FetcherThrough(kClosedPortProxy);
    options.tmdb.environment = [](const QString&) { return QString(); };
    options.tmdbKeyStore = &secrets_;
    return options;
}

MainController& WindowHarness::Create(const MainController::Options& options) {
    // Without this, the old controller would live on until the new one was fully built.
    controller_.reset();
    options_ = options;
    controller_ = std::make_unique<MainController>(store_, *library_, dialogs_, options);
    return *controller_;
}

MainController& WindowHarness::Start(const MainController::Options& options) {
    Create(options).Load();
    return *controller_;
}

MainController& WindowHarness::Restart() {
    // The controller refers to the library, so it must go before emplace destroys that.
    controller_.reset();
    library_.emplace();
    return Start(options_);
}

}  // namespace flickshelf::test
