// The SQLite store under failure: a writer killed right after a write, damaged files, read-only
// folders and files, a data folder that cannot be made.
#include "LogCapture.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

#include <signal.h>
#include <sqlite3.h>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;
using test::MoviePath;
using test::RootPath;

// An unopenable path and an empty file both give an empty array. The NotAFile case relies on it: a
// directory cannot be opened, so its "bytes" compare as empty before and after the rename.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the file or cuts an existing one to nothing first, but does not make missing folders. A
// short write counts as failure.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The write happens in a child process because only a separate process can be killed without
// running destructors, and so without the store's orderly close.
TEST(SqliteStoreDurability, WriteSurvivesKillRightAfterItReturns) {
    QTemporaryDir folder;
    // The snowman takes three bytes in UTF-8, so the text also checks that the encoding survives
    // the child's arguments, the database and the read back.
    const QString text = u"durable ☃ "_s + QString(2000, u'x');
    QProcess child;
    child.start(QString::fromUtf8(FLICKSHELF_STORE_WRITE_CHILD),
                {folder.path(), MoviePath(u"Kill.avi"_s), u"plot"_s, text});
    ASSERT_TRUE(child.waitForStarted());
    // waitForReadyRead may return with only part of a line, hence the loop until a whole one is
    // there. The limit of 30 seconds applies to each wait, not to the loop as a whole.
    while (!child.canReadLine()) {
        ASSERT_TRUE(child.waitForReadyRead(30000)) << "the child never reported its write";
    }
    // The kill may come only after this line; earlier, the write might not have returned yet and
    // its loss would prove nothing.
    ASSERT_EQ(child.readLine(), "written\n");
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished());
    // CrashExit shows that the signal ended the child. Had it exited by itself, it could have
    // closed the store cleanly and the check of the log below would lose its meaning.
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
    // The write still sits in the log; no clean close folded it into the file.
    EXPECT_TRUE(QFileInfo::exists(StoreFilePath(folder.path()) + u"-wal"_s));

    StoreOpenResult opened = OpenSqliteStore(folder.path());
    ASSERT_EQ(opened.status, StoreOpenStatus::Opened) << opened.detail.toStdString();
    // Written as "Kill.avi" and "plot", read as "kill.avi" and "PLOT": keys and value names are
    // found regardless of letter case.
    EXPECT_EQ(opened.store->RegistryReadString(MoviePath(u"kill.avi"_s), u"PLOT"_s), text);
}

// Leaves a store at the folder's store path with values in more than a few pages.
void MakeFilledStore(const QString& folder) {
    StoreOpenResult opened = OpenSqliteStore(folder);
    // Declared after `opened` and so destroyed before it: the batch ends while the store it refers
    // to still exists.
    KeyValueBatch batch(*opened.store);
    for (int i = 0; i < 200; ++i) {
        // 200 values of 2000 characters make 400,000 characters, more than 24 pages of the 16384
        // bytes that OverwritePageHeaders steps by. Halving the file or overwriting from the
        // fourth page on therefore hits stored values.
        opened.store->RegistryWriteString(MoviePath(u"m%1.avi"_s.arg(i)), u"plot"_s,
                                          QString(2000, u'p'));
    }
}

struct DamageCase {
    const char* name;
    // Runs twice in each test, the second time in a folder that already holds a kept copy, so it
    // must not depend on an empty folder.
    std::function<void(const QString& folder)> damage;
};

const DamageCase kDamageCases[] = {
    {"NotADatabase",
     [](const QString& folder) {
         const QString path = StoreFilePath(folder);
         WriteFile(path, QByteArray(8192, 'g'));
         // Gives the test a log with known content, so that the comparison of the kept log has
         // something to compare.
         WriteFile(path + u"-wal"_s, QByteArray(100, 'w'));
     }},
    {"TruncatedDatabase",
     [](const QString& folder) {
         MakeFilledStore(folder);
         QFile file(StoreFilePath(folder));
         // The first half keeps a valid SQLite header, so the file still looks like a database,
         // but it is shorter than the page count in that header says.
         file.resize(file.size() / 2);
     }},
    {"NotAFile", [](const QString& folder) { QDir(folder).mkdir(u"store.sqlite3"_s); }},
};

// GoogleTest finds this overload through the argument's namespace and uses it to print the
// parameter; without it, a failure would show the raw bytes of the struct.
void PrintTo(const DamageCase& damageCase, std::ostream* out) {
    *out << damageCase.name;
}

