#pragma once

#include <QString>

#include <functional>

namespace flickshelf {

// Reads one environment variable; the empty text when it is not set. Passed in so tests can
// set the proxy variables without touching the process environment.
using EnvironmentLookup = std::function<QString(const QString& name)>;

// The environment of this process.
EnvironmentLookup SystemEnvironment();

}  // namespace flickshelf
