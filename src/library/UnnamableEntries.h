#pragma once

#include <QString>
#include <QStringList>

namespace flickshelf {

// The entries of `folder` that Qt cannot name and so never lists: names whose bytes are not
// valid UTF-8. Only sub-folders and files ending in one of `movieSuffixes` count, hidden ones
// not; each is given with its invalid bytes replaced, for a log. Always empty where file names
// are not bytes (Windows).
QStringList UnnamableEntries(const QString& folder, const QStringList& movieSuffixes);

}  // namespace flickshelf
