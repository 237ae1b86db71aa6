// The main window: its controls and menus, the tab labels, the layout in pixels and the library
// saved on closing.
#include "ui/MainWindow.h"

#include "model/LibraryPersistence.h"

#include "InMemoryKeyValueStore.h"
#include "ScriptedDialogs.h"
#include "ui/TextSettings.h"
#include "ui/WindowLayout.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// Each test gets a shown window over an in-memory store that lists two movies. One.avi has a
// title, a rating and a plot, while Two.avi has none of these, so the tests can also check what
// appears when values are absent.
class MainWindowTest : public ::testing::Test {
protected:
    // The window member is already built when this runs, so it starts with an empty store and
    // library. The store must be filled before RebuildLibrary, which loads the library from it. No
    // test refreshes the list afterwards, so the rows have to follow from the rebuild alone.
    void SetUp() override {
        // Paths are joined with a bar, but the per-movie values below are keyed by the bare file
        // name: One.avi, not /m/One.avi.
        store.WriteSetting(u"movies"_s, u"/m/One.avi|/m/Two.avi"_s);
        store.WriteMovieValue(u"title"_s, u"One.avi"_s, u"The First"_s);
        store.WriteMovieValue(u"rating"_s, u"One.avi"_s, u"8.1"_s);
        store.WriteMovieValue(u"plot"_s, u"One.avi"_s, u"A plot that is long enough."_s);
        window.show();
        window.ApplyStoredSettings();
        RebuildLibrary(store, library);
    }
    void TearDown() override { EXPECT_TRUE(dialogs.Done()); }
    QString Caption(const QAction* action) const { return MenuCaption(*action); }
    // The order is plot, cast, reviews, and the expected lists in the tests depend on it.
    QList<int> TabColours() const {
        return {window.Labels().plot->BackgroundBgr(), window.Labels().cast->BackgroundBgr(),
                window.Labels().reviews->BackgroundBgr()};
    }

    // Declaration order matters: the store holds on to the backend, and the window is built from
    // the store and the library, so each must be declared before its user. Destruction then runs
    // in reverse, window first.
    test::InMemoryKeyValueStore backend;
    SettingsStore store{backend};
    MovieLibrary library;
    test::ScriptedDialogs dialogs;
    MainWindow window{store, library};
};

TEST_F(MainWindowTest, BuildsTheNamedControlsAndAppliesTheSettings) {
    EXPECT_EQ(window.objectName(), u"frmMain"_s);
    EXPECT_EQ(window.windowTitle(), u"Flickshelf"_s);
    // findChild searches the whole widget tree by type and object name and returns null on no
    // match, so renaming a control fails here with the name printed.
    for (const QString& name :
         {u"lstMovie"_s, u"rich1"_s, u"lblClear"_s, u"lblRandom"_s, u"lblPlot"_s, u"lblCast"_s,
          u"lblReviews"_s, u"lblPLAY"_s, u"cmdAddMovies"_s, u"Line1"_s, u"Line4"_s}) {
        EXPECT_NE(window.findChild<QWidget*>(name), nullptr) << name.toStdString();
    }
    const QStringList entries{u"mnuFileExit"_s,           u"mnuSettingsPlayerWMP"_s,
                              u"mnuSettingsPlayerVLC"_s,  u"mnuSettingsPlayerWinamp"_s,
                              u"mnuSettingsUpdateIMDB"_s, u"mnuAbout"_s,
                              u"mnuHelpDash1"_s,          u"mnuHelpHelp"_s};
    for (const QString& name : entries) {
        EXPECT_NE(window.findChild<QAction*>(name), nullptr) << name.toStdString();
    }
    // The fixture writes no font settings, so these are the values used when the store has none.
    // The size is also found in the store, so setup writes it back.
    EXPECT_TRUE(window.Menu().settingsPicture->isChecked());
    EXPECT_EQ(Caption(window.Menu().settingsFontName), u"Font: 'Arial'"_s);
    EXPECT_EQ(Caption(window.Menu().settingsFontSize), u"Font Size: 8"_s);
    EXPECT_EQ(window.State().textFontSize, 8);
    EXPECT_EQ(store.ReadSetting(u"fontsize"_s), u"8"_s);

    // The library was rebuilt from the store.
    ASSERT_EQ(window.List().Count(), 2);
    // Rows count from 1. Two.avi has no stored title, so its row shows the file name.
    EXPECT_EQ(window.List().ItemText(1), u"The First"_s);
    EXPECT_EQ(window.List().RatingText(1), u"8.1"_s);
    EXPECT_EQ(window.List().ItemText(2), u"Two.avi"_s);
}

