/*
 * Turns key presses in the movie list and the pane into moves of the button highlight, movie
 * selection and paging. The two KeyDown handlers look the code up with NavigationActionForKey and
 * end in the matching method. The selected button and the current movie live in the window's
 * State, not here. Movie positions are 1-based, while the stepping helpers work on 0-based
 * indexes.
 */
#include "ui/KeyboardNavigator.h"

#include "lookup/LookupDriver.h"
#include "ui/MainWindow.h"
#include "ui/Twips.h"
#include "ui/VirtualKeyCode.h"

namespace flickshelf {

KeyboardNavigator::KeyboardNavigator(MainWindow& window, LookupDriver& driver,
                                     std::function<void(LabelButton)> activate)
    : window_(window), driver_(driver), activate_(std::move(activate)) {
    ConnectKeyEvents();
}

// The handlers capture `this` but have the window as their context object, so the connections end
// with the window, not with the navigator: it must stay in place as long as keys can arrive.
void KeyboardNavigator::ConnectKeyEvents() {
    // The list consumes every key, so Up and Down wrap instead of stopping at its ends.
    QObject::connect(&window_.List(), &MovieListView::KeyDown, &window_,
                     [this](int& keyCode, Qt::KeyboardModifiers) {
                         HandleNavigationKey(keyCode);
                         keyCode = kKeyConsumed;
                     });
    // In the pane Page Up and Page Down page it and then go on to its own handling; every other
    // key acts on the list and the buttons rather than on the text.
    QObject::connect(&window_.Pane(), &RichTextBox::KeyDown, &window_,
                     [this](int& keyCode, Qt::KeyboardModifiers) {
                         const NavigationAction action = NavigationActionForKey(keyCode);
                         if (action == NavigationAction::PagePaneUp) {
                             // keyCode keeps its value here, which lets the pane's own handling
                             // follow; HandleNavigationKey would set it to 0.
                             PagePane(PageDirection::Up);
                         } else if (action == NavigationAction::PagePaneDown) {
                             PagePane(PageDirection::Down);
                         } else {
                             HandleNavigationKey(keyCode);
                         }
                     });
}

void KeyboardNavigator::HighlightButton(int index) {
    // The qualified name picks the free function, which the member of the same name hides. It
    // gives no frame for an index out of range, so the cast below sees just valid ones.
    if (const auto frame = flickshelf::HighlightButton(index)) {
        window_.PlaceHighlightFrame(*frame);
        window_.MarkFramedButton(static_cast<LabelButton>(index));
    }
}

void KeyboardNavigator::MoveHighlightLeft() {
    int& selected = window_.State().selectedButton;
    selected = flickshelf::MoveHighlightLeft(selected);
    HighlightButton(selected);
}

void KeyboardNavigator::MoveHighlightRight() {
    int& selected = window_.State().selectedButton;
    selected = flickshelf::MoveHighlightRight(selected);
    HighlightButton(selected);
}

void KeyboardNavigator::ActivateSelectedButton() {
    if (const auto button = ButtonToActivate(window_.State().selectedButton)) {
        activate_(*button);
    }
}

void KeyboardNavigator::GoToMovie(int position) {
    window_.SelectItem(position);
    driver_.ItemClick(position);
    window_.List().EnsureVisible(position);
}

// A lookup waits with events running, so a key can arrive inside GoToMovie; the IsRunning test
// keeps a second lookup from starting within the first. The count test also keeps SelectLastMovie
// from asking for position 0.
bool KeyboardNavigator::CanSelectMovie() const {
    return window_.List().isEnabled() && window_.List().Count() > 0 && !driver_.IsRunning();
}

void KeyboardNavigator::SelectPreviousMovie() {
    if (CanSelectMovie()) {
        // With 5 movies and position 1, index 0 wraps to 4 and GoToMovie gets 5.
        const int index =
            PreviousIndex(window_.State().currentPosition - 1, window_.List().Count());
        GoToMovie(index + 1);
    }
}

void KeyboardNavigator::SelectNextMovie() {
    if (CanSelectMovie()) {
        const int index = NextIndex(window_.State().currentPosition - 1, window_.List().Count());
        GoToMovie(index + 1);
    }
}

void KeyboardNavigator::SelectFirstMovie() {
    if (CanSelectMovie()) {
        GoToMovie(1);
    }
}

void KeyboardNavigator::SelectLastMovie() {
    if (CanSelectMovie()) {
        GoToMovie(window_.List().Count());
    }
}

void KeyboardNavigator::PagePane(PageDirection direction) {
    RichTextBox& pane = window_.Pane();
    // The pixel height becomes twips for VisibleLines; the page is then a caret move by the number
    // of lines that fit at the current text size.
    const int paneHeight = ScreenScale::Of(pane).YToTwips(pane.height());
    const int lines = VisibleLines(paneHeight, window_.State().textFontSize);
    pane.SetSelStart(PagePaneTarget(pane, pane.SelStart(), lines, direction));
}

void KeyboardNavigator::HandleNavigationKey(int& keyCode) {
    switch (NavigationActionForKey(keyCode)) {
        case NavigationAction::MoveHighlightLeft:
            MoveHighlightLeft();
            break;
        case NavigationAction::MoveHighlightRight:
            MoveHighlightRight();
            break;
        case NavigationAction::SelectPreviousMovie:
            SelectPreviousMovie();
            break;
        case NavigationAction::SelectNextMovie:
            SelectNextMovie();
            break;
        case NavigationAction::ActivateSelectedButton:
            ActivateSelectedButton();
            break;
        case NavigationAction::PagePaneUp:
            PagePane(PageDirection::Up);
            break;
        case NavigationAction::PagePaneDown:
            PagePane(PageDirection::Down);
            break;
        case NavigationAction::FirstMovie:
            SelectFirstMovie();
            break;
        case NavigationAction::LastMovie:
            SelectLastMovie();
            break;
        case NavigationAction::None:
            break;
    }
    // This also covers keys without an action, so they go no further. For a key that selects a
    // movie it comes after the lookup is done.
    keyCode = kKeyConsumed;
}

}  // namespace flickshelf
