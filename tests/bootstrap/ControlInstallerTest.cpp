// The component check at the program's entry over temporary folder trees, with a made-up
// component of a few bytes.
#include "bootstrap/ControlInstaller.h"
#include "bootstrap/DiskControlFileSystem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// The length 17 is given because the third byte is zero: without it QByteArray would stop at that
// zero and keep 2 bytes. 4 escaped bytes, 12 of text and the final 0xff make 17, so a copy cut at
// a zero would show up in the comparisons.
const EmbeddedControl kControl{u"NETCTL.BIN"_s, QByteArray("\x4d\x5a\x00\x01test-control\xff", 17)};

// Stands in for starting a process. Program and arguments are kept as one list, program first, so
// a test can compare a whole command line at once. It reports success each time, so a failing
// start is not covered here.
class RecordingLauncher final : public ProcessLauncher {
public:
    bool StartDetached(const QString& program, const QStringList& arguments) override {
        starts.append(QStringList{program} + arguments);
        return true;
    }
    QList<QStringList> starts;
};

// A missing or unreadable file gives the same empty array as an empty file, so comparisons here
// are made against bytes that are not empty.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT_TRUE returns from this helper only; the calling test is marked failed but runs
// on. WriteOnly truncates, so earlier content is replaced, and the bytes reach the disk when the
// QFile is destroyed.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class ControlInstallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(System());
        QDir().mkpath(Program());
    }
    QString System() const { return dir_.path() + u"/system"_s; }
    QString Program() const { return dir_.path() + u"/program"_s; }
    QString Target() const { return System() + u'/' + kControl.fileName; }
    QString Fallback() const { return Program() + u'/' + kControl.fileName; }

    // Runs the entry over the given folders; counts the window loads.
    ControlOutcome Start(const QString& system, const QString& program,
                         const EmbeddedControl& control = kControl) {
        // Built anew for each start, so two starts in one test share only what is on disk, the
        // recorded launches and the window counter, as two runs of the program would.
        DiskControlFileSystem files(system, program);
        return StartProgram(control, files, launcher, [this] { ++windowLoads; });
    }

    // gtest makes a new fixture for each test, so every test gets its own empty folder, removed
    // when the fixture is destroyed.
    QTemporaryDir dir_;
    RecordingLauncher launcher;
    int windowLoads = 0;
};

TEST_F(ControlInstallerTest, FirstStartWritesAndRegistersThenSecondStartDoesNothing) {
    // The system folder is passed with a trailing separator while Target() has a single one, so
    // the registration check below also shows that the separator is not doubled.
    EXPECT_EQ(Start(System() + u'/', Program()), ControlOutcome::Installed);
    EXPECT_EQ(Contents(Target()), kControl.bytes);
    EXPECT_FALSE(QFile::exists(Fallback()));
    ASSERT_EQ(launcher.starts.size(), 1);
    EXPECT_EQ(launcher.starts[0], (QStringList{u"Regsvr32"_s, Target(), u"/s"_s}));

    // The file left by the first start is what this one finds. The launch count stays at 1 while
    // the window count reaches 2, as the window opens whether or not anything was installed.
    EXPECT_EQ(Start(System(), Program()), ControlOutcome::AlreadyPresent);
    EXPECT_EQ(launcher.starts.size(), 1);
    EXPECT_EQ(windowLoads, 2);
}