class DamagedStore : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStore, IsKeptAsideAndReplacedByANewStore) {
    QTemporaryDir folder;
    const QString path = StoreFilePath(folder.path());
    GetParam().damage(folder.path());
    // Both files must be read before the open, which moves them to other names.
    const QByteArray damagedBytes = FileBytes(path);
    const QByteArray logBytes = FileBytes(path + u"-wal"_s);
    const QString kept = path + u".damaged-20261222-001500"_s;
    // A fixed clock makes the kept name predictable: a quarter past midnight turns into the
    // "001500" at its end.
    const QDateTime now(QDate(2026, 12, 22), QTime(0, 15, 0));

    StoreOpenResult opened = OpenSqliteStore(folder.path(), now);

    ASSERT_EQ(opened.status, StoreOpenStatus::ReplacedDamagedStore) << opened.detail.toStdString();
    EXPECT_EQ(opened.keptDamagedFile, kept);
    EXPECT_TRUE(opened.userMessage.contains(QDir::toNativeSeparators(kept)));
    EXPECT_EQ(FileBytes(kept), damagedBytes);
    // Empty means that this case left no log beside the store, so there is no kept log to ask for.
    if (!logBytes.isEmpty()) {
        EXPECT_EQ(FileBytes(kept + u"-wal"_s), logBytes);  // kept as found, not folded in
    }
    opened.store->RegistryWriteString(RootPath(), u"font"_s, u"Arial"_s);
    EXPECT_EQ(opened.store->RegistryReadString(RootPath(), u"font"_s), u"Arial"_s);
    // The truncated store once held a plot for m1.avi; an empty answer shows that nothing of the
    // old content was carried over.
    EXPECT_EQ(opened.store->RegistryReadString(MoviePath(u"m1.avi"_s), u"plot"_s), QString());

    // A second damage in the same second keeps both files.
    opened.store.reset();
    // The replacement has to go before the damage is repeated: mkdir, for one, cannot make a
    // folder where a file of that name stands. The store was closed above so that no open
    // connection still uses the file.
    ASSERT_TRUE(QFile::remove(path));
    GetParam().damage(folder.path());
    // The same `now` leads to the same kept name, which is taken by now. The second copy gets "-2"
    // appended, and the first must still hold its old bytes.
    StoreOpenResult again = OpenSqliteStore(folder.path(), now);
    ASSERT_EQ(again.status, StoreOpenStatus::ReplacedDamagedStore);
    EXPECT_EQ(again.keptDamagedFile, kept + u"-2"_s);
    EXPECT_EQ(FileBytes(kept), damagedBytes);
}

// The case names become part of the test names, as in
// "Table/DamagedStore.IsKeptAsideAndReplacedByANewStore/NotAFile", so they must be unique and
// consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, DamagedStore, ::testing::ValuesIn(kDamageCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

struct ReadOnlyCase {
    const char* name;
    // True takes the write permission from the folder and leaves the file's own mode alone; false
    // does the reverse.
    bool folderReadOnly;
};

const ReadOnlyCase kReadOnlyCases[] = {{"ReadOnlyFolder", true}, {"ReadOnlyFile", false}};

void PrintTo(const ReadOnlyCase& readOnlyCase, std::ostream* out) {
    *out << readOnlyCase.name;
}

