#pragma once

#include <QByteArray>
#include <QString>

namespace flickshelf {

// What became of giving a staged file its name.
enum class Placement {
    Placed,     // the file has the name, with all of its bytes
    NameTaken,  // something has that name already and is left as it was
    Failed,     // the file system refused; the staged file is gone
};

// A file written whole under a hidden temporary name in its folder and then given its name only
// when nothing has that name yet, in one step: the name appears with all of the bytes or not at
// all, and never replaces a file that another program made meanwhile; once placed, the bytes and
// the name are on the disk (the folder is flushed as well). Removed at scope end unless placed.
class StagedFile {
public:
    // Writes `bytes` into a new temporary file of `folder` (which ends in a separator).
    StagedFile(const QString& folder, const QByteArray& bytes);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // False when the bytes could not be written; ErrorText says why.
    bool IsWritten() const { return !tempPath_.isEmpty(); }
    const QString& ErrorText() const { return error_; }

    // Gives the file the full path `path` in the same folder, unless that name is taken.
    Placement PlaceAs(const QString& path);

private:
    Placement WriteInPlace(const QString& path);

    QByteArray bytes_;
    QString tempPath_;
    QString error_;
};

}  // namespace flickshelf
