// The SQLite store when its disk fills up while it runs: every failed write is told, with the
// store's folder, and leaves nothing half stored. A file size limit on this process stands in for
// the full disk (it holds for the superuser too).
#include "FullDiskVfs.h"
#include "ShownValuesIndex.h"
#include "StoreTestSupport.h"
#include "store/SqliteSchema.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <vector>

#include <signal.h>
#include <sys/resource.h>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;
using test::MoviePath;
using test::RootPath;

// Files of this process cannot grow past `bytes` while it lives; a write past it fails (EFBIG)
// instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes) {
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool Active() const { return active_; }

private:
    rlimit previous_{};
    sighandler_t previousHandler_ = SIG_DFL;
    bool active_ = false;
};

qint64 LargestFileIn(const QString& folder) {
    qint64 largest = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
        largest = std::max(largest, file.size());
    }
    return largest;
}

TEST(SqliteStoreFullDisk, FailedWritesAreToldWithTheFolderAndStoreNothing) {
    QTemporaryDir folder;
    StoreOpenResult opened = OpenSqliteStore(folder.path(), test::kListedValueNames);
    SqliteKeyValueStore& store = *opened.store;
    QStringList places;
    std::vector<KeyValueStore::WriteFailureCause> causes;
    store.SetWriteFailureHandler([&](const QString& place, KeyValueStore::WriteFailureCause cause) {
        places << place;
        causes.push_back(cause);
    });
    store.RegistryWriteString(RootPath(), u"font"_s, u"Arial"_s);
    EXPECT_TRUE(places.isEmpty());

    const QString plot(1024 * 1024, u'p');
    {
        const FileSizeLimit full(LargestFileIn(folder.path()));
        ASSERT_TRUE(full.Active());
        store.RegistryWriteString(MoviePath(u"a.avi"_s), u"plot"_s, plot);
        {
            const KeyValueBatch batch(store);
            store.RegistryWriteString(MoviePath(u"b.avi"_s), u"plot"_s, plot);
        }
    }
    EXPECT_GE(places.size(), 2);
    for (const QString& place : places) {
        EXPECT_EQ(place, QDir::toNativeSeparators(QFileInfo(folder.path()).absoluteFilePath()));
    }
    // A file that may not grow is no full disk.
    for (const KeyValueStore::WriteFailureCause cause : causes) {
        EXPECT_EQ(cause, KeyValueStore::WriteFailureCause::Other);
    }
    EXPECT_EQ(store.RegistryReadString(MoviePath(u"a.avi"_s), u"plot"_s), QString());
    EXPECT_EQ(store.RegistryReadString(MoviePath(u"b.avi"_s), u"plot"_s), QString());
    EXPECT_FALSE(store.HasKey(MoviePath(u"a.avi"_s)));

    // With room again, writes go through and nothing more is told.
    places.clear();
    store.RegistryWriteString(MoviePath(u"a.avi"_s), u"plot"_s, plot);
    EXPECT_EQ(store.RegistryReadString(MoviePath(u"a.avi"_s), u"plot"_s), plot);
    EXPECT_TRUE(places.isEmpty());
}

// A batch holds one movie's record: when one of its writes fails, the record is stored not in
// part but not at all, and the batch's later writes are not made either.
TEST(SqliteStoreFullDisk, AFailedWriteTakesItsWholeBatchWithIt) {
    QTemporaryDir folder;
    StoreOpenResult opened = OpenSqliteStore(folder.path(), test::kListedValueNames);
    SqliteKeyValueStore& store = *opened.store;
    int failures = 0;
    store.SetWriteFailureHandler(
        [&failures](const QString&, KeyValueStore::WriteFailureCause) { ++failures; });
    store.RegistryWriteString(RootPath(), u"font"_s, u"Arial"_s);
    {
        const KeyValueBatch batch(store);
        store.RegistryWriteString(MoviePath(u"c.avi"_s), u"title"_s, u"Heat"_s);
        {
            // Too large to wait in memory for the commit: it fails on its way to the disk.
            const FileSizeLimit full(LargestFileIn(folder.path()));
            ASSERT_TRUE(full.Active());
            store.RegistryWriteString(MoviePath(u"c.avi"_s), u"plot"_s,
                                      QString(8 * 1024 * 1024, u'p'));
        }
        EXPECT_EQ(failures, 1);
        store.RegistryWriteString(MoviePath(u"c.avi"_s), u"rating"_s, u"8.3"_s);
    }
    EXPECT_EQ(failures, 2);  // the rating after the plot is not made either
    for (const QString& name : {u"title"_s, u"plot"_s, u"rating"_s}) {
        EXPECT_EQ(store.RegistryReadString(MoviePath(u"c.avi"_s), name), QString())
            << name.toStdString();
    }
    EXPECT_FALSE(store.HasKey(MoviePath(u"c.avi"_s)));
    EXPECT_EQ(store.RegistryReadString(RootPath(), u"font"_s), u"Arial"_s);
}