class ReadOnlyStore : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(ReadOnlyStore, ReadsWhatItHoldsAndDropsWrites) {
    QTemporaryDir folder;
    const QString path = StoreFilePath(folder.path());
    {
        // The inner scope closes the store before the permissions change, so that the later open
        // starts from the files alone.
        StoreOpenResult opened = OpenSqliteStore(folder.path());
        opened.store->RegistryWriteString(RootPath(), u"font"_s, u"Courier New"_s);
        opened.store->RegistryWriteString(MoviePath(u"a.avi"_s), u"title"_s, u"Alpha"_s);
    }
    const QString locked = GetParam().folderReadOnly ? folder.path() : path;
    const QFile::Permissions before = QFile::permissions(locked);
    // A folder needs the execute permission for the files in it to be reached at all; on the
    // database file it makes no difference to reading.
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    {
        const test::FilePermissionsEnforced enforced;
        if (!enforced.Active()) {
            // GTEST_SKIP returns from the test, so the restoring call further down would not run.
            // Without this one, the temporary folder could not be emptied when the test ends.
            QFile::setPermissions(locked, before);
            GTEST_SKIP() << "this process cannot give up its right to override file permissions";
        }
        StoreOpenResult opened = OpenSqliteStore(folder.path());

        EXPECT_EQ(opened.status, StoreOpenStatus::ReadOnly) << opened.detail.toStdString();
        EXPECT_TRUE(opened.userMessage.contains(QDir::toNativeSeparators(path)));
        // The message names what is write-protected.
        const QString named = GetParam().folderReadOnly
                                  ? u"the folder "_s + QDir::toNativeSeparators(folder.path())
                                  : u"the file itself"_s;
        // ReadOnlyFolder expects the folder's path after "the folder", ReadOnlyFile the words "the
        // file itself", so a message that blames the wrong one fails.
        EXPECT_TRUE(opened.userMessage.contains(named)) << opened.userMessage.toStdString();
        SqliteKeyValueStore& store = *opened.store;
        EXPECT_EQ(store.RegistryReadString(RootPath(), u"FONT"_s), u"Courier New"_s);
        EXPECT_EQ(store.RegistryReadString(MoviePath(u"A.avi"_s), u"title"_s), u"Alpha"_s);
        // One write to an existing value and one to a new key: the first must leave the old value
        // readable, the second must not make the key appear.
        store.RegistryWriteString(RootPath(), u"font"_s, u"Arial"_s);
        store.RegistryWriteString(MoviePath(u"b.avi"_s), u"title"_s, u"Beta"_s);
        EXPECT_EQ(store.RegistryReadString(RootPath(), u"font"_s), u"Courier New"_s);
        EXPECT_FALSE(store.HasKey(MoviePath(u"b.avi"_s)));
    }
    ASSERT_TRUE(QFile::setPermissions(locked, before));
    // With the old permissions back the same store opens for writing, so the read-only run left
    // nothing behind that holds it back.
    EXPECT_EQ(OpenSqliteStore(folder.path()).status, StoreOpenStatus::Opened);
}

