#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

namespace flickshelf::test {

// A folder tree in a temporary folder for scan tests. Relative names use "/"; paths handed out
// use the platform's separators, as the scan writes them.
class MovieTree {
public:
    bool IsValid() const { return dir_.isValid(); }
    QString Root() const { return QDir::toNativeSeparators(dir_.path()); }
    QString Path(const QString& relative) const {
        return QDir::toNativeSeparators(dir_.path() + QLatin1Char('/') + relative);
    }

    // Creates the folder and its parents.
    bool AddFolder(const QString& relative) const { return QDir().mkpath(Path(relative)); }
    // Creates an empty file and its parent folders.
    bool AddFile(const QString& relative) const {
        const QString path = Path(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    }
    // A symbolic link at `relative` to the folder `target` (relative to the root).
    bool AddLink(const QString& relative, const QString& target) const {
        return QFile::link(Path(target), Path(relative));
    }

private:
    QTemporaryDir dir_;
};

}  // namespace flickshelf::test