TEST_F(ControlInstallerTest, FileOfAnyKindAlreadyThereCountsAsPresent) {
    struct Case {
        const char* name;
        QString fileName;
        QFileDevice::Permissions permissions;
        bool danglingLink;
    };
    const QList<Case> cases = {
        {"read-only", kControl.fileName, QFileDevice::ReadOwner | QFileDevice::ReadGroup, false},
        {"no permissions at all", kControl.fileName, {}, false},
        {"hidden name", u".netctl"_s, QFileDevice::ReadOwner, false},
        {"link leading nowhere", kControl.fileName, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        const QString system = root.path() + u"/system"_s;
        const QString path = system + u'/' + c.fileName;
        QDir().mkpath(system);
        // QFile::exists follows links and answers false for one that leads nowhere, so this case
        // passes only if the check looks at the directory entry itself.
        if (c.danglingLink) {
            ASSERT_TRUE(QFile::link(root.path() + u"/nowhere"_s, path));
        } else {
            // The content must be written before the permissions are taken away, and it differs
            // from the component's bytes so that an overwrite would be noticed.
            WriteFile(path, "older");
            QFile::setPermissions(path, c.permissions);
        }
        // The root serves as the program folder, so the check at the end of the loop shows that no
        // fallback copy was made there either.
        DiskControlFileSystem files(system, root.path());
        EXPECT_EQ(InstallControl({c.fileName, kControl.bytes}, files, launcher),
                  ControlOutcome::AlreadyPresent);
        // Without read permission Contents would return an empty array and the comparison would
        // fail. For the dangling link there is no file to change, and the result is ignored.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!c.danglingLink) {
            EXPECT_EQ(Contents(path), "older");
        }
        EXPECT_FALSE(QFile::exists(root.path() + u'/' + c.fileName));
    }
    EXPECT_TRUE(launcher.starts.isEmpty());
}

TEST_F(ControlInstallerTest, UnwritableSystemFolderFallsBackBesideTheProgramUnregistered) {
    // A system folder that cannot be written: it does not exist (permissions mean nothing to a
    // privileged test run).
    const QString unwritable = dir_.path() + u"/no such folder"_s;

    EXPECT_EQ(Start(unwritable, Program() + u'/'), ControlOutcome::CopiedToProgramFolder);
    EXPECT_EQ(Contents(Fallback()), kControl.bytes);

    // Different content in the fallback place tells a copy that was kept from one that was written
    // again with the same bytes.
    WriteFile(Fallback(), "older");
    EXPECT_EQ(Start(unwritable, Program()), ControlOutcome::CopyAlreadyPresent);
    EXPECT_EQ(Contents(Fallback()), "older");

    EXPECT_TRUE(launcher.starts.isEmpty());
    EXPECT_EQ(windowLoads, 2);
}

TEST_F(ControlInstallerTest, NoPlaceWritableStillOpensTheWindow) {
    EXPECT_EQ(Start(dir_.path() + u"/gone-system"_s, dir_.path() + u"/gone-program"_s),
              ControlOutcome::NotInstalled);
    EXPECT_TRUE(launcher.starts.isEmpty());
    EXPECT_EQ(windowLoads, 1);
    // QDir::Files leaves out the system and program folders made by SetUp, so the list is empty
    // unless a file was dropped directly in the root.
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ControlInstallerTest, NoComponentNeededTouchesNothing) {
    // Empty component bytes mean that there is nothing to install, even though both folders are
    // writable here.
    EXPECT_EQ(Start(System(), Program(), {kControl.fileName, {}}), ControlOutcome::NotNeeded);
    EXPECT_FALSE(QFile::exists(Target()));
    EXPECT_FALSE(QFile::exists(Fallback()));
    EXPECT_TRUE(launcher.starts.isEmpty());
    EXPECT_EQ(windowLoads, 1);
}

TEST(SystemFolderTest, TrailingSeparatorDroppedAndOverlongAnswerRefused) {
    struct Case {
        QString reported;
        QString expected;
    };
    // One slash and 253 letters make 254 characters, the longest answer accepted. The last case
    // adds one more, 255, and gets an empty string instead of a shortened path.
    const QString longest = u'/' + QString(253, u'x');  // 254 characters fit the buffer
    const QList<Case> cases = {
        {u"/windows/system32/"_s, u"/windows/system32"_s},
        {u"/windows/system32"_s, u"/windows/system32"_s},
        {QString(), QString()},
        {longest, longest},
        {longest + u'x', QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetSystemFolder(DiskControlFileSystem(c.reported, {})), c.expected)
            << c.reported.size();
    }
}

}  // namespace
}  // namespace flickshelf
