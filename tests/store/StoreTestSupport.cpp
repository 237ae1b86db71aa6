/*
 * Gives the store tests literal key paths, raw SQL on the store file, and a guard that makes file
 * permissions bind a root process by lowering its capabilities for the guard's lifetime.
 */
#include "StoreTestSupport.h"

#include <QFile>

#include <unistd.h>

#ifdef Q_OS_LINUX
#include <linux/capability.h>
#include <sys/syscall.h>
#endif

namespace flickshelf::test {

namespace {

#ifdef Q_OS_LINUX
// Capabilities 1, 2 and 3, so the mask is binary 1110 and fits `data[0]`, which holds the lowest
// 32.
constexpr unsigned kOverrideCapabilities =
    (1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH) | (1U << CAP_FOWNER);

bool SetEffectiveOverrides(bool enabled) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0) {
        return false;
    }
    if (enabled) {
        data[0].effective |= kOverrideCapabilities & data[0].permitted;
    } else {
        // The permitted set stays as it is, which is what allows raising them again later.
        data[0].effective &= ~kOverrideCapabilities;
    }
    return syscall(SYS_capset, &header, data) == 0;
}
#else
bool SetEffectiveOverrides(bool) {
    return false;
}
#endif

}  // namespace

// Written out rather than taken from the settings store: the layout is what other tools and
// earlier runs see.
QString RootPath() {
    return QStringLiteral("Software\\VB and VBA Program Settings\\Reelnook");
}

QString MoviePath(const QString& movieKey) {
    return RootPath() + u'\\' + movieKey;
}

bool RunRawSql(const QString& dataFolder, const QString& sql) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(StoreFilePath(dataFolder)).constData(), &raw,
                                   SQLITE_OPEN_READWRITE, nullptr);
    // Wrapped before `rc` is checked, since SQLite usually hands out a handle even when opening
    // fails, and it must be closed.
    const SqliteConnection db(raw);
    return rc == SQLITE_OK && ExecuteSql(db.get(), sql.toUtf8().constData()) == SQLITE_OK;
}

FilePermissionsEnforced::FilePermissionsEnforced() {
    if (geteuid() != 0) {
        active_ = true;
        return;
    }
    // If lowering fails, or on a system other than Linux, Active() stays false for root, and a
    // test can tell that permissions do not bind.
    dropped_ = SetEffectiveOverrides(false);
    active_ = dropped_;
}

FilePermissionsEnforced::~FilePermissionsEnforced() {
    if (dropped_) {
        SetEffectiveOverrides(true);
    }
}

}  // namespace flickshelf::test
