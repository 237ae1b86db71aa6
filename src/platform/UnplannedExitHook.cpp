/*
 * Keeps one action in static storage and runs it from an atexit function, provided the hook is
 * still armed and exit() was called on the arming thread.
 */
#include "platform/UnplannedExitHook.h"

#include <cstdlib>
#include <thread>
#include <utility>

namespace flickshelf {
namespace {

// atexit takes a plain function: the armed action lives in static storage.
struct ArmedAction {
    std::function<void()> action;
    std::thread::id thread;
    bool registered = false;
};

ArmedAction& Armed() {
    static ArmedAction armed;
    return armed;
}

void RunArmedAction() {
    ArmedAction& armed = Armed();
    if (armed.action && armed.thread == std::this_thread::get_id()) {
        // Emptied before the call, so the action cannot run twice.
        std::exchange(armed.action, {})();
    }
}

}  // namespace

UnplannedExitHook::UnplannedExitHook(std::function<void()> action) {
    ArmedAction& armed = Armed();
    armed.action = std::move(action);
    armed.thread = std::this_thread::get_id();
    // Armed() was built before this registration, so at exit its destructor runs after
    // RunArmedAction.
    if (!armed.registered) {
        armed.registered = std::atexit(RunArmedAction) == 0;
    }
}

UnplannedExitHook::~UnplannedExitHook() {
    Armed().action = {};
}

}  // namespace flickshelf
