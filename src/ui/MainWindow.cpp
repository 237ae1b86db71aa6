/*
 * Builds the main window's controls, lays them out, and keeps the window state, the labels and the
 * menu captions in step as tabs, fonts and frame change. Sizes are held in twips and turned into
 * pixels through ScreenScale; the layout works from the outer size, frame included, while Qt's
 * resize and minimum size exclude the frame, which ApplyFrameExtents makes up for once the frame
 * is known. Resize, show and restore events all end in RunLayout. Closing saves the library first
 * and then emits Closed, unless the save is held.
 */
#include "ui/MainWindow.h"

#include "model/LibraryPersistence.h"
#include "store/GlobalSettings.h"
#include "ui/AccessibleLabelButton.h"
#include "ui/BgrColor.h"
#include "ui/FocusIndicator.h"
#include "ui/FontRequest.h"
#include "ui/TextSettings.h"
#include "ui/WindowLayout.h"
#include "ui/WindowPalette.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <utility>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

const QString kObjectName = u"frmMain"_s;
const QString kListAccessibleName = u"Movies"_s;
const QString kPaneAccessibleName = u"Movie information"_s;

// The outer size in twips, frame included. At 15 twips a pixel (96 dpi) it is 648 by 363 pixels.
constexpr TwipsSize kInitialOuterSize{9720, 5445};
// Colours are written blue first, as 0xBBGGRR, so a value copied from an RGB source needs its
// outer bytes swapped.
constexpr int kWindowBackground = 0xC0C0C0;
constexpr int kActiveTab = 0x808080;
constexpr int kInactiveTab = 0xE0E0E0;
constexpr int kPlayBackground = 0x80FF80;
constexpr int kLineColour = 0xFF0000;   // blue
constexpr int kLineWidth = 5;           // pixels
constexpr int kFocusColour = 0x800000;  // navy, as the selection
constexpr int kButtonHeight = 375;

// The window's initial layout; the layout pass moves only the list, the pane and the button.
constexpr TwipsRect kClearRect{120, 240, 1455, 375};
constexpr TwipsRect kRandomRect{1680, 240, 1695, 375};
constexpr TwipsRect kPlotRect{3480, 240, 1215, 375};
constexpr TwipsRect kCastRect{4800, 240, 1215, 375};
constexpr TwipsRect kReviewsRect{6120, 240, 1695, 375};
constexpr TwipsRect kPlayRect{7920, 240, 1695, 375};
constexpr TwipsRect kListRect{120, 720, 3255, 4095};
constexpr TwipsRect kPaneRect{3480, 720, 6135, 4575};
constexpr TwipsRect kAddMoviesRect{120, 4920, 3255, kButtonHeight};
constexpr qreal kButtonFontSize = 12;

// The caption of a tab's label.
QString TabCaption(PaneTab tab) {
    switch (tab) {
        case PaneTab::Plot:
            return u"PLOT"_s;
        case PaneTab::Cast:
            return u"CAST"_s;
        case PaneTab::Reviews:
            break;
    }
    return u"REVIEWS"_s;
}

// Changes one role in a copy of the widget's palette and leaves the others alone. The role has to
// be the one the widget paints with: Window for the central area, Button for the push button.
void SetBackground(QWidget& widget, int bgr, QPalette::ColorRole role) {
    QPalette colours = widget.palette();
    colours.setColor(role, ColorFromBgr(bgr));
    widget.setPalette(colours);
}

}  // namespace

// The members are initialised in the order the header declares them: info_ takes the pane and the
// window state, and poster_ the list, so those have to stay declared before them. The menus too
// exist before the body runs, which the palette loop relies on.
MainWindow::MainWindow(SettingsStore& store, MovieLibrary& library, QWidget* parent)
    : QMainWindow(parent),
      store_(store),
      library_(library),
      central_(new QWidget(this)),
      list_(new MovieListView(library, central_)),
      pane_(new RichTextBox(central_)),
      info_(*pane_, library, state_),
      poster_(store, library, *list_),
      menu_(std::make_unique<MainMenu>(*menuBar())) {
    InstallAccessibleLabelButtons();
    setObjectName(kObjectName);
    setWindowTitle(state_.caption);
    menuBar()->setNativeMenuBar(false);  // the menu bar belongs to the window's outer size
    setCentralWidget(central_);
    setPalette(FixedWindowPalette(ColorFromBgr(kWindowBackground)));
    // findChildren searches recursively, so the player submenu is reached as well. A menu added
    // after this loop would need its palette set separately.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
        menu->setPalette(palette());  // a menu opens as a window of its own: no palette passed on
    }
    central_->setAutoFillBackground(true);
    SetBackground(*central_, kWindowBackground, QPalette::Window);
    BuildControls();
    ConnectTabs();
    SetRatColumnWidth(RatColumnWidth(state_.textFontSize));
    // No frame is known yet, so the outer size is applied as if the frame were empty;
    // ApplyFrameExtents takes the frame off later.
    resize(ScreenScale::Of(*this).ToPixels(kInitialOuterSize));
}

