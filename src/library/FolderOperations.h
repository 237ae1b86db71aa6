#pragma once

#include "platform/Dialogs.h"

#include <QString>

namespace flickshelf {

// True when something of that name exists: a folder, or also a plain file. The empty path names
// nothing.
bool FolderExists(const QString& path);

// Asks for the folder that holds the user's movies. Its full path with the platform's
// separators, or the empty text when the user cancels.
QString PickFolder(Dialogs& dialogs);

}  // namespace flickshelf