// A full disk is told as such, on its own and inside a batch, so the message can say so.
TEST(SqliteStoreFullDisk, WriteThatFindsTheDiskFullSaysSo) {
    test::FullDiskVfs disk;
    ASSERT_TRUE(disk.Active());
    QTemporaryDir folder;
    StoreOpenResult opened = OpenSqliteStore(folder.path(), test::kListedValueNames);
    ASSERT_EQ(opened.status, StoreOpenStatus::Opened);
    std::vector<KeyValueStore::WriteFailureCause> causes;
    opened.store->SetWriteFailureHandler(
        [&causes](const QString&, KeyValueStore::WriteFailureCause cause) {
            causes.push_back(cause);
        });
    disk.SetFull(true);
    opened.store->RegistryWriteString(RootPath(), u"font"_s, u"Arial"_s);
    {
        const KeyValueBatch batch(*opened.store);
        opened.store->RegistryWriteString(MoviePath(u"a.avi"_s), u"plot"_s, QString(40000, u'p'));
    }
    disk.SetFull(false);
    ASSERT_GE(causes.size(), 2U);
    for (const KeyValueStore::WriteFailureCause cause : causes) {
        EXPECT_EQ(cause, KeyValueStore::WriteFailureCause::DiskFull);
    }
    EXPECT_EQ(opened.store->RegistryReadString(RootPath(), u"font"_s), QString());
    opened.store->RegistryWriteString(RootPath(), u"font"_s, u"Arial"_s);
    EXPECT_EQ(opened.store->RegistryReadString(RootPath(), u"font"_s), u"Arial"_s);
}

using test::HasShownValuesIndex;

// The index of the listed values only speeds up the start: a disk too full to make it leaves
// the store writable, and a later start makes it. Opening alone never makes it in a store that
// has records.
TEST(SqliteStoreFullDisk, IndexThatCannotBeMadeIsMadeAtALaterStart) {
    QTemporaryDir folder;
    {
        StoreOpenResult opened = OpenSqliteStore(folder.path(), test::kListedValueNames);
        const KeyValueBatch batch(*opened.store);
        for (int i = 0; i < 100; ++i) {
            opened.store->RegistryWriteString(MoviePath(u"m%1.avi"_s.arg(i)), u"title"_s,
                                              QString(1000, u't'));
        }
    }
    // As an earlier build left it.
    ASSERT_TRUE(
        test::RunRawSql(folder.path(), u"DROP INDEX "_s + QString::fromUtf8(kShownValuesIndex)));
    ASSERT_FALSE(HasShownValuesIndex(folder.path()));
    {
        std::optional<StoreOpenResult> opened;
        {
            // Room for the log's index, not for the new index's pages in the log.
            const FileSizeLimit full(32768);
            ASSERT_TRUE(full.Active());
            opened = OpenSqliteStore(folder.path(), test::kListedValueNames);
            opened->store->MakeReadIndexes();
        }
        ASSERT_EQ(opened->status, StoreOpenStatus::Opened)
            << opened->detail.toStdString() << " " << opened->userMessage.toStdString();
        EXPECT_EQ(opened->store->RegistryReadString(MoviePath(u"m7.avi"_s), u"title"_s),
                  QString(1000, u't'));
        opened->store->RegistryWriteString(RootPath(), u"font"_s, u"Arial"_s);
        EXPECT_EQ(opened->store->RegistryReadString(RootPath(), u"font"_s), u"Arial"_s);
        EXPECT_FALSE(HasShownValuesIndex(folder.path()));
    }
    StoreOpenResult later = OpenSqliteStore(folder.path(), test::kListedValueNames);
    EXPECT_EQ(later.status, StoreOpenStatus::Opened);
    EXPECT_FALSE(HasShownValuesIndex(folder.path()));
    later.store->MakeReadIndexes();
    EXPECT_TRUE(HasShownValuesIndex(folder.path()));
    EXPECT_EQ(later.store->RegistryReadStrings(RootPath(), {u"m7.avi"_s}, {u"title"_s}),
              QStringList{QString(1000, u't')});
}

// A store that cannot write at all was reported when it was opened; its dropped writes are not
// told again one by one.
TEST(SqliteStoreFullDisk, StoreWithoutConnectionDropsWritesSilently) {
    SqliteKeyValueStore store(nullptr, SqliteKeyValueStore::Access::ReadWrite, {});
    int failures = 0;
    store.SetWriteFailureHandler(
        [&failures](const QString&, KeyValueStore::WriteFailureCause) { ++failures; });
    store.RegistryWriteString(RootPath(), u"font"_s, u"Arial"_s);
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace flickshelf
