// The window under a user's dark style sheet (as `-stylesheet` gives it): every text colour the
// window fixes keeps the background fixed with it, the tab shown stays apart from the others,
// and a dialog still follows the user's sheet. Measured on the drawn pixels.
#include "ui/MainWindow.h"

#include "model/LibraryPersistence.h"

#include "InMemoryKeyValueStore.h"
#include "TextContrast.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>

#include <memory>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;
using test::BackgroundColour;
using test::ContrastRatio;
using test::kReadableContrast;
using test::TextContrast;

// Dark everywhere, light text: what would put the window's fixed black text on black.
const QString kUserSheet =
    u"QWidget { background-color: #202020; color: #e8e8e8; }"
    u" QLabel, QTextEdit, QTreeView { background-color: #101010; color: #e8e8e8; }"_s;
// The grey of an inactive tab against the darker grey of the shown one is about 3.
constexpr double kTabsApart = 2.0;

class StyleSheetContrastTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qApp->setStyleSheet(kUserSheet); }
    static void TearDownTestSuite() { qApp->setStyleSheet(QString()); }
    void SetUp() override {
        store.WriteSetting(u"movies"_s, u"/m/One.avi|/m/Two.avi"_s);
        store.WriteMovieValue(u"title"_s, u"One.avi"_s, u"The First"_s);
        store.WriteMovieValue(u"rating"_s, u"One.avi"_s, u"8.1"_s);
        window = std::make_unique<MainWindow>(store, library);
        window->show();
        window->ApplyStoredSettings();
        RebuildLibrary(store, library);
    }

    test::InMemoryKeyValueStore backend;
    SettingsStore store{backend};
    MovieLibrary library;
    std::unique_ptr<MainWindow> window;
};

TEST_F(StyleSheetContrastTest, ThePaneAndTheListKeepTheirPageUnderTheirText) {
    window->Pane().SetText(u"Welcome to the pane, in its own text colour."_s);
    QWidget* pane = window->Pane().viewport();
    EXPECT_GE(TextContrast(pane->grab().toImage(), pane->rect()), kReadableContrast);

    MovieListView& list = window->List();
    ASSERT_EQ(list.Count(), 2);
    const QRect item = list.ItemRect(2);
    EXPECT_GE(TextContrast(list.viewport()->grab().toImage(), item), kReadableContrast);
    list.setEnabled(false);
    EXPECT_GE(TextContrast(list.viewport()->grab().toImage(), item), kReadableContrast);
    list.setEnabled(true);

    // The poster is still drawn over the list's white.
    QPixmap poster(list.size());
    poster.fill(QColor(200, 30, 30));
    list.SetBackgroundPicture(poster);
    const QPoint belowTheItems(list.viewport()->width() / 2, list.viewport()->height() - 3);
    EXPECT_EQ(list.viewport()->grab().toImage().pixelColor(belowTheItems), QColor(200, 30, 30));
    list.ClearBackgroundPicture();

    // The selection keeps its white text on navy.
    list.Select(1);
    const QImage selected = list.viewport()->grab().toImage();
    EXPECT_GE(TextContrast(selected, list.ItemRect(1)), kReadableContrast);
}

TEST_F(StyleSheetContrastTest, LabelsAreReadableAndTheShownTabStandsApart) {
    const ButtonLabels& labels = window->Labels();
    for (ClickableLabel* label :
         {labels.clear, labels.random, labels.plot, labels.cast, labels.reviews, labels.play}) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_GE(TextContrast(label->grab().toImage(), label->rect()), kReadableContrast);
    }
    for (PaneTab shown : {PaneTab::Plot, PaneTab::Cast, PaneTab::Reviews}) {
        window->TabSwitch(shown);
        const std::pair<PaneTab, ClickableLabel*> tabs[] = {{PaneTab::Plot, labels.plot},
                                                            {PaneTab::Cast, labels.cast},
                                                            {PaneTab::Reviews, labels.reviews}};
        QRgb active = 0;
        for (const auto& [tab, label] : tabs) {
            if (tab == shown) {
                active = BackgroundColour(label->grab().toImage(), label->rect());
            }
        }
        for (const auto& [tab, label] : tabs) {
            if (tab != shown) {
                SCOPED_TRACE(label->objectName().toStdString());
                EXPECT_GE(
                    ContrastRatio(active, BackgroundColour(label->grab().toImage(), label->rect())),
                    kTabsApart);
            }
        }
    }
}

TEST_F(StyleSheetContrastTest, WithoutTheUsersSheetTheControlsLookAsTheirPaletteDrawsThem) {
    const ButtonLabels& labels = window->Labels();
    QWidget* controls[] = {&window->List(), &window->Pane(), labels.plot, labels.clear};
    for (QWidget* control : controls) {
        EXPECT_FALSE(control->styleSheet().isEmpty()) << control->objectName().toStdString();
    }
    qApp->setStyleSheet(QString());
    for (QWidget* control : controls) {
        EXPECT_TRUE(control->styleSheet().isEmpty()) << control->objectName().toStdString();
    }
    qApp->setStyleSheet(kUserSheet);  // set again while the window is open
    window->Pane().SetText(u"Welcome to the pane, in its own text colour."_s);
    QWidget* pane = window->Pane().viewport();
    EXPECT_GE(TextContrast(pane->grab().toImage(), pane->rect()), kReadableContrast);
}

TEST_F(StyleSheetContrastTest, DialogsFollowTheUsersSheet) {
    QMessageBox box(QMessageBox::Information, u"Flickshelf"_s, u"A message"_s, QMessageBox::Ok,
                    window.get());
    box.show();
    const QImage drawn = box.grab().toImage();
    EXPECT_EQ(QColor(BackgroundColour(drawn, drawn.rect())), QColor(0x20, 0x20, 0x20));
}

}  // namespace
}  // namespace flickshelf
