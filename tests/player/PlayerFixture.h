/*
 * Runs a PlayerControl against real files in a temporary folder, with settings, dialogs and
 * process starts kept in memory. A test makes files, writes settings and scripts the dialog
 * answers, then asks for a control with Windows-like or Linux rules and looks at its state, the
 * store and the recorded starts. Files and settings outlive a control, so the next one in the same
 * test finds what the former left.
 */
#pragma once

#include "InMemoryKeyValueStore.h"
#include "ScriptedDialogs.h"
#include "platform/ProcessLauncher.h"
#include "player/PlayerControl.h"
#include "player/PlayerPlatform.h"
#include "player/QtPlayerFiles.h"
#include "store/SettingsStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryDir>

#include <memory>
#include <ostream>
#include <utility>

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace flickshelf::test {

using namespace Qt::StringLiterals;

// Records every start instead of starting anything.
class RecordingLauncher final : public ProcessLauncher {
public:
    struct Start {
        QString program;
        QStringList arguments;
    };
    bool StartDetached(const QString& program, const QStringList& arguments) override {
        // Recorded before the result is known, so a start that fails still counts as attempted.
        starts.append({program, arguments});
        return succeeds;
    }
    QList<Start> starts;
    bool succeeds = true;
};

// The Windows table with "/" between names, rooted in a temporary folder.
inline PlayerPlatform WindowsLikePlatformAt(const QString& root) {
    // Starts from the program's own table and changes only what ties it to a real disk, so the
    // other rules stay under test.
    PlayerPlatform table = WindowsPlayerPlatform();
    table.separator = u'/';
    table.programFilesCandidates = {root + u"/Program Files (x86)/"_s, root + u"/Program Files"_s};
    // On Linux a backslash is an ordinary character in a file name, so these locations would never
    // match a file in a folder.
    for (QString& location : table.defaultLocations) {
        location.replace(u'\\', u'/');
    }
    for (PlayerLocation& location : table.detectionOrder) {
        location.relativePath.replace(u'\\', u'/');
    }
    table.executableDialogFolder = root + u"/Program Files (x86)"_s;
    return table;
}

// The Linux table with "/usr/" inside a temporary folder.
inline PlayerPlatform LinuxPlatformAt(const QString& root) {
    PlayerPlatform table = LinuxPlayerPlatform();
    table.programFilesCandidates = {root + u"/usr/"_s};
    table.executableDialogFolder = root + u"/usr/bin"_s;
    return table;
}

// Writes a file (and its folders); executable unless told otherwise.
inline QString MakeFile(const QString& path, const QByteArray& content = "#!/bin/sh\n",
                        bool executable = true) {
    // Opening a file for writing doesn't create its folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
    file.close();
    // Replaces the permissions the file was created with, so one made with executable = false
    // surely lacks the execute bit.
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (executable) {
        permissions |= QFileDevice::ExeOwner;
    }
    file.setPermissions(permissions);
    return path;
}

class PlayerFixture : public ::testing::Test {
protected:
    QString Root() const { return dir_.path(); }

    // A control over the given rules; the launcher defaults to the recording one.
    PlayerControl& Control(PlayerPlatform platform, ProcessLauncher* launcher = nullptr) {
        // Destroys the control of an earlier call, so a reference to that one must not be used any
        // more.
        control_ = std::make_unique<PlayerControl>(
            settings, dialogs, files_, launcher ? *launcher : recorder, std::move(platform));
        return *control_;
    }
    PlayerControl& WindowsLike() { return Control(WindowsLikePlatformAt(Root())); }
    PlayerControl& Linux() { return Control(LinuxPlatformAt(Root())); }

    QString Setting(const QString& name) const { return settings.ReadSetting(name); }

    void TearDown() override { EXPECT_TRUE(dialogs.Done()) << "a scripted dialog was not shown"; }

    QTemporaryDir dir_;
    InMemoryKeyValueStore store;
    // Built on the store, which therefore has to be declared first.
    SettingsStore settings{store};
    ScriptedDialogs dialogs;
    RecordingLauncher recorder;

private:
    QtPlayerFiles files_;
    // Declared last and so destroyed first, while the members it was given still exist.
    std::unique_ptr<PlayerControl> control_;
};

}  // namespace flickshelf::test