INSTANTIATE_TEST_SUITE_P(Table, ReadOnlyStore, ::testing::ValuesIn(kReadOnlyCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(SqliteStoreOpening, StoreOfANewerVersionIsOnlyReadAndNeverChanged) {
    QTemporaryDir folder;
    const QString path = StoreFilePath(folder.path());
    // The result is a temporary, so the store closes at the end of this statement, before the raw
    // SQL changes its journal mode and version.
    OpenSqliteStore(folder.path()).store->RegistryWriteString(RootPath(), u"font"_s, u"Arial"_s);
    // A journal mode of its own, which an open that sets up the store would switch.
    ASSERT_TRUE(test::RunRawSql(
        folder.path(), u"PRAGMA journal_mode = DELETE; UPDATE schema_version SET version = 99"_s));
    const QByteArray bytes = FileBytes(path);

    {
        StoreOpenResult opened = OpenSqliteStore(folder.path());

        EXPECT_EQ(opened.status, StoreOpenStatus::ReadOnly);
        EXPECT_TRUE(opened.userMessage.contains(u"newer version of Flickshelf"_s))
            << opened.userMessage.toStdString();
        EXPECT_TRUE(opened.userMessage.contains(u"nothing will be saved"_s));
        EXPECT_EQ(opened.store->RegistryReadString(RootPath(), u"font"_s), u"Arial"_s);
        opened.store->RegistryWriteString(RootPath(), u"font"_s, u"Courier New"_s);
        EXPECT_EQ(opened.store->RegistryReadString(RootPath(), u"font"_s), u"Arial"_s);
        EXPECT_EQ(FileBytes(path), bytes);
    }
    // Compared again after the close, because closing is a moment of its own at which a database
    // may still write to its file.
    EXPECT_EQ(FileBytes(path), bytes);
}

// Writes `text` as the root's "font" and closes without folding the log into the file, as a
// writer that ended without its last close leaves it.
void WriteLeavingTheLog(const QString& folder, const QString& text) {
    sqlite3* raw = nullptr;
    // Without SQLITE_OPEN_CREATE a missing store fails here instead of being replaced by an empty
    // database.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(StoreFilePath(folder)).constData(), &raw,
                              SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    const SqliteConnection db(raw);
    // By default the last connection to close copies the log into the database and deletes it. The
    // setting belongs to the connection, so it has to be made before `db` goes away.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // An UPDATE that matches no row also returns SQLITE_OK, so callers must have stored a "font"
    // before. `text` goes into the statement as it is and must not contain a single quote.
    const QByteArray sql = "UPDATE registry_values SET data = '" + text.toUtf8() +
                           "' WHERE folded_value_name = 'font'";
    ASSERT_EQ(ExecuteSql(db.get(), sql.constData()), SQLITE_OK);
}

// The parameter tells whether the log's "-shm" index file is still there when the folder becomes
// read-only.
class ReadOnlyFolderWithALog : public ::testing::TestWithParam<bool> {};

TEST_P(ReadOnlyFolderWithALog, ReadsTheLatestCommittedValues) {
    const bool logIndexLeft = GetParam();
    QTemporaryDir folder;
    const QString path = StoreFilePath(folder.path());
    OpenSqliteStore(folder.path()).store->RegistryWriteString(RootPath(), u"font"_s, u"Old"_s);
    WriteLeavingTheLog(folder.path(), u"Latest"_s);
    // A failed assertion inside WriteLeavingTheLog ends only that helper, not this test. This
    // check makes sure there really is a log to read before the test goes on.
    ASSERT_GT(QFileInfo(path + u"-wal"_s).size(), 0);
    if (!logIndexLeft) {
        // SQLite normally rebuilds a missing index beside the log, which it cannot do once the
        // folder refuses new files. The values in the log must be found even so.
        ASSERT_TRUE(QFile::remove(path + u"-shm"_s));
    }
    const QFile::Permissions before = QFile::permissions(folder.path());
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    {
        const test::FilePermissionsEnforced enforced;
        if (!enforced.Active()) {
            QFile::setPermissions(folder.path(), before);
            GTEST_SKIP() << "this process cannot give up its right to override file permissions";
        }
        StoreOpenResult opened = OpenSqliteStore(folder.path());

        EXPECT_EQ(opened.status, StoreOpenStatus::ReadOnly) << opened.detail.toStdString();
        // "Latest" was committed only to the log. Getting "Old" would mean that the database file
        // was read and its log passed over.
        EXPECT_EQ(opened.store->RegistryReadString(RootPath(), u"font"_s), u"Latest"_s);
    }
    ASSERT_TRUE(QFile::setPermissions(folder.path(), before));
}

INSTANTIATE_TEST_SUITE_P(Table, ReadOnlyFolderWithALog, ::testing::Bool(),
                         [](const auto& testCase) {
                             return std::string(testCase.param ? "WithItsIndexFile"
                                                               : "WithoutItsIndexFile");
                         });

// A start that found the file write-protected may leave its log and the log's index with the
// file's mode then; once the file is writable again, the next start writes, and what was
// committed in the log stays.
TEST(SqliteStoreOpening, FileWritableAgainIsOpenedForWritingDespiteLeftoverModes) {
    QTemporaryDir folder;
    const QString path = StoreFilePath(folder.path());
    OpenSqliteStore(folder.path()).store->RegistryWriteString(RootPath(), u"font"_s, u"Old"_s);
    WriteLeavingTheLog(folder.path(), u"Latest"_s);
    // Stays in force to the end of the test, so the last open also has to cope with the modes as
    // they are. No permission has been changed yet, so the skip below has nothing to restore.
    const test::FilePermissionsEnforced enforced;
    if (!enforced.Active()) {
        GTEST_SKIP() << "this process cannot give up its right to override file permissions";
    }
    const QFile::Permissions writable = QFile::permissions(path);
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner));
    {
        StoreOpenResult opened = OpenSqliteStore(folder.path());
        ASSERT_EQ(opened.status, StoreOpenStatus::ReadOnly) << opened.detail.toStdString();
        EXPECT_EQ(opened.store->RegistryReadString(RootPath(), u"font"_s), u"Latest"_s);
    }
    ASSERT_TRUE(QFile::setPermissions(path, writable));
    // Sets the leftover modes outright, so the test does not depend on what the read-only open did
    // with these files. Either may be missing, hence the check for existence.
    for (const QString& suffix : {u"-wal"_s, u"-shm"_s}) {
        if (QFileInfo::exists(path + suffix)) {
            ASSERT_TRUE(QFile::setPermissions(path + suffix, QFile::ReadOwner | QFile::ExeOwner));
        }
    }
    // Only with content still in the log does the later read of "Latest" show that committed
    // values survive the change of modes.
    ASSERT_GT(QFileInfo(path + u"-wal"_s).size(), 0);

    StoreOpenResult opened = OpenSqliteStore(folder.path());

    ASSERT_EQ(opened.status, StoreOpenStatus::Opened)
        << opened.detail.toStdString() << " " << opened.userMessage.toStdString();
    EXPECT_EQ(opened.store->RegistryReadString(RootPath(), u"font"_s), u"Latest"_s);
    opened.store->RegistryWriteString(RootPath(), u"font"_s, u"Arial"_s);
    EXPECT_EQ(opened.store->RegistryReadString(RootPath(), u"font"_s), u"Arial"_s);
}

