#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace flickshelf {

// The program's name as users see it, and the version set by the build.
QString ProgramName();
QString ProgramVersion();

// The reverse-DNS id shared by the desktop entry, the metadata, the icon and the running window.
QString ApplicationId();

// Names, version and organisation on the application object: the application is "Flickshelf".
void SetApplicationIdentity();

// The per-user folder of the store and the posters: "Reelnook" in the generic data location
// (~/.local/share/Reelnook on Linux), whatever the application's name.
QString UserDataFolder();

// Where the user guide may be, in order: installed, found from the program's folder through
// `installedFromProgram` (the doc folder relative to the program's); beside the program, as in
// the build tree; in the doc folder of any data folder of the system.
QStringList UserGuidePlaces(const QString& programFolder, const QString& installedFromProgram);
// The first of `places` that is a file, or none.
QUrl FindUserGuide(const QStringList& places);

// Help's address: the configured one when not empty, else the user guide (none when it was not
// found; Help then shows the guide itself).
QUrl ChooseHomePage(const QString& configured, const QUrl& userGuide);

}  // namespace flickshelf