// info_ and poster_ are destroyed as members, before the base class deletes the child widgets, so
// the pane and list they refer to outlive them.
MainWindow::~MainWindow() = default;

// Runs once, from the constructor, and fills the pointers that ConnectTabs, TabSwitch and
// RunLayout use without checking. The central widget owns the controls. The positions are only the
// first ones; RunLayout later moves the list, the pane and the button.
void MainWindow::BuildControls() {
    const ScreenScale scale = ScreenScale::Of(*this);
    auto label = [this](const QString& name, const QString& caption, const TwipsRect& rect,
                        int background, ClickableLabel::Kind kind = ClickableLabel::Kind::Button) {
        auto* created = new ClickableLabel(name, caption, central_, kind);
        created->SetRectTwips(rect);
        created->SetBackgroundBgr(background);
        return created;
    };
    constexpr ClickableLabel::Kind tab = ClickableLabel::Kind::Tab;
    labels_.clear = label(u"lblClear"_s, u"CLEAR"_s, kClearRect, kInactiveTab);
    labels_.random = label(u"lblRandom"_s, u"RANDOM"_s, kRandomRect, kInactiveTab);
    labels_.plot = label(u"lblPlot"_s, TabCaption(PaneTab::Plot), kPlotRect, kActiveTab, tab);
    // Matches the active colour just given, so the plot tab starts in the look that TabSwitch
    // gives a current tab.
    labels_.plot->SetSelected(true);
    labels_.cast = label(u"lblCast"_s, TabCaption(PaneTab::Cast), kCastRect, kInactiveTab, tab);
    labels_.reviews =
        label(u"lblReviews"_s, TabCaption(PaneTab::Reviews), kReviewsRect, kInactiveTab, tab);
    labels_.play = label(u"lblPLAY"_s, u"PLAY"_s, kPlayRect, kPlayBackground);

    list_->setGeometry(scale.ToPixels(kListRect));
    list_->setAccessibleName(kListAccessibleName);
    pane_->setGeometry(scale.ToPixels(kPaneRect));
    pane_->setAccessibleName(kPaneAccessibleName);

    addMovies_ = new QPushButton(u"Add Movies..."_s, central_);
    addMovies_->setObjectName(u"cmdAddMovies"_s);
    addMovies_->setFont(RequestFont(kArialFamily, kButtonFontSize, true));
    addMovies_->setAutoDefault(false);
    SetBackground(*addMovies_, kWindowBackground, QPalette::Button);
    addMovies_->setGeometry(scale.ToPixels(kAddMoviesRect));

    // Lines are numbered from 1 and stored from 0: Line1 is lines_[0] and Line4 is lines_[3], as
    // Line() expects.
    for (int number = 1; number <= static_cast<int>(lines_.size()); ++number) {
        lines_[static_cast<size_t>(number - 1)] = new LineControl(
            u"Line"_s + QString::number(number), ColorFromBgr(kLineColour), kLineWidth, central_);
    }
    focusIndicator_ = new FocusIndicator({list_, pane_}, ColorFromBgr(kFocusColour), central_);
}

std::array<std::pair<PaneTab, ClickableLabel*>, 3> MainWindow::TabLabels() const {
    return {{{PaneTab::Plot, labels_.plot},
             {PaneTab::Cast, labels_.cast},
             {PaneTab::Reviews, labels_.reviews}}};
}

void MainWindow::ConnectTabs() {
    for (const auto& [tab, label] : TabLabels()) {
        // The tab is copied into the lambda by name because the array being walked is a temporary
        // that is gone once the loop ends.
        connect(label, &ClickableLabel::Clicked, this,
                [this, clicked = tab] { TabSwitch(clicked); });
    }
}

