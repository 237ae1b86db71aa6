#pragma once

#include "store/GlobalSettings.h"
#include "store/SettingsStore.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace flickshelf {

// The one owner of the global settings: reads them typed, with the defaults of GlobalSettings.h,
// and writes them, telling every change through Changed. Keeps no copy: each read asks the store,
// so a value written elsewhere is never shown stale. Those who hold state derived from a setting
// (a menu entry's caption or check, a list of sources) connect to Changed rather than being told
// by the writer.
class ProgramSettings : public QObject {
    Q_OBJECT

public:
    explicit ProgramSettings(SettingsStore& store) : store_(store) {}

    // A switch as it counts (see IsSwitchOn), and its change.
    bool IsOn(const SwitchSetting& setting) const;
    void SetOn(const SwitchSetting& setting, bool on);

    // The movie file types as the menu shows them (the default list for an absent or invalid
    // value), and the file name suffixes they stand for.
    QString MovieFileTypes() const;
    QStringList MovieFileSuffixes() const;

    // Any global value as stored, and its change; Changed follows every write.
    QString Read(const QString& name) const { return store_.ReadSetting(name); }
    void Write(const QString& name, const QString& text);

    SettingsStore& Store() { return store_; }

signals:
    // A global value was written through this owner; `name` is its value name.
    void Changed(const QString& name);

private:
    SettingsStore& store_;
};

}  // namespace flickshelf
