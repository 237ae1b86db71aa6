/*
 * Checks where the TMDb key is taken from and how long it lasts: the environment comes first, then
 * the secret store, and memory alone when the store does not answer. TmdbKey gets a store and an
 * environment made for the test, so the machine's own do not influence the result. Only the last
 * test uses the real KeychainSecretStore.
 */
#include "lookup/tmdb/KeychainSecretStore.h"
#include "lookup/tmdb/TmdbKey.h"

#include "MemorySecretStore.h"
#include "TmdbFixtures.h"

#include <gtest/gtest.h>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

TEST(TmdbKeyTest, KeepsTheKeyInTheStoreAndReadsItOnce) {
    test::MemorySecretStore store;
    store.kept = u"kept-key"_s;
    TmdbKey key(store, test::VariablesOnly());
    EXPECT_EQ(key.Current(), u"kept-key"_s);
    EXPECT_EQ(key.Current(), u"kept-key"_s);
    // The second Current() was answered from memory, without another read of the store.
    EXPECT_EQ(store.reads, 1);

    EXPECT_EQ(key.Set(u"  new-key \n"_s), TmdbKey::Kept::InStore);
    EXPECT_EQ(store.kept, u"new-key"_s);
    EXPECT_EQ(key.Current(), u"new-key"_s);

    // Setting an empty key removes the stored one instead of keeping an empty text, and still
    // counts as InStore.
    EXPECT_EQ(key.Set(u""_s), TmdbKey::Kept::InStore);
    EXPECT_EQ(store.kept, std::nullopt);
    EXPECT_FALSE(key.IsSet());
    EXPECT_FALSE(key.TakeUnavailableNotice());
}

TEST(TmdbKeyTest, TheEnvironmentWins) {
    test::MemorySecretStore store;
    store.kept = u"kept-key"_s;
    TmdbKey key(store, test::VariablesOnly({{u"FLICKSHELF_TMDB_KEY"_s, u" from-env "_s}}));
    EXPECT_TRUE(key.ComesFromEnvironment());
    EXPECT_EQ(key.Current(), u"from-env"_s);
    key.Set(u"typed"_s);
    EXPECT_EQ(key.Current(), u"from-env"_s);
    // The typed key is stored although the environment hides it for this run.
    EXPECT_EQ(store.kept, u"typed"_s);
    EXPECT_EQ(store.reads, 0);
}

TEST(TmdbKeyTest, WithoutAKeychainAKeyLastsForTheRunAndThatIsToldOnce) {
    test::MemorySecretStore store;
    store.answers = false;
    TmdbKey key(store, test::VariablesOnly());
    EXPECT_FALSE(key.IsSet());
    // The store fails, yet the key is usable at once; only the returned value tells that it will
    // not outlast the run.
    EXPECT_EQ(key.Set(u"session-key"_s), TmdbKey::Kept::ForThisRun);
    EXPECT_EQ(key.Current(), u"session-key"_s);
    EXPECT_TRUE(key.TakeUnavailableNotice());
    EXPECT_FALSE(key.TakeUnavailableNotice());
    EXPECT_EQ(key.Set(u"other"_s), TmdbKey::Kept::ForThisRun);
    // A second key that cannot be stored does not bring the notice back.
    EXPECT_FALSE(key.TakeUnavailableNotice());
    EXPECT_EQ(key.Current(), u"other"_s);
}

// The test process has no session bus: the keychain answers Unavailable at once, never with a
// file of its own.
TEST(KeychainSecretStoreTest, SaysUnavailableWhereNoKeychainAnswers) {
    // With a session bus, the Write below could leave its test secret in the user's own keychain.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        GTEST_SKIP() << "a session bus is running here; its keychain is not to be touched";
    }
    KeychainSecretStore store(u"Flickshelf test"_s, u"TMDB API key"_s);
    EXPECT_EQ(store.Read().status, SecretStore::Status::Unavailable);
    EXPECT_EQ(store.Write(u"secret"_s), SecretStore::Status::Unavailable);
}

}  // namespace
}  // namespace flickshelf
