#pragma once

#include "lookup/tmdb/SecretStore.h"
#include "net/Environment.h"

#include <QString>

#include <optional>

namespace flickshelf {

// The environment variable whose key, when set, wins over a kept one.
inline constexpr QStringView kTmdbKeyVariable = u"FLICKSHELF_TMDB_KEY";

// The user's TMDB key: FLICKSHELF_TMDB_KEY when set, else the one kept in the secret store
// (read once, the first time it is needed), else one given in this run. Where the store does not
// answer, a key given lasts until the program ends, and the first such time is told once. The
// key is never written anywhere else.
class TmdbKey {
public:
    TmdbKey(SecretStore& store, EnvironmentLookup environment = SystemEnvironment());

    // The key requests go with; empty when none is set.
    QString Current();
    bool IsSet() { return !Current().isEmpty(); }
    // Whether the key in force comes from the environment (a key given then changes what is
    // kept, not what is used).
    bool ComesFromEnvironment() const;

    enum class Kept { InStore, ForThisRun };
    // Keeps `key` (blanks around it dropped); an empty one removes the kept key.
    Kept Set(const QString& key);

    // True once: the first time the store did not answer, so the caller says so one time.
    bool TakeUnavailableNotice();

private:
    void NoteUnavailable();

    SecretStore& store_;
    EnvironmentLookup environment_;
    std::optional<QString> key_;  // once read or set
    bool unavailable_ = false;
    bool unavailableTold_ = false;
};

}  // namespace flickshelf
