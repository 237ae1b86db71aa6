#include "FullDiskVfs.h"

#include <sqlite3.h>

#include <atomic>
#include <utility>
#include <vector>

namespace flickshelf::test {

namespace {

// The files keep the real file system's state and methods; only the method table they point to
// is a copy whose write can fail. Each copy remembers the table it was made from.
struct MethodsCopy {
    const sqlite3_io_methods* real;
    sqlite3_io_methods copy;
};

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs wrapperVfs;
std::vector<MethodsCopy>* copies = nullptr;
std::atomic<bool> diskFull = false;

const sqlite3_io_methods* RealMethodsOf(const sqlite3_file* file) {
    for (const MethodsCopy& methods : *copies) {
        if (&methods.copy == file->pMethods) {
            return methods.real;
        }
    }
    return file->pMethods;
}

int WriteUnlessFull(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    if (diskFull) {
        return SQLITE_FULL;
    }
    return RealMethodsOf(file)->xWrite(file, data, amount, offset);
}

const sqlite3_io_methods* CopyOf(const sqlite3_io_methods* real) {
    for (const MethodsCopy& methods : *copies) {
        if (methods.real == real) {
            return &methods.copy;
        }
    }
    if (copies->size() == copies->capacity()) {
        return real;  // never moves the copies files point to
    }
    copies->push_back({real, *real});
    copies->back().copy.xWrite = WriteUnlessFull;
    return &copies->back().copy;
}

int OpenWrapped(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    const int rc = realVfs->xOpen(realVfs, name, file, flags, outFlags);
    if (file->pMethods != nullptr) {
        file->pMethods = CopyOf(file->pMethods);
    }
    return rc;
}

}  // namespace

FullDiskVfs::FullDiskVfs() {
    realVfs = sqlite3_vfs_find(nullptr);
    if (realVfs == nullptr) {
        return;
    }
    static std::vector<MethodsCopy> storage;
    // Pointers into the copies must stay put while files are open.
    storage.reserve(8);
    copies = &storage;
    wrapperVfs = *realVfs;
    wrapperVfs.zName = "flickshelf-full-disk";
    wrapperVfs.pNext = nullptr;
    wrapperVfs.xOpen = OpenWrapped;
    active_ = sqlite3_vfs_register(&wrapperVfs, 1) == SQLITE_OK;
}

FullDiskVfs::~FullDiskVfs() {
    diskFull = false;
    if (active_) {
        sqlite3_vfs_unregister(&wrapperVfs);
        sqlite3_vfs_register(realVfs, 1);
    }
}

void FullDiskVfs::SetFull(bool full) {
    diskFull = full;
}

}  // namespace flickshelf::test
