// The SQLite store when its disk fills up while it runs: every failed write is told, with the
// store's folder, and leaves nothing half stored. A file size limit on this process stands in for
// the full disk (it holds for the superuser too).
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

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
    store.SetWriteFailureHandler([&places](const QString& place) { places << place; });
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
    EXPECT_EQ(store.RegistryReadString(MoviePath(u"a.avi"_s), u"plot"_s), QString());
    EXPECT_EQ(store.RegistryReadString(MoviePath(u"b.avi"_s), u"plot"_s), QString());
    EXPECT_FALSE(store.HasKey(MoviePath(u"a.avi"_s)));

    // With room again, writes go through and nothing more is told.
    places.clear();
    store.RegistryWriteString(MoviePath(u"a.avi"_s), u"plot"_s, plot);
    EXPECT_EQ(store.RegistryReadString(MoviePath(u"a.avi"_s), u"plot"_s), plot);
    EXPECT_TRUE(places.isEmpty());
}

// A store that cannot write at all was reported when it was opened; its dropped writes are not
// told again one by one.
TEST(SqliteStoreFullDisk, StoreWithoutConnectionDropsWritesSilently) {
    SqliteKeyValueStore store(nullptr, SqliteKeyValueStore::Access::ReadWrite, {});
    int failures = 0;
    store.SetWriteFailureHandler([&failures](const QString&) { ++failures; });
    store.RegistryWriteString(RootPath(), u"font"_s, u"Arial"_s);
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace flickshelf
