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

// Names, version and organisation on the application object. The application name stays
// "Reelnook": it names the per-user data folder that holds the store and the posters.
void SetApplicationIdentity();

// Help's address: the configured one when not empty, else the first of `readmePaths` that
// exists, else the first of them (where the installed README belongs).
QUrl ChooseHomePage(const QString& configured, const QStringList& readmePaths);

}  // namespace flickshelf
