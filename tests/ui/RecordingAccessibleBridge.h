#pragma once

#include <QAccessible>
#include <QObject>

#include <vector>

namespace flickshelf::test {

// What the desktop's accessibility bridge was told, in order: each event's type and object.
// Gathered by a bridge plugin built into the test program, which Qt loads as it loads the
// AT-SPI bridge.
struct AccessibleAnnouncement {
    QAccessible::Event type;
    QObject* object;
};

std::vector<AccessibleAnnouncement>& AccessibleAnnouncements();

}  // namespace flickshelf::test
