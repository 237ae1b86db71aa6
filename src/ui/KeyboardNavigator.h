#pragma once

#include "ui/ButtonRing.h"
#include "ui/PanePaging.h"

#include <functional>

namespace flickshelf {

class LookupDriver;
class MainWindow;

// Drives the window from the keyboard: the highlighted label-button and its frame, the movie
// list's wrap-around stepping, Home and End, and paging the information pane. Gets the key
// events of the movie list and the pane; typed characters are discarded, never dispatched.
class KeyboardNavigator {
public:
    // `activate` runs the action of a label-button, as its click does.
    KeyboardNavigator(MainWindow& window, LookupDriver& driver,
                      std::function<void(LabelButton)> activate);

    // Frames the label-button with this index; an index outside 0 to 5 changes nothing.
    void HighlightButton(int index);
    void MoveHighlightLeft();
    void MoveHighlightRight();
    void ActivateSelectedButton();

    // Selects the item at a 1-based position, shows it through the lookup driver (returning once
    // the lookup is done) and scrolls it into view.
    void GoToMovie(int position);
    void SelectPreviousMovie();
    void SelectNextMovie();
    void SelectFirstMovie();
    void SelectLastMovie();

    void PagePane(PageDirection direction);

    // Runs the action of a virtual-key code, then consumes it (sets it to 0).
    void HandleNavigationKey(int& keyCode);

    // Keys that select a movie do nothing while a lookup has the list disabled or it is empty.
    bool CanSelectMovie() const;

private:
    void ConnectKeyEvents();

    MainWindow& window_;
    LookupDriver& driver_;
    std::function<void(LabelButton)> activate_;
};

}  // namespace flickshelf