TEST_F(MainWindowTest, EachTabLabelShowsItsCaptionAndChoosesItsTab) {
    // Each case expects a different tab from the one before, so a click that changes nothing
    // cannot pass by leaving the previous tab in place.
    const struct {
        ClickableLabel* label;
        QString caption;
        PaneTab tab;
    } cases[] = {
        {window.Labels().reviews, u"REVIEWS"_s, PaneTab::Reviews},
        {window.Labels().cast, u"CAST"_s, PaneTab::Cast},
        {window.Labels().plot, u"PLOT"_s, PaneTab::Plot},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.label->text(), c.caption);
        QTest::mouseClick(c.label, Qt::LeftButton);
        EXPECT_EQ(window.State().currentTab, c.tab) << c.caption.toStdString();
    }
}

TEST_F(MainWindowTest, TabLabelsSwitchColoursAndRebuildOnlyWithASelection) {
    // With no row selected, the click changes the tab and the colours but must leave this marker
    // text alone.
    window.Pane().SetText(u"welcome"_s);
    QTest::mouseClick(window.Labels().cast, Qt::LeftButton);
    EXPECT_EQ(window.State().currentTab, PaneTab::Cast);
    // The chosen tab is the darker 0x808080; cast is the middle entry.
    EXPECT_EQ(TabColours(), (QList<int>{0xE0E0E0, 0x808080, 0xE0E0E0}));
    EXPECT_EQ(window.Pane().Text(), u"welcome"_s);

    // With a row selected, the next click replaces the marker text with that movie's details.
    window.List().Select(1);
    QTest::mouseClick(window.Labels().plot, Qt::LeftButton);
    EXPECT_EQ(TabColours(), (QList<int>{0x808080, 0xE0E0E0, 0xE0E0E0}));
    EXPECT_EQ(
        window.Pane().Text(),
        u"The First\nIMDB Rating: 8.1\n\nSynopsis: \n\nPlot: A plot that is long enough.\n\n"_s);
}

TEST_F(MainWindowTest, OpensAtTheInitialSizeWithTheInitialLayout) {
    // The window opens 9720 x 5445 twips, frame and menu bar included; at that size and the
    // default font size the layout puts the list, the pane and the button at these places.
    const ScreenScale scale = ScreenScale::Of(window);
    // A twip is 1/1440 inch, so at 96 DPI a pixel is 15 twips and this frame is 648 x 363 pixels.
    EXPECT_EQ(window.frameGeometry().size(), scale.ToPixels(TwipsSize{9720, 5445}));
    EXPECT_EQ(window.List().geometry(), scale.ToPixels(TwipsRect{120, 720, 3240, 3300}));
    EXPECT_EQ(window.Pane().geometry(), scale.ToPixels(TwipsRect{3460, 720, 5880, 3775}));
    EXPECT_EQ(window.AddMoviesButton().geometry(), scale.ToPixels(TwipsRect{120, 4120, 3255, 375}));
    // Twips per pixel, used as the tolerance because widths land on whole pixels: at 96 DPI, 434
    // twips is about 28.9 pixels, and 29 pixels read back as 435.
    const double pixel = 1440.0 / window.logicalDpiX();
    EXPECT_NEAR(window.List().ColumnWidthTwips(1), 434, pixel);
    EXPECT_NEAR(window.List().ColumnWidthTwips(0), 2476, 2 * pixel);
}

TEST_F(MainWindowTest, LayoutPlacesControlsFromTheOuterSizeInTwips) {
    // resize sets the size without the frame, so the outer size is read back from frameGeometry
    // before the expected layout is computed.
    window.resize(900, 500);
    const ScreenScale scale = ScreenScale::Of(window);
    const TwipsSize outer = scale.ToTwips(window.frameGeometry().size());
    const WindowLayout expected =
        ComputeLayout({outer.width, outer.height, window.List().ColumnWidthTwips(1), 375});
    EXPECT_EQ(window.List().geometry(), scale.ToPixels(expected.list));
    EXPECT_EQ(window.Pane().geometry(), scale.ToPixels(expected.pane));
    EXPECT_EQ(window.AddMoviesButton().geometry(), scale.ToPixels(expected.addMoviesButton));
    EXPECT_EQ(window.Labels().play->geometry(), scale.ToPixels(TwipsRect{7920, 240, 1695, 375}));

    // A request far below the minimum must stop at the minimum outer size, without giving the list
    // a negative height.
    window.resize(10, 10);
    EXPECT_GE(window.List().height(), 0);
    EXPECT_GE(window.frameGeometry().width(), scale.XToPixels(MinimumWindowSize(434, 375).width));
    EXPECT_GE(window.frameGeometry().height(), scale.YToPixels(MinimumWindowSize(434, 375).height));
}

TEST_F(MainWindowTest, ClosingSavesTheLibrary) {
    // Blanking the stored list after the library has loaded means the paths read below can only
    // come from the save on closing.
    store.WriteSetting(u"movies"_s, QString());
    window.close();
    EXPECT_EQ(store.ReadSetting(u"movies"_s), u"/m/One.avi|/m/Two.avi"_s);
    // Two.avi is saved with its file name as its title, which keeps both lists the same length and
    // in the same order.
    EXPECT_EQ(store.ReadSetting(u"titles"_s), u"The First|Two.avi"_s);
}

}  // namespace
}  // namespace flickshelf