// Overwrites the header of every page from the fourth on: the schema and the version row stay
// readable, the tables of keys and values do not.
void OverwritePageHeaders(const QString& path) {
    // ReadWrite keeps the existing content, where WriteOnly alone would cut the file to nothing.
    // The writes stay inside whole pages, so the file keeps its size.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    constexpr qint64 kPageSize = 16384;
    // Pages count from zero, so page 3 is the fourth and starts at byte 49152. In a file of 81920
    // bytes, five pages, pages 3 and 4 are overwritten; a file of three pages or fewer stays as it
    // is.
    for (qint64 page = 3; (page + 1) * kPageSize <= file.size(); ++page) {
        file.seek(page * kPageSize);
        // A b-tree page starts with a header of 8 or 12 bytes whose first byte gives the page
        // type. 0xff is no valid type, so SQLite reports corruption as soon as it reads such a
        // page as part of a table.
        file.write(QByteArray(12, '\xff'));
    }
}

struct LaterDamageCase {
    const char* name;
    // The first store call after the open; true when it did what it should in the new store.
    std::function<bool(SqliteKeyValueStore& store)> firstCall;
};

const LaterDamageCase kLaterDamageCases[] = {
    {"Read",
     [](SqliteKeyValueStore& store) {
         // The new store knows no m1.avi, so empty is the right answer here, although the damaged
         // store once held a plot for it.
         return store.RegistryReadString(MoviePath(u"m1.avi"_s), u"plot"_s).isEmpty();
     }},
    {"Write",
     [](SqliteKeyValueStore& store) {
         store.RegistryWriteString(MoviePath(u"m1.avi"_s), u"plot"_s, u"Again"_s);
         // The write that runs into the damage must not be lost: it has to arrive in the
         // replacement, where this read finds it.
         return store.RegistryReadString(MoviePath(u"m1.avi"_s), u"plot"_s) == u"Again"_s;
     }},
};

void PrintTo(const LaterDamageCase& damageCase, std::ostream* out) {
    *out << damageCase.name;
}

class DamageMetLater : public ::testing::TestWithParam<LaterDamageCase> {};

TEST_P(DamageMetLater, IsKeptAsideAndReplacedByANewStoreWithOneMessage) {
    QTemporaryDir folder;
    const QString path = StoreFilePath(folder.path());
    MakeFilledStore(folder.path());
    OverwritePageHeaders(path);
    const QByteArray damagedBytes = FileBytes(path);

    StoreOpenResult opened = OpenSqliteStore(folder.path());
    // The damage must still be unnoticed at this point; otherwise the open would replace the store
    // and `firstCall` would meet no damage.
    ASSERT_EQ(opened.status, StoreOpenStatus::Opened) << "the open reads no more than its checks";
    QStringList messages;
    // Has to be set before the first call, since that call is the one that meets the damage and
    // sends the message.
    opened.store->SetDamageNotice([&](const QString& message) { messages.append(message); });

    EXPECT_TRUE(GetParam().firstCall(*opened.store));

    ASSERT_EQ(messages.size(), 1);
    // No time was passed to this open, so the kept name is not known in advance and is looked up
    // by pattern. The pattern also matches a kept log and its index, which are taken out so that
    // only database files count.
    QStringList kept = QDir(folder.path()).entryList({u"store.sqlite3.damaged-*"_s});
    kept.removeIf(
        [](const QString& name) { return name.endsWith(u"-wal"_s) || name.endsWith(u"-shm"_s); });
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(messages.first().contains(kept.first())) << messages.first().toStdString();
    EXPECT_EQ(FileBytes(QDir(folder.path()).filePath(kept.first())), damagedBytes);
    opened.store->RegistryWriteString(RootPath(), u"font"_s, u"Arial"_s);
    EXPECT_EQ(opened.store->RegistryReadString(RootPath(), u"font"_s), u"Arial"_s);
    EXPECT_EQ(messages.size(), 1);
    opened.store.reset();
    // A fresh open finds the replacement to be an ordinary writable store, so it is sound on disk
    // and not just for the connection that made it.
    EXPECT_EQ(OpenSqliteStore(folder.path()).status, StoreOpenStatus::Opened);
}

