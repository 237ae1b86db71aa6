#pragma once

#include "bootstrap/ControlFileSystem.h"
#include "platform/ProcessLauncher.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace flickshelf {

// A component the program carries inside itself and writes out unchanged when it is missing.
struct EmbeddedControl {
    QString fileName;
    QByteArray bytes;  // empty: the platform needs no component
};

// What the check at the program's entry did.
enum class ControlOutcome {
    NotNeeded,              // no component to install
    AlreadyPresent,         // found in the system folder: nothing written or started
    Installed,              // written to the system folder, registration started
    CopiedToProgramFolder,  // system folder not writable: written beside the program
    CopyAlreadyPresent,     // system folder not writable, a copy beside the program already
    NotInstalled,           // neither place could be written
};

// The system folder without a trailing separator; the empty text when the platform's answer is
// empty or too long for its 255-character buffer.
QString GetSystemFolder(const ControlFileSystem& files);

// Writes the component to `path` when no file is there, else to the program's folder when no
// copy is there either. Only a write of `path` itself is reported as Installed.
ControlOutcome WriteControlFile(const EmbeddedControl& control, const QString& path,
                                ControlFileSystem& files);

// Starts the silent registration of the component at `path`, without waiting for it.
void RegisterControl(const QString& path, ProcessLauncher& launcher);

// The component check: write the component into the system folder when it is missing there and
// register only that copy.
ControlOutcome InstallControl(const EmbeddedControl& control, ControlFileSystem& files,
                              ProcessLauncher& launcher);

// The program's entry: the component check, then the main window is loaded whatever the check
// found; the outcome says whether the component is in place.
ControlOutcome StartProgram(const EmbeddedControl& control, ControlFileSystem& files,
                            ProcessLauncher& launcher, const std::function<void()>& loadMainWindow);

}  // namespace flickshelf
