#pragma once

#include <QByteArray>
#include <QString>

namespace flickshelf {

// The file-system questions and writes of the network control check at the program's entry.
class ControlFileSystem {
public:
    virtual ~ControlFileSystem() = default;

    // The system folder as the platform reports it; the empty text when it cannot say.
    virtual QString SystemDirectory() const = 0;
    // The folder holding the program's executable.
    virtual QString ProgramFolder() const = 0;
    // True when a file is found at the path, whatever its permissions or attributes.
    virtual bool ControlFileExists(const QString& path) const = 0;
    // Creates the file with exactly these bytes; true only when all of them were written. A
    // failed write leaves no partial file behind.
    virtual bool WriteNewFile(const QString& path, const QByteArray& bytes) = 0;
};

}  // namespace flickshelf
