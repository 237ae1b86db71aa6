#pragma once

#include "lookup/MovieDisplay.h"
#include "model/MovieLibrary.h"
#include "store/SettingsStore.h"
#include "ui/ButtonRing.h"
#include "ui/ClickableLabel.h"
#include "ui/InfoPane.h"
#include "ui/LineControl.h"
#include "ui/MainMenu.h"
#include "ui/MovieListView.h"
#include "ui/PosterDisplay.h"
#include "ui/RichTextBox.h"
#include "ui/WindowState.h"

#include <QMainWindow>

#include <array>
#include <memory>
#include <utility>

class QPushButton;

namespace flickshelf {

class FocusIndicator;

// The label-buttons along the top of the window.
struct ButtonLabels {
    ClickableLabel* clear;
    ClickableLabel* random;
    ClickableLabel* plot;
    ClickableLabel* cast;
    ClickableLabel* reviews;
    ClickableLabel* play;
};

// The main window frmMain: the movie list with the poster behind it, the information pane and
// its tabs, the label-buttons, the "Add Movies..." button, the highlight lines and the menus,
// laid out in twips of the screen. It owns the window state and implements what the lookup
// driver needs of the display. Commands other than the tabs are connected from outside through
// the accessors and signals: the menu entries by MenuCommands.
class MainWindow : public QMainWindow, public MovieDisplay {
    Q_OBJECT

public:
    MainWindow(SettingsStore& store, MovieLibrary& library, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Start-up: the stored poster and text settings (defaults written back), then a layout pass.
    void ApplyStoredSettings();
    // The layout for the window's current outer size; nothing while it is minimised.
    void RunLayout();
    // SaveLibrary, the first time only: however the program ends, the lists are written once.
    // Nothing while the save is held.
    void SaveLibraryOnce();
    // SaveLibrary now, whether or not it ran before, unless the save is held: the session
    // manager's request for the program's data.
    void CommitLibrary();
    // Start-up holds the save until the library is rebuilt: an end before that leaves the stored
    // lists as they are, rather than writing the still empty library over them.
    void HoldLibrarySave(bool held) { librarySaveHeld_ = held; }

    WindowState& State() { return state_; }
    const WindowState& State() const { return state_; }
    void SetCaption(const QString& caption);

    MovieListView& List() { return *list_; }
    RichTextBox& Pane() { return *pane_; }
    // The information pane's blocks, which the lookup writes.
    InfoPane& Info() { return info_; }
    PosterDisplay& Poster() { return poster_; }
    const MainMenu& Menu() const { return *menu_; }
    const ButtonLabels& Labels() const { return labels_; }
    QPushButton& AddMoviesButton() { return *addMovies_; }
    const FocusIndicator& Focus() const { return *focusIndicator_; }
    // Line1 to Line4 by their number.
    LineControl& Line(int number) { return *lines_.at(static_cast<size_t>(number - 1)); }

    // Places Line1 to Line4 (by number) between two points in twips of the window.
    void PlaceLine(int number, int x1, int y1, int x2, int y2);
    void PlaceHighlightFrame(const HighlightFrame& frame);
    // Tells assistive technologies which label-button the highlight frame is around now.
    void MarkFramedButton(LabelButton framed);

    // The 1-based position of the selected movie, or 0.
    int SelectedMoviePosition() const { return list_->SelectedPosition(); }

    // The Click event of a tab label: makes it the current tab and shows it for the selected
    // movie; with none selected only the labels change.
    void TabSwitch(PaneTab tab);
    // The text settings and the poster switch as they change: the list's font and the menu's
    // captions; a font size that is no valid size changes nothing. The poster of the selected
    // movie is shown again, or the poster cleared.
    void ApplyFontName(const QString& fontName);
    void ApplyFontSize(const QString& fontSizeText);
    void SwitchPosterDisplay(bool on);
    // While movies are shown one after another faster than the window paints (a batch): the
    // pane's writes and the poster wait for the next event pass, and only the last ones before
    // it are laid out and decoded. Ending the hold shows what waits.
    void HoldDisplayWrites(bool held);

    // MovieDisplay (the pane's blocks are written through Info())
    PaneTab CurrentTab() const override { return state_.currentTab; }
    QString Caption() const override { return state_.caption; }
    void SetCurrentPosition(int position) override { state_.currentPosition = position; }
    bool IsItemSelected(int position) const override { return list_->IsSelected(position); }
    void SelectItem(int position) override { list_->Select(position); }
    void SetListEnabled(bool enabled) override { list_->setEnabled(enabled); }
    void FocusList() override { list_->setFocus(Qt::OtherFocusReason); }
    void ShowMoviePoster(int index) override { poster_.ShowMoviePoster(index); }
    void RunTabSwitch() override { TabSwitch(state_.currentTab); }

signals:
    // The window was closed and the library saved; the program ends now.
    void Closed();
    // A character typed while the window itself has the focus.
    void KeyPress(int& charCode);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    // Each tab beside its label.
    std::array<std::pair<PaneTab, ClickableLabel*>, 3> TabLabels() const;
    ClickableLabel* LabelOf(LabelButton button) const;
    void ConnectTabs();
    void SetRatColumnWidth(int twips);
    void ApplyFrameExtents();
    QSize FrameExtra() const { return frameGeometry().size() - size(); }

    SettingsStore& store_;
    MovieLibrary& library_;
    WindowState state_;
    QWidget* central_;
    MovieListView* list_;
    RichTextBox* pane_;
    InfoPane info_;
    PosterDisplay poster_;
    std::unique_ptr<MainMenu> menu_;
    ButtonLabels labels_{};
    QPushButton* addMovies_ = nullptr;
    std::array<LineControl*, 4> lines_{};
    FocusIndicator* focusIndicator_ = nullptr;
    // The frame the outer size was last converted with: none before the window is framed.
    QSize frameExtraApplied_{0, 0};
    bool librarySaved_ = false;
    bool librarySaveHeld_ = false;
};

}  // namespace flickshelf
