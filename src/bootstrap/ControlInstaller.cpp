/*
 * Puts a carried component on disk when it is missing and starts its registration, reaching the
 * disk and other processes only through the two interfaces passed in. StartProgram runs
 * InstallControl first and then the window callback; InstallControl builds the target path, lets
 * WriteControlFile choose between the system folder and the program's folder, and acts on the
 * outcome it returns.
 */
#include "bootstrap/ControlInstaller.h"

#include "platform/PathSeparator.h"

#include <QStringList>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

constexpr qsizetype kSystemFolderBuffer = 255;
const QString kRegistrationProgram = u"Regsvr32"_s;
const QString kSilentSwitch = u"/s"_s;

QString FallbackPath(const ControlFileSystem& files, const QString& fileName) {
    QString folder = files.ProgramFolder();
    // The folder may already end with a separator, as a root folder does, and must not get a
    // second one.
    if (!folder.endsWith(kPathSeparator)) {
        folder += kPathSeparator;
    }
    return folder + fileName;
}

}  // namespace

QString GetSystemFolder(const ControlFileSystem& files) {
    QString folder = files.SystemDirectory();
    // The limit leaves room for a terminator: 254 characters pass, 255 give the empty text.
    if (folder.size() >= kSystemFolderBuffer) {
        return {};
    }
    if (folder.endsWith(kPathSeparator)) {
        folder.chop(1);
    }
    return folder;
}

ControlOutcome WriteControlFile(const EmbeddedControl& control, const QString& path,
                                ControlFileSystem& files) {
    if (files.ControlFileExists(path)) {
        return ControlOutcome::AlreadyPresent;
    }
    if (files.WriteNewFile(path, control.bytes)) {
        return ControlOutcome::Installed;
    }
    // Reached only when the write to the system folder failed; an existing copy here is kept as it
    // is, not overwritten.
    const QString fallback = FallbackPath(files, control.fileName);
    if (files.ControlFileExists(fallback)) {
        return ControlOutcome::CopyAlreadyPresent;
    }
    return files.WriteNewFile(fallback, control.bytes) ? ControlOutcome::CopiedToProgramFolder
                                                       : ControlOutcome::NotInstalled;
}

void RegisterControl(const QString& path, ProcessLauncher& launcher) {
    // Its outcome is never looked at: a failed registration shows when the control is used.
    launcher.StartDetached(kRegistrationProgram, QStringList{path, kSilentSwitch});
}

ControlOutcome InstallControl(const EmbeddedControl& control, ControlFileSystem& files,
                              ProcessLauncher& launcher) {
    if (control.bytes.isEmpty()) {
        return ControlOutcome::NotNeeded;
    }
    const QString path = GetSystemFolder(files) + kPathSeparator + control.fileName;
    const ControlOutcome outcome = WriteControlFile(control, path, files);
    // A copy in the program's folder, or a file that was already there, is not registered.
    if (outcome == ControlOutcome::Installed) {
        RegisterControl(path, launcher);
    }
    return outcome;
}

ControlOutcome StartProgram(const EmbeddedControl& control, ControlFileSystem& files,
                            ProcessLauncher& launcher,
                            const std::function<void()>& loadMainWindow) {
    const ControlOutcome outcome = InstallControl(control, files, launcher);
    // An empty callback is allowed and skipped, since calling an empty std::function throws.
    if (loadMainWindow) {
        loadMainWindow();
    }
    return outcome;
}

}  // namespace flickshelf
