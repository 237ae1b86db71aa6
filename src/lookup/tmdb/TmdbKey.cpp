/*
 * Supplies the API key: a non-blank environment variable wins, otherwise the store's value is read
 * on first need and held from then on. Set changes the held value before it turns to the store, so
 * a new key serves this run even when no store answers.
 */
#include "lookup/tmdb/TmdbKey.h"

namespace flickshelf {

TmdbKey::TmdbKey(SecretStore& store, EnvironmentLookup environment)
    : store_(store), environment_(std::move(environment)) {}

bool TmdbKey::ComesFromEnvironment() const {
    return environment_ && !environment_(kTmdbKeyVariable.toString()).trimmed().isEmpty();
}

QString TmdbKey::Current() {
    if (ComesFromEnvironment()) {
        return environment_(kTmdbKeyVariable.toString()).trimmed();
    }
    if (!key_) {
        const SecretStore::Reading reading = store_.Read();
        if (reading.status == SecretStore::Status::Unavailable) {
            NoteUnavailable();
        }
        // A failed read is held as an empty key too, so later calls do not wait for the store
        // again.
        key_ = reading.status == SecretStore::Status::Done ? reading.secret.trimmed() : QString();
    }
    return *key_;
}

TmdbKey::Kept TmdbKey::Set(const QString& key) {
    key_ = key.trimmed();
    const SecretStore::Status status = key_->isEmpty() ? store_.Remove() : store_.Write(*key_);
    if (status == SecretStore::Status::Unavailable) {
        NoteUnavailable();
        return Kept::ForThisRun;
    }
    return Kept::InStore;
}

bool TmdbKey::TakeUnavailableNotice() {
    if (!unavailable_ || unavailableTold_) {
        return false;
    }
    unavailableTold_ = true;
    return true;
}

void TmdbKey::NoteUnavailable() {
    unavailable_ = true;
}

}  // namespace flickshelf
