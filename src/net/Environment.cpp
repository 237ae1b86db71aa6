/*
 * Hands out a function that reads the process environment at each call.
 */
#include "net/Environment.h"

#include <QtGlobal>

namespace flickshelf {

EnvironmentLookup SystemEnvironment() {
    return [](const QString& name) { return qEnvironmentVariable(name.toLocal8Bit().constData()); };
}

}  // namespace flickshelf
