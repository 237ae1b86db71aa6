#pragma once

#include "lookup/tmdb/SecretStore.h"
#include "platform/EventPump.h"

#include <QString>

#include <chrono>

namespace flickshelf {

// The longest wait for the desktop's keychain: long enough for the user to type the keychain's
// own password when it asks for it; events run meanwhile.
inline constexpr std::chrono::seconds kKeychainWaitLimit{120};

// The service and the entry the TMDB key is kept under.
inline constexpr QStringView kKeychainService = u"Flickshelf";
inline constexpr QStringView kTmdbKeyEntry = u"TMDB API key";

// A secret kept by the desktop's keychain (the secret service or KWallet, through QtKeychain)
// under one service and entry name. Never falls back on a file: where no keychain answers, every
// call says Unavailable.
class KeychainSecretStore final : public SecretStore {
public:
    KeychainSecretStore(QString service, QString entry, EventPump pump = {});

    Reading Read() override;
    Status Write(const QString& secret) override;
    Status Remove() override;

private:
    QString service_;
    QString entry_;
    EventPump pump_;
};

}  // namespace flickshelf