// The poster entry starts out checked, so only a switch stored as off needs handling. The layout
// pass comes from ApplyFontSize, once the size text has parsed.
void MainWindow::ApplyStoredSettings() {
    if (!IsSwitchOn(kPosterSwitch, store_.ReadSetting(kPosterSetting))) {
        menu_->settingsPicture->setChecked(false);
        poster_.SetDisplayOn(false);
    }
    const TextSettings text = LoadTextSettings(store_);
    ApplyFontName(text.fontName);
    ApplyFontSize(text.fontSizeText);
}

// Computes from the outer size, the width of list column 1 and the button height, so column 1 has
// to be set before this runs; column 0 receives its width from the result. The poster is refitted
// last because it follows the list's new geometry.
void MainWindow::RunLayout() {
    if (isMinimized()) {
        return;
    }
    const ScreenScale scale = ScreenScale::Of(*this);
    const TwipsSize outer = scale.ToTwips(frameGeometry().size());
    const WindowLayout layout =
        ComputeLayout({outer.width, outer.height, list_->ColumnWidthTwips(1), kButtonHeight});
    list_->setGeometry(scale.ToPixels(layout.list));
    list_->SetColumnWidthTwips(0, layout.titleColumnWidth);
    pane_->setGeometry(scale.ToPixels(layout.pane));
    addMovies_->setGeometry(scale.ToPixels(layout.addMoviesButton));
    poster_.RefitToList();
}

// Caption() answers from the state, so a title set by setWindowTitle alone would not be seen by
// the lookup.
void MainWindow::SetCaption(const QString& caption) {
    state_.caption = caption;
    setWindowTitle(caption);
}

void MainWindow::PlaceLine(int number, int x1, int y1, int x2, int y2) {
    const ScreenScale scale = ScreenScale::Of(*this);
    Line(number).SetEndpoints(scale.ToPixels(x1, y1), scale.ToPixels(x2, y2));
}

// The order of the sides fixes which line is which: Line1 is the top, Line2 the left, Line3 the
// right and Line4 the bottom.
void MainWindow::PlaceHighlightFrame(const HighlightFrame& frame) {
    int number = 1;
    for (const TwipLine& line : {frame.top, frame.left, frame.right, frame.bottom}) {
        PlaceLine(number++, line.x1, line.y1, line.x2, line.y2);
    }
}

// Clear leaves the switch and shares the final return, so a value without a case of its own would
// also yield the CLEAR label.
ClickableLabel* MainWindow::LabelOf(LabelButton button) const {
    switch (button) {
        case LabelButton::Random:
            return labels_.random;
        case LabelButton::Plot:
            return labels_.plot;
        case LabelButton::Cast:
            return labels_.cast;
        case LabelButton::Reviews:
            return labels_.reviews;
        case LabelButton::Play:
            return labels_.play;
        case LabelButton::Clear:
            break;
    }
    return labels_.clear;
}

// Clears the mark on the other five labels without remembering the last one, so calling it again
// for the same button never takes its mark away in between.
void MainWindow::MarkFramedButton(LabelButton framed) {
    // The frame leaves its old label before it reaches the new one, as focus moves.
    ClickableLabel* target = LabelOf(framed);
    for (ClickableLabel* label : {labels_.random, labels_.plot, labels_.cast, labels_.reviews,
                                  labels_.play, labels_.clear}) {
        if (label != target) {
            label->SetFramed(false);
        }
    }
    target->SetFramed(true);
}

void MainWindow::TabSwitch(PaneTab tab) {
    // Stored before anything else, and even with no movie selected, so that CurrentTab and a later
    // RunTabSwitch use the new tab.
    state_.currentTab = tab;
    for (const auto& [labelTab, label] : TabLabels()) {
        label->SetBackgroundBgr(labelTab == tab ? kActiveTab : kInactiveTab);
        label->SetForeColorBgr(0);
        if (labelTab != tab) {
            label->SetSelected(false);
        }
    }
    // A second pass, so that the old tab is deselected before the new one is selected, whichever
    // comes first in the array; two tabs are never selected at once.
    for (const auto& [labelTab, label] : TabLabels()) {
        if (labelTab == tab) {
            label->SetSelected(true);
        }
    }
    const int selected = SelectedMoviePosition();
    if (selected == 0) {
        return;
    }
    // Positions count from 1 with 0 for none, while ShowTab takes an index from 0: position 3 is
    // index 2.
    info_.ShowTab(tab, selected - 1);
}

