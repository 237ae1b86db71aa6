#pragma once

#include <functional>

namespace flickshelf {

// Runs an action when the process is ended by exit() while the hook is armed: Qt's X11 and
// Wayland platform plugins call exit(1) when the display connection is lost, without returning to
// the event loop or closing any window. The action runs only on the thread that armed the hook
// (the objects it uses are still alive there, below the exit() call). Destroying the hook
// disarms it, so a program that returns from main runs nothing. One hook at a time.
class UnplannedExitHook {
public:
    explicit UnplannedExitHook(std::function<void()> action);
    ~UnplannedExitHook();

    UnplannedExitHook(const UnplannedExitHook&) = delete;
    UnplannedExitHook& operator=(const UnplannedExitHook&) = delete;
};

}  // namespace flickshelf
