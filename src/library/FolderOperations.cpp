/*
 * Tests whether a path exists and asks for the movie folder through the given dialogs, turning the
 * answer's separators into native ones.
 */
#include "library/FolderOperations.h"

#include <QDir>
#include <QFileInfo>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

const QString kPickFolderTitle = u"Select Folder which contains your movies"_s;

}  // namespace

bool FolderExists(const QString& path) {
    return !path.isEmpty() && QFileInfo::exists(path);
}

QString PickFolder(Dialogs& dialogs) {
    return QDir::toNativeSeparators(dialogs.PickFolder(kPickFolderTitle));
}

}  // namespace flickshelf
