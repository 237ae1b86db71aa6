#pragma once

#include "store/KeyValueStore.h"

#include <QString>

namespace flickshelf {

// The program's settings and movie records over a KeyValueStore: global values in the root key,
// one sub-key per MovieKey. Keeps no state and caches nothing.
class SettingsStore {
public:
    explicit SettingsStore(KeyValueStore& backend) : backend_(backend) {}

    QString ReadSetting(const QString& name) const;
    void WriteSetting(const QString& name, const QString& text);
    QString ReadMovieValue(const QString& name, const QString& movieKey) const;
    void WriteMovieValue(const QString& name, const QString& movieKey, const QString& text);

    // Groups the calls made while the returned object lives (see KeyValueStore::BeginBatch).
    [[nodiscard]] KeyValueBatch Batch() const { return KeyValueBatch(backend_); }

    // Who hears of writes that did not reach the store (see KeyValueStore).
    void SetWriteFailureHandler(KeyValueStore::WriteFailureHandler handler) {
        backend_.SetWriteFailureHandler(std::move(handler));
    }

    // The root key path of the layout; movie records lie one level below it.
    static QString RootKeyPath();
    static QString MovieKeyPath(const QString& movieKey);

private:
    KeyValueStore& backend_;
};

}  // namespace flickshelf
