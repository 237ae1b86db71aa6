// The program's command line and its identity: what each kind of argument asks for, and where
// Help's address comes from.
#include "bootstrap/ApplicationIdentity.h"
#include "bootstrap/CommandLine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

struct CommandLineCase {
    QStringList arguments;  // after the program's own path
    CommandLineAction action;
    QString textContains;
};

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
        const CommandLineRequest request =
            ReadCommandLine(QStringList{u"flickshelf"_s} + c.arguments);
        EXPECT_EQ(request.action, c.action);
        EXPECT_TRUE(request.text.contains(c.textContains)) << request.text.toStdString();
        if (request.action == CommandLineAction::ShowVersion) {
            EXPECT_EQ(request.text, version);
        }
        if (request.action == CommandLineAction::Fail) {
            EXPECT_TRUE(request.text.endsWith(u"Try --help for the options.\n"_s));
        }
    }
}

TEST(HomePageTest, ConfiguredAddressElseTheFirstReadmeThatExists) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString installed = dir.filePath(u"share/doc/flickshelf/README.md"_s);
    const QString sources = dir.filePath(u"src/README.md"_s);
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"src"_s));
    QFile file(sources);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const QUrl page(u"https://example.org/flickshelf"_s);
    EXPECT_EQ(ChooseHomePage(page.toString(), {installed, sources}), page);
    EXPECT_EQ(ChooseHomePage({}, {installed, sources}), QUrl::fromLocalFile(sources));

    ASSERT_TRUE(QDir(dir.path()).mkpath(u"share/doc/flickshelf"_s));
    QFile installedFile(installed);
    ASSERT_TRUE(installedFile.open(QIODevice::WriteOnly));
    installedFile.close();
    EXPECT_EQ(ChooseHomePage({}, {installed, sources}), QUrl::fromLocalFile(installed));

    // Neither there: the place the installed README belongs, not an empty address.
    EXPECT_EQ(ChooseHomePage({}, {dir.filePath(u"gone/README.md"_s)}),
              QUrl::fromLocalFile(dir.filePath(u"gone/README.md"_s)));
}

}  // namespace
}  // namespace flickshelf
