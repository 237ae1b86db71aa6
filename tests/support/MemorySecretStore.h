#pragma once

#include "lookup/tmdb/SecretStore.h"

#include <QString>

#include <optional>

namespace flickshelf::test {

// A secret store in memory that answers, or that plays a desktop without a keychain.
class MemorySecretStore final : public SecretStore {
public:
    bool answers = true;
    std::optional<QString> kept;
    int reads = 0;

    Reading Read() override {
        ++reads;
        if (!answers) {
            return {};
        }
        return kept ? Reading{Status::Done, *kept} : Reading{Status::NotFound, {}};
    }
    Status Write(const QString& secret) override {
        if (!answers) {
            return Status::Unavailable;
        }
        kept = secret;
        return Status::Done;
    }
    Status Remove() override {
        if (!answers) {
            return Status::Unavailable;
        }
        kept.reset();
        return Status::Done;
    }
};

}  // namespace flickshelf::test
