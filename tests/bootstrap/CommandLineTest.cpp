// The program's command line and its identity: what each kind of argument asks for, where
// Help's guide is found, and the data folder under the application's name.
#include "bootstrap/ApplicationIdentity.h"
#include "bootstrap/CommandLine.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// One command line and the answer expected for it. The text need only contain textContains, so one
// row can check a telling part of a longer help or error text.
struct CommandLineCase {
    QStringList arguments;  // after the program's own path
    CommandLineAction action;
    QString textContains;
};

// Runs the table through ReadCommandLine row by row. The last row shows that a bare "--" ends the
// options: the --help after it is an ordinary argument and is refused as one.
TEST(CommandLineTest, EachKindOfArgumentGetsItsAnswer) {
    const QString version = u"Flickshelf "_s + QStringLiteral(FLICKSHELF_EXPECTED_VERSION) + u'\n';
    const QList<CommandLineCase> cases = {
        {{}, CommandLineAction::Run, {}},
        {{u"--help"_s}, CommandLineAction::ShowHelp, u"--version"_s},
        {{u"-h"_s}, CommandLineAction::ShowHelp, u"--help"_s},
        {{u"--version"_s}, CommandLineAction::ShowVersion, version},
        {{u"-v"_s}, CommandLineAction::ShowVersion, version},
        // Before QApplication has taken its own options out, they look unknown: help still wins.
        {{u"-style"_s, u"Fusion"_s, u"--version"_s}, CommandLineAction::ShowVersion, version},
        // Qt's single-dash words are not bundles of one-letter options such as -h and -v.
        {{u"-stylesheet"_s, u"look.qss"_s, u"-reverse"_s},
         CommandLineAction::Fail,
         u"Unknown options: stylesheet, reverse."_s},
        {{u"-platform"_s, u"offscreen"_s, u"-reverse"_s, u"-h"_s},
         CommandLineAction::ShowHelp,
         u"--version"_s},
        {{u"--bogus"_s}, CommandLineAction::Fail, u"Unknown option 'bogus'."_s},
        {{u"-x"_s}, CommandLineAction::Fail, u"Unknown option 'x'."_s},
        {{u"movie.avi"_s}, CommandLineAction::Fail, u"Unexpected argument 'movie.avi'"_s},
        {{u"--"_s, u"--help"_s}, CommandLineAction::Fail, u"Unexpected argument '--help'"_s},
    };
    for (const CommandLineCase& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        // The parser expects the program's own path first, as in a real argument list, so a
        // stand-alone name is put before the row's arguments.
        const CommandLineRequest request =
            ReadCommandLine(QStringList{u"flickshelf"_s} + c.arguments);
        EXPECT_EQ(request.action, c.action);
        EXPECT_TRUE(request.text.contains(c.textContains)) << request.text.toStdString();
        // Containing the version is not enough here: the output must be that one line and nothing
        // more.
        if (request.action == CommandLineAction::ShowVersion) {
            EXPECT_EQ(request.text, version);
        }
        if (request.action == CommandLineAction::Fail) {
            EXPECT_TRUE(request.text.endsWith(u"Try --help for the options.\n"_s));
        }
    }
}

// A directory tree made for one test, and the environment variables it changed, restored after.
class UserGuideTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test's body, so no test works with paths in a folder that
    // could not be made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            // Null marks a variable that was not set before; it is removed again, as putting back
            // an empty value would leave it set. Values go back in the order they were saved, so a
            // test should change a name only once, or the test's own first value would be restored
            // last.
            if (value.isNull()) {
                qunsetenv(name);
            } else {
                qputenv(name, value);
            }
        }
    }
    void SetEnvironment(const char* name, const QString& value) {
        // The old value is saved before it is overwritten. Only the pointer to the name is kept,
        // so the name must live until TearDown, as a string literal does.
        saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
        qputenv(name, value.toLocal8Bit());
    }
    // Makes an empty file along with its parent folders and returns its full path. The checks are
    // EXPECT, since ASSERT cannot be used in a function that returns a value.
    QString MakeFile(const QString& relative) {
        const QString path = dir.filePath(relative);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    QString MakeFolder(const QString& relative) {
        EXPECT_TRUE(QDir(dir.path()).mkpath(relative));
        return dir.filePath(relative);
    }

    // Taken from the program's folder: from opt/fs/bin it leads to
    // opt/fs/share/doc/flickshelf/guide.html.
    const QString fromProgram = u"../share/doc/flickshelf/guide.html"_s;
    QTemporaryDir dir;
    std::vector<std::pair<const char*, QByteArray>> saved;
};