void MainWindow::ApplyFontName(const QString& fontName) {
    state_.textFontName = fontName;
    list_->SetFontName(fontName);
    // Set through SetMenuCaption because a font name may itself contain an "&".
    SetMenuCaption(*menu_->settingsFontName, FontNameCaption(fontName));
}

// Parses before touching anything, so text that is no size leaves state, list and caption as they
// were. The caption shows the text as given, not the parsed number. The column width follows the
// font size and has to be set before RunLayout, which reads it back from the list.
void MainWindow::ApplyFontSize(const QString& fontSizeText) {
    const std::optional<int> size = ParseFontSize(fontSizeText);
    if (!size) {
        return;
    }
    state_.textFontSize = *size;
    list_->SetFontSize(*size);
    SetMenuCaption(*menu_->settingsFontSize, FontSizeCaption(fontSizeText));
    SetRatColumnWidth(RatColumnWidth(*size));
    RunLayout();
}

void MainWindow::SwitchPosterDisplay(bool on) {
    poster_.SwitchDisplay(on, SelectedMoviePosition());
}

void MainWindow::HoldDisplayWrites(bool held) {
    info_.HoldWrites(held);
    poster_.HoldPosters(held);
}

// The minimum size depends on this column's width, so both are set together. MinimumWindowSize
// gives an outer size, and the frame is subtracted because setMinimumSize counts the client area
// only.
void MainWindow::SetRatColumnWidth(int twips) {
    list_->SetColumnWidthTwips(1, twips);
    const ScreenScale scale = ScreenScale::Of(*this);
    setMinimumSize(scale.ToPixels(MinimumWindowSize(twips, kButtonHeight)) - FrameExtra());
}

void MainWindow::ApplyFrameExtents() {
    // The frame is known only once the window manager has framed the window; the outer sizes
    // in twips include it, so the initial size and the minimum are converted again then.
    const QSize frame = FrameExtra();
    // Move and show events call this repeatedly; an unchanged frame must not shrink the window
    // again.
    if (frame == frameExtraApplied_) {
        return;
    }
    // Only the difference from the last frame is taken off. With a first frame of 16 by 39 pixels,
    // a client area of 648 by 363 becomes 632 by 324, and the outer size is 648 by 363 again.
    const QSize change = frame - frameExtraApplied_;
    frameExtraApplied_ = frame;
    // The width stays the same; the call recomputes the minimum size with the new frame. It comes
    // before the resize, which Qt would otherwise stop at the old, larger minimum.
    SetRatColumnWidth(list_->ColumnWidthTwips(1));
    if (!isMinimized() && !isMaximized() && !isFullScreen()) {
        resize(size() - change);
    }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    RunLayout();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    ApplyFrameExtents();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    ApplyFrameExtents();
    // Needed besides the call above, which returns without a layout when the frame has not
    // changed.
    RunLayout();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !isMinimized()) {
        RunLayout();  // restoring may bring back the same size, without a resize event
    }
}

void MainWindow::SaveLibraryOnce() {
    // While the save is held the exchange is not evaluated, so the one save is not used up and a
    // later call can still write. Otherwise the first call sets the flag before saving, and a
    // second call finds it set and does nothing.
    if (!librarySaveHeld_ && !std::exchange(librarySaved_, true)) {
        SaveLibrary(store_, library_);
    }
}

// Leaves librarySaved_ alone, so the save at the program's end still runs and writes changes made
// after this one.
void MainWindow::CommitLibrary() {
    if (!librarySaveHeld_) {
        SaveLibrary(store_, library_);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Saved before Closed is emitted, since the receivers of that signal may end the program.
    SaveLibraryOnce();
    event->accept();
    emit Closed();
}

// Emits KeyPress once for each UTF-16 unit of the text; a key without text, such as an arrow key,
// emits nothing. The signal takes its argument by reference, hence the local variable, and a value
// changed by a receiver is dropped afterwards.
void MainWindow::keyPressEvent(QKeyEvent* event) {
    for (const QChar character : event->text()) {
        int charCode = character.unicode();
        emit KeyPress(charCode);
    }
    event->accept();
}

}  // namespace flickshelf
