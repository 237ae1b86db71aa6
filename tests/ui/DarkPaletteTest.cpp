// The window under a dark desktop palette (Fusion): every text the window fixes is drawn on a
// background fixed with it, so it stays readable. Measured on the drawn pixels.
#include "ui/MainWindow.h"

#include "model/LibraryPersistence.h"

#include "InMemoryKeyValueStore.h"
#include "ScriptedDialogs.h"
#include "TextContrast.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>

#include <memory>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;
using test::kReadableContrast;
using test::TextContrast;

// Draws the main window under a dark application palette and measures how readable its text is in
// grabbed images. The suite sets the style and palette once for the whole application and puts the
// previous ones back at its end, while each test builds its own window over a fresh in-memory
// store with two movies. The tests grab a widget into an image, cut out the rectangle of one text
// and require its contrast to reach a fixed minimum; one test checks a single pixel of the list's
// background instead.
QPalette DarkPalette() {
    const QColor window(53, 53, 53);
    const QColor text(235, 235, 235);
    QPalette dark(window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    return dark;
}

class DarkPaletteTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The style is remembered by name because setStyle deletes the style it replaces, so a
        // pointer to the old one would dangle.
        savedStyle = QApplication::style()->name();
        savedPalette = new QPalette(QApplication::palette());
        QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
        QApplication::setPalette(DarkPalette());
    }
    static void TearDownTestSuite() {
        QApplication::setStyle(QStyleFactory::create(savedStyle));
        // setPalette copies the palette, so the heap copy made in SetUpTestSuite can be deleted
        // right after it.
        QApplication::setPalette(*savedPalette);
        delete savedPalette;
    }
    void SetUp() override {
        // The paths are joined with '|', and the movie values are keyed by file name alone. Only
        // One.avi gets a title and a rating; Two.avi has no stored values. All of it must be
        // written before RebuildLibrary reads the store.
        store.WriteSetting(u"movies"_s, u"/m/One.avi|/m/Two.avi"_s);
        store.WriteMovieValue(u"title"_s, u"One.avi"_s, u"The First"_s);
        store.WriteMovieValue(u"rating"_s, u"One.avi"_s, u"8.1"_s);
        window = std::make_unique<MainWindow>(store, library);
        window->show();
        window->ApplyStoredSettings();
        RebuildLibrary(store, library);
    }

    static QString savedStyle;
    static QPalette* savedPalette;
    test::InMemoryKeyValueStore backend;
    SettingsStore store{backend};
    MovieLibrary library;
    test::ScriptedDialogs dialogs;
    // Declared last, so it is destroyed first, while the store and library it was built on still
    // exist.
    std::unique_ptr<MainWindow> window;
};

QString DarkPaletteTest::savedStyle;
QPalette* DarkPaletteTest::savedPalette = nullptr;

TEST_F(DarkPaletteTest, ListAndPaneTextsAreReadable) {
    MovieListView& list = window->List();
    ASSERT_EQ(list.Count(), 2);
    // List positions start at 1, so this is the first movie's row.
    const QRect item = list.ItemRect(1);
    ASSERT_FALSE(item.isEmpty());
    const QImage enabled = list.viewport()->grab().toImage();
    EXPECT_GE(TextContrast(enabled, item), kReadableContrast);

    // Disabled while a lookup runs, the list keeps its look: drawn as it is enabled.
    list.setEnabled(false);
    const QImage disabled = list.viewport()->grab().toImage();
    list.setEnabled(true);
    EXPECT_TRUE(disabled.copy(item) == enabled.copy(item));

    window->Pane().SetText(u"Welcome to the pane, in its own text colour."_s);
    QWidget* pane = window->Pane().viewport();
    EXPECT_GE(TextContrast(pane->grab().toImage(), pane->rect()), kReadableContrast);
}

TEST_F(DarkPaletteTest, ThePosterIsStillDrawnBehindTheList) {
    MovieListView& list = window->List();
    QPixmap poster(list.size());  // stretched to the list's outer size, as a shown poster is
    poster.fill(QColor(200, 30, 30));
    list.SetBackgroundPicture(poster);
    const QImage drawn = list.viewport()->grab().toImage();
    // Halfway across and 3 pixels above the bottom edge. The check that no item lies there
    // matters, because an item's own background would hide the poster's colour.
    const QPoint belowTheItems(list.viewport()->width() / 2, list.viewport()->height() - 3);
    ASSERT_FALSE(list.indexAt(belowTheItems).isValid());
    EXPECT_EQ(drawn.pixelColor(belowTheItems), QColor(200, 30, 30));
}

TEST_F(DarkPaletteTest, LabelsAndTheButtonAreReadable) {
    const ButtonLabels& labels = window->Labels();
    for (ClickableLabel* label :
         {labels.clear, labels.random, labels.plot, labels.cast, labels.reviews, labels.play}) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_GE(TextContrast(label->grab().toImage(), label->rect()), kReadableContrast);
    }
    QPushButton& button = window->AddMoviesButton();
    // The margin is cut from all four sides, so the button's border is not measured along with its
    // text.
    const int frame = button.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button);
    EXPECT_GE(
        TextContrast(button.grab().toImage(), button.rect().adjusted(frame, frame, -frame, -frame)),
        kReadableContrast);
}

TEST_F(DarkPaletteTest, MenuBarAndMenusAreReadable) {
    QMenuBar* bar = window->menuBar();
    const QImage drawnBar = bar->grab().toImage();
    const QList<QMenu*> menus = bar->findChildren<QMenu*>();
    // Without this check the loop over the menus would pass having measured nothing.
    ASSERT_FALSE(menus.isEmpty());
    for (QAction* action : bar->actions()) {
        SCOPED_TRACE(action->objectName().toStdString());
        EXPECT_GE(TextContrast(drawnBar, bar->actionGeometry(action)), kReadableContrast);
    }
    for (QMenu* menu : menus) {
        // The menu is never popped up here, so it gets its preferred size before it is drawn and
        // its entries are located.
        menu->resize(menu->sizeHint());
        const QImage drawn = menu->grab().toImage();
        for (QAction* action : menu->actions()) {
            // A separator has no text to measure.
            if (action->isSeparator()) {
                continue;
            }
            SCOPED_TRACE(action->objectName().toStdString());
            EXPECT_GE(TextContrast(drawn, menu->actionGeometry(action)), kReadableContrast);
        }
    }
}

}  // namespace
}  // namespace flickshelf
