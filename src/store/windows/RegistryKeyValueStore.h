#pragma once

#include "store/KeyValueStore.h"

#include <QString>

#include <memory>

namespace flickshelf {

// The KeyValueStore of the program on Windows: the registry below HKEY_CURRENT_USER, with key
// paths, value names and texts passed through the system's ANSI code page.
class RegistryKeyValueStore final : public KeyValueStore {
public:
    QString RegistryReadString(const QString& keyPath, const QString& valueName) override;
    void RegistryWriteString(const QString& keyPath, const QString& valueName,
                             const QString& text) override;
};

inline std::unique_ptr<KeyValueStore> MakeRegistryStore() {
    return std::make_unique<RegistryKeyValueStore>();
}

}  // namespace flickshelf