INSTANTIATE_TEST_SUITE_P(Table, DamageMetLater, ::testing::ValuesIn(kLaterDamageCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Kept logs and index files count here too, so an empty list means that nothing at all was set
// aside.
QStringList DamagedCopies(const QString& folder) {
    return QDir(folder).entryList({u"store.sqlite3.damaged-*"_s});
}

// A store that is only read is never renamed, moved or written, whatever a later read meets: the
// damage is told once and the store goes unused for the rest of the run.
TEST(SqliteStoreOpening, ReadOnlyStoreWithDamageMetLaterIsLeftAsItIs) {
    QTemporaryDir folder;
    const QString path = StoreFilePath(folder.path());
    MakeFilledStore(folder.path());
    // The raw SQL has to run before the headers are overwritten, while the tables can still be
    // read. Version 99 is what makes the later open read-only.
    ASSERT_TRUE(test::RunRawSql(
        folder.path(), u"PRAGMA journal_mode = DELETE; UPDATE schema_version SET version = 99"_s));
    OverwritePageHeaders(path);
    const QByteArray bytes = FileBytes(path);
    {
        StoreOpenResult opened = OpenSqliteStore(folder.path());
        ASSERT_EQ(opened.status, StoreOpenStatus::ReadOnly) << opened.detail.toStdString();
        QStringList messages;
        opened.store->SetDamageNotice([&](const QString& message) { messages.append(message); });

        EXPECT_EQ(opened.store->RegistryReadString(MoviePath(u"m1.avi"_s), u"plot"_s), QString());
        opened.store->RegistryWriteString(RootPath(), u"font"_s, u"Arial"_s);
        EXPECT_EQ(opened.store->RegistryReadString(RootPath(), u"font"_s), QString());
        // Another read after the damage was met: it too must come back empty and must not add a
        // second message.
        EXPECT_EQ(opened.store->RegistryReadString(MoviePath(u"m2.avi"_s), u"plot"_s), QString());

        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.first().contains(QDir::toNativeSeparators(path)))
            << messages.first().toStdString();
        EXPECT_TRUE(DamagedCopies(folder.path()).isEmpty());
        EXPECT_EQ(FileBytes(path), bytes);
    }
    EXPECT_TRUE(DamagedCopies(folder.path()).isEmpty());
    EXPECT_EQ(FileBytes(path), bytes);
}

// A newer build may describe its tables in a form this build's SQLite cannot parse: the store is
// then one this build cannot read, not a damaged one.
TEST(SqliteStoreOpening, StoreWhoseSchemaCannotBeParsedIsNeverChanged) {
    QTemporaryDir folder;
    const QString path = StoreFilePath(folder.path());
    OpenSqliteStore(folder.path()).store->RegistryWriteString(RootPath(), u"font"_s, u"Arial"_s);
    // With writable_schema on, SQLite accepts a row in sqlite_schema without parsing its text. A
    // later connection fails on that text with the same error code as for a corrupt file, which is
    // why this case has to be told apart from damage.
    ASSERT_TRUE(test::RunRawSql(
        folder.path(),
        u"PRAGMA journal_mode = DELETE; PRAGMA writable_schema = ON;"
        u" INSERT INTO sqlite_schema (type, name, tbl_name, rootpage, sql) VALUES"
        u" ('table', 'later', 'later', 0, 'CREATE TABLE later (a INTEGER) WITH FUTURE FORM')"_s));
    const QByteArray bytes = FileBytes(path);
    {
        StoreOpenResult opened = OpenSqliteStore(folder.path());

        // Only the two wrong outcomes are ruled out, so the test does not insist on one particular
        // status.
        EXPECT_NE(opened.status, StoreOpenStatus::ReplacedDamagedStore);
        EXPECT_NE(opened.status, StoreOpenStatus::Opened);
        EXPECT_TRUE(opened.userMessage.contains(u"newer version of Flickshelf"_s))
            << opened.userMessage.toStdString();
        EXPECT_TRUE(opened.userMessage.contains(u"nothing will be saved"_s));
        opened.store->RegistryWriteString(RootPath(), u"font"_s, u"Courier New"_s);
        // The read may give "Arial" or nothing, depending on whether the store can be read at all;
        // it must only not give the dropped write.
        EXPECT_NE(opened.store->RegistryReadString(RootPath(), u"font"_s), u"Courier New"_s);
        EXPECT_TRUE(DamagedCopies(folder.path()).isEmpty());
        EXPECT_EQ(FileBytes(path), bytes);
    }
    EXPECT_TRUE(DamagedCopies(folder.path()).isEmpty());
    EXPECT_EQ(FileBytes(path), bytes);
}

TEST(SqliteStoreOpening, MakesAMissingDataFolder) {
    QTemporaryDir parent;
    // Neither "data" nor the folder below it exists, so both levels have to be made.
    const QString folder = parent.filePath(u"data/Reelnook"_s);
    StoreOpenResult opened = OpenSqliteStore(folder);
    EXPECT_EQ(opened.status, StoreOpenStatus::Opened);
    EXPECT_TRUE(QFileInfo::exists(StoreFilePath(folder)));
}

TEST(SqliteStoreOpening, UnavailableFolderGivesAStoreThatReadsEmptyAndDropsWrites) {
    QTemporaryDir parent;
    // A plain file stands where a parent folder is needed. Making the folder then fails whatever
    // rights the process has, so no permission check is needed here.
    ASSERT_TRUE(WriteFile(parent.filePath(u"file"_s), "not a folder"));
    StoreOpenResult opened = OpenSqliteStore(parent.filePath(u"file/Reelnook"_s));
    EXPECT_EQ(opened.status, StoreOpenStatus::Unavailable);
    EXPECT_FALSE(opened.userMessage.isEmpty());
    // The store object exists even when the status is Unavailable, so callers can use it without a
    // null check.
    opened.store->RegistryWriteString(RootPath(), u"font"_s, u"Arial"_s);
    EXPECT_EQ(opened.store->RegistryReadString(RootPath(), u"font"_s), QString());
    EXPECT_FALSE(opened.store->HasKey(RootPath()));
}

// What the store keeps silent goes to "flickshelf.store", off unless asked for: a store that
// could not be opened, writes it dropped, and a write the database refused.
TEST(SqliteStoreLog, OpenProblemsAndFailedWritesAreLoggedOnlyWhenAskedFor) {
    QTemporaryDir parent;
    ASSERT_TRUE(WriteFile(parent.filePath(u"file"_s), "not a folder"));
    const QString unavailable = parent.filePath(u"file/Reelnook"_s);
    const QString refusing = parent.filePath(u"refusing"_s);
    {
        StoreOpenResult created = OpenSqliteStore(refusing);
        ASSERT_EQ(created.status, StoreOpenStatus::Opened);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFilePath(refusing).toUtf8().constData(), &db), SQLITE_OK);
    // The trigger leaves the store readable and lets it open normally, but aborts each insert into
    // registry_values with a text that the log can be searched for.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON registry_values"
                           " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    // Both runs below go through the same steps, so the logging rule is the only thing that
    // differs between them.
    auto openAndWrite = [&] {
        for (const QString& folder : {unavailable, refusing}) {
            StoreOpenResult opened = OpenSqliteStore(folder);
            opened.store->RegistryWriteString(RootPath(), u"font"_s, u"Arial"_s);
        }
    };
    {
        // The inner scope ends this capture before the next one starts; Messages() is static, so
        // it is not tied to one of the two objects.
        const test::LogCapture quiet;
        openAndWrite();
        EXPECT_TRUE(test::LogCapture::Messages().isEmpty())
            << test::LogCapture::Messages().join(u'\n').toStdString();
    }
    const test::LogCapture asked(u"flickshelf.store=true"_s);
    openAndWrite();
    const QString logged = test::LogCapture::Messages().join(u'\n');
    // The first two texts belong to the folder that cannot be made, the last two to the store with
    // the trigger. They are fragments because the full lines may hold paths that change from run
    // to run.
    for (const QString& expected :
         {u"flickshelf.store: store unavailable -- the data folder cannot be made"_s,
          u"the store is read-only; not written: \"font\""_s, u"writing \"font\" of \""_s,
          u"failed: refused by the test"_s}) {
        EXPECT_TRUE(logged.contains(expected)) << expected.toStdString() << "\n"
                                               << logged.toStdString();
    }
}

}  // namespace
}  // namespace flickshelf
