/*
 * Collects the accessibility events that Qt reports into one process-wide list, which tests reach
 * by reference. Qt creates the bridge through the plugin, and each notification appends its type
 * and object.
 */
#include "RecordingAccessibleBridge.h"

#include <QAccessibleBridge>
#include <QAccessibleBridgePlugin>
#include <QtPlugin>

namespace flickshelf::test {

std::vector<AccessibleAnnouncement>& AccessibleAnnouncements() {
    static std::vector<AccessibleAnnouncement> announcements;
    return announcements;
}

class RecordingAccessibleBridge : public QAccessibleBridge {
public:
    void setRootObject(QAccessibleInterface*) override {}
    void notifyAccessibilityUpdate(QAccessibleEvent* event) override {
        // The pointer is borrowed: use it to identify the object, not to reach it once that object
        // may be gone.
        AccessibleAnnouncements().push_back({event->type(), event->object()});
    }
};

class RecordingAccessibleBridgePlugin : public QAccessibleBridgePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QAccessibleBridgeFactoryInterface" FILE
                          "RecordingAccessibleBridge.json")

public:
    // Qt keeps the bridge to the end and never deletes it: one for the whole run, kept here.
    QAccessibleBridge* create(const QString&) override {
        static auto* const bridge = new RecordingAccessibleBridge;
        return bridge;
    }
};

}  // namespace flickshelf::test

// Registers the plugin inside the program, so Qt needs no plugin file on disk.
Q_IMPORT_PLUGIN(RecordingAccessibleBridgePlugin)

#include "RecordingAccessibleBridge.moc"