TEST_F(UserGuideTest, FoundInTheInstallTreeFromTheProgramsFolder) {
    // The folder no-data is never made, so a guide installed on the machine running the test
    // cannot be found in its place.
    SetEnvironment("XDG_DATA_DIRS", dir.filePath(u"no-data"_s));
    const QString guide = MakeFile(u"opt/fs/share/doc/flickshelf/guide.html"_s);
    const QString program = MakeFolder(u"opt/fs/bin"_s);
    EXPECT_EQ(FindUserGuide(UserGuidePlaces(program, fromProgram)), QUrl::fromLocalFile(guide));
}

TEST_F(UserGuideTest, FoundBesideTheProgramInTheBuildTree) {
    SetEnvironment("XDG_DATA_DIRS", dir.filePath(u"no-data"_s));
    const QString guide = MakeFile(u"build/src/bootstrap/guide.html"_s);
    // From this folder the relative path leads to build/src/share, which does not exist, so the
    // guide can be found only beside the program.
    EXPECT_EQ(FindUserGuide(UserGuidePlaces(dir.filePath(u"build/src/bootstrap"_s), fromProgram)),
              QUrl::fromLocalFile(guide));
}

TEST_F(UserGuideTest, FoundInTheSystemsDataFoldersElseNone) {
    const QString program = MakeFolder(u"somewhere/bin"_s);
    // Two folders in one list, of which the first is never made: the search has to go on to the
    // second.
    SetEnvironment("XDG_DATA_DIRS", dir.filePath(u"empty"_s) + u':' + dir.filePath(u"data"_s));
    EXPECT_EQ(FindUserGuide(UserGuidePlaces(program, fromProgram)), QUrl());

    const QString guide = MakeFile(u"data/doc/flickshelf/guide.html"_s);
    // The same call as above now succeeds, so the places are looked at anew on each call and the
    // earlier miss is not remembered.
    EXPECT_EQ(FindUserGuide(UserGuidePlaces(program, fromProgram)), QUrl::fromLocalFile(guide));
}

#ifdef FLICKSHELF_BUILT_PROGRAM_FOLDER
TEST(BuiltUserGuideTest, TheBuildTreesProgramFindsTheGuideMadeBesideIt) {
    const QString folder = QStringLiteral(FLICKSHELF_BUILT_PROGRAM_FOLDER);
    const QUrl found =
        FindUserGuide(UserGuidePlaces(folder, QStringLiteral(FLICKSHELF_GUIDE_FROM_PROGRAM)));
    EXPECT_EQ(found, QUrl::fromLocalFile(folder + u"/guide.html"_s));
    QFile guide(found.toLocalFile());
    // Fatal, because the checks below mean nothing without the file's content.
    ASSERT_TRUE(guide.open(QIODevice::ReadOnly));
    const QByteArray html = guide.readAll();
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(html.contains("<h2>Keys</h2>"));
}
#endif

// Goes through the order of choice: the address if there is one, else the guide, else an empty
// URL.
TEST(HomePageTest, TheConfiguredAddressWinsOverTheGuide) {
    const QUrl guide = QUrl::fromLocalFile(u"/usr/share/doc/flickshelf/guide.html"_s);
    EXPECT_EQ(ChooseHomePage(u"https://example.org/fs"_s, guide),
              QUrl(u"https://example.org/fs"_s));
    EXPECT_EQ(ChooseHomePage({}, guide), guide);
    EXPECT_EQ(ChooseHomePage({}, {}), QUrl());
}

TEST_F(UserGuideTest, TheDataFolderKeepsItsNameUnderTheApplicationsName) {
    SetEnvironment("XDG_DATA_HOME", dir.filePath(u"home-data"_s));
    // The application's name is shared by the whole process, so it is put back at the end for the
    // tests that run after this one.
    const QString previousName = QCoreApplication::applicationName();
    // Where the store and the posters were while the application bore the folder's name.
    QCoreApplication::setApplicationName(u"Reelnook"_s);
    // Has to be read before SetApplicationIdentity changes the name from which Qt derives this
    // folder.
    const QString before = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);

    SetApplicationIdentity();
    EXPECT_EQ(QCoreApplication::applicationName(), u"Flickshelf"_s);
    EXPECT_EQ(UserDataFolder(), before);
    // The literal path pins the place itself, beyond its being unchanged. It has no organisation
    // folder in it, which Qt would insert if an organisation name were set.
    EXPECT_EQ(UserDataFolder(), dir.filePath(u"home-data/Reelnook"_s));
    QCoreApplication::setApplicationName(previousName);
}

}  // namespace
}  // namespace flickshelf
