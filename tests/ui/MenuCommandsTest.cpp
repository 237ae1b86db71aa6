// The menu entries of the settings through the real window: each asks, stores through the
// settings' owner, and what shows the setting follows the change, whoever wrote it.
#include "ui/MainController.h"

#include "WindowHarness.h"

#include <gtest/gtest.h>

#include <QAction>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

class MenuCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        store.WriteSetting(u"movies"_s, u"/m/One.avi"_s);
        store.WriteMovieValue(u"title"_s, u"One.avi"_s, u"The First"_s);
        store.WriteMovieValue(u"plot"_s, u"One.avi"_s, u"A plot that is long enough."_s);
    }
    void TearDown() override { EXPECT_TRUE(harness.Dialogs().Done()); }
    static QString Caption(const QAction* action) { return MenuCaption(*action); }

    test::WindowHarness harness;
    SettingsStore& store = harness.Store();
    test::ScriptedDialogs& dialogs = harness.Dialogs();
};

TEST_F(MenuCommandsTest, FontSizeAndNameEntries) {
    MainWindow& window = harness.Start().Window();
    const QString pane = window.Pane().Text();
    dialogs.AnswerInput(u"abc"_s);
    dialogs.AnswerInput(QString());
    window.Menu().settingsFontSize->trigger();
    window.Menu().settingsFontSize->trigger();
    EXPECT_EQ(Caption(window.Menu().settingsFontSize), u"Font Size: 8"_s);
    EXPECT_EQ(store.ReadSetting(u"fontsize"_s), u"8"_s);

    dialogs.AnswerInput(u"12.5"_s);
    window.Menu().settingsFontSize->trigger();
    EXPECT_EQ(dialogs.shown().last().text, u"Enter new font size:"_s);
    EXPECT_EQ(dialogs.shown().last().defaultText, u"8"_s);
    EXPECT_EQ(window.State().textFontSize, 12);
    EXPECT_EQ(store.ReadSetting(u"fontsize"_s), u"12.5"_s);
    EXPECT_EQ(Caption(window.Menu().settingsFontSize), u"Font Size: 12.5"_s);
    EXPECT_EQ(window.List().font().pointSize(), 12);
    EXPECT_NEAR(window.List().ColumnWidthTwips(1), 574, 1440.0 / window.logicalDpiX());

    dialogs.AnswerInput(u"Verdana & Co"_s);
    window.Menu().settingsFontName->trigger();
    EXPECT_EQ(dialogs.shown().last().text, u"Enter new font name:"_s);
    EXPECT_EQ(dialogs.shown().last().defaultText, u"Arial"_s);
    EXPECT_EQ(Caption(window.Menu().settingsFontName), u"Font: 'Verdana & Co'"_s);
    EXPECT_EQ(store.ReadSetting(u"font"_s), u"Verdana & Co"_s);
    EXPECT_EQ(window.State().textFontName, u"Verdana & Co"_s);
    EXPECT_EQ(window.Pane().Text(), pane);  // the pane takes them at its next write
}

TEST_F(MenuCommandsTest, PosterSwitchIsStoredAndFollowed) {
    MainWindow& window = harness.Start().Window();
    QAction* entry = window.Menu().settingsPicture;
    entry->trigger();
    EXPECT_FALSE(entry->isChecked());
    EXPECT_FALSE(window.Poster().IsDisplayOn());
    EXPECT_EQ(store.ReadSetting(u"poster"_s), u"0"_s);
    entry->trigger();
    EXPECT_TRUE(window.Poster().IsDisplayOn());
    EXPECT_EQ(store.ReadSetting(u"poster"_s), u"-1"_s);

    // A write through the owner from anywhere else is followed as the entry's is.
    harness.Controller().Settings().SetOn(kPosterSwitch, false);
    EXPECT_FALSE(entry->isChecked());
    EXPECT_FALSE(window.Poster().IsDisplayOn());
    harness.Controller().Settings().Write(u"filetypes"_s, u"mkv avi"_s);
    EXPECT_EQ(Caption(window.Menu().settingsFileTypes), u"Movie File Types... (mkv avi)"_s);
}

// What each stored value of a switch counts as, for one that is on and one that is off while
// absent: only "-1" and "0" say it; anything else counts as the switch's absence.
TEST(SwitchSettingTest, StoredValuesCountAsOnOrOff) {
    const SwitchSetting onByDefault{u"a"_s, true};
    const SwitchSetting offByDefault{u"b"_s, false};
    for (const auto& [stored, on, off] :
         {std::tuple{QString(), true, false}, std::tuple{u"-1"_s, true, true},
          std::tuple{u"0"_s, false, false}, std::tuple{u"00"_s, true, false},
          std::tuple{u"off"_s, true, false}, std::tuple{u"1"_s, true, false}}) {
        EXPECT_EQ(IsSwitchOn(onByDefault, stored), on) << stored.toStdString();
        EXPECT_EQ(IsSwitchOn(offByDefault, stored), off) << stored.toStdString();
    }
    EXPECT_EQ(SwitchValue(true), u"-1"_s);
    EXPECT_EQ(SwitchValue(false), u"0"_s);
}

}  // namespace
}  // namespace flickshelf
