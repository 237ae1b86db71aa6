// Help's Yes: the home page opened by the desktop, and the program's own window of the user
// guide when nothing opens it.
#include "ui/MainController.h"

#include "InMemoryKeyValueStore.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <memory>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// Triggers the Help entry with a scripted Yes and checks which addresses are handed to the desktop
// and whether a guide window appears. HelpWith builds a controller whose openUrl hook notes each
// address and reports the success or failure the test chose, so no real browser is involved. The
// tests then compare the noted addresses and look at the controller's guide viewer, which stays
// null when the desktop did the job.
class HelpGuideTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(dialogs.Done()); }

    // Help answered Yes, with a desktop that opens addresses when `desktopOpens`.
    std::unique_ptr<MainController> HelpWith(const QUrl& homePage, const QUrl& guide,
                                             bool desktopOpens) {
        auto controller = std::make_unique<MainController>(
            store, library, dialogs,
            MainController::Options{.userDataFolder = data.path(),
                                    .homePage = homePage,
                                    .userGuide = guide,
                                    .openUrl = [this, desktopOpens](const QUrl& url) {
                                        asked.append(url);
                                        return desktopOpens;
                                    }});
        // The answer is queued before the trigger, since the question is asked and answered while
        // the trigger runs.
        dialogs.AnswerYesNo(true);
        controller->Window().Menu().helpHelp->trigger();
        return controller;
    }

    QTemporaryDir data;
    test::InMemoryKeyValueStore backend;
    SettingsStore store{backend};
    MovieLibrary library;
    test::ScriptedDialogs dialogs;
    // Filled by the hook through the fixture, in the order of the calls. The controller that holds
    // the hook is local to the test body, so it is gone before this list.
    QList<QUrl> asked;
};

TEST_F(HelpGuideTest, TheDesktopOpensTheGuideAndNoWindowOfTheProgramsShows) {
    const QUrl guide = QUrl::fromLocalFile(data.filePath(u"guide.html"_s));
    auto controller = HelpWith(guide, guide, true);
    // Home page and guide are the same address here, and it is asked for exactly once.
    EXPECT_EQ(asked, QList<QUrl>{guide});
    EXPECT_EQ(controller->Guide(), nullptr);
}

TEST_F(HelpGuideTest, NothingOpensItSoTheProgramShowsTheInstalledGuide) {
    const QString path = data.filePath(u"guide.html"_s);
    test::WriteFile(path,
                    "<html><body><h1>Installed guide</h1><p>Keys and settings.</p>"
                    "</body></html>");
    const QUrl home(u"https://flickshelf.example/"_s);
    auto controller = HelpWith(home, QUrl::fromLocalFile(path), false);
    EXPECT_EQ(asked, QList<QUrl>{home});  // the configured home page was tried first
    const GuideViewer* viewer = controller->Guide();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    // The viewer must be a top-level window of its own, not a widget embedded in the main window.
    EXPECT_TRUE(viewer->isWindow());
    EXPECT_TRUE(viewer->Browser().isReadOnly());
    EXPECT_TRUE(viewer->Browser().toPlainText().contains(u"Keys and settings."_s));
}

TEST_F(HelpGuideTest, WithoutAnInstalledGuideTheBuiltInOneIsShown) {
    // The home page is an empty address and the guide lies in a folder that was never created, so
    // neither can be shown. The hook's false answer plays no part, because the hook is not called.
    auto controller = HelpWith({}, QUrl::fromLocalFile(data.filePath(u"gone/guide.html"_s)), false);
    EXPECT_TRUE(asked.isEmpty());  // no address to open
    const GuideViewer* viewer = controller->Guide();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    const QString text = viewer->Browser().toPlainText();
    EXPECT_TRUE(text.contains(u"Flickshelf User Guide"_s));
    EXPECT_TRUE(text.contains(u"Movie File Types..."_s));
}

}  // namespace
}  // namespace flickshelf
