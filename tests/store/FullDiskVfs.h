#pragma once

namespace flickshelf::test {

// While alive, SQLite's default file system is one whose writes can be made to fail as on a full
// disk (SQLITE_FULL, as SQLite answers ENOSPC), so a test can fill the disk between two calls.
class FullDiskVfs {
public:
    FullDiskVfs();
    ~FullDiskVfs();
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    bool Active() const { return active_; }
    void SetFull(bool full);

private:
    bool active_ = false;
};

}  // namespace flickshelf::test
