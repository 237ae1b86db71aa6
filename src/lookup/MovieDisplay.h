#pragma once

#include "model/MovieFields.h"

#include <QString>

namespace flickshelf {

// What the lookup driver needs of the main window besides the information pane (see
// PaneWriter.h): the window state it reads, the movie list's selection and enabled state, the
// poster and the tab switch. Item texts and ratings go through the MovieLibrary, which the list
// observes.
class MovieDisplay {
public:
    virtual ~MovieDisplay() = default;

    // Window state.
    virtual PaneTab CurrentTab() const = 0;
    virtual QString Caption() const = 0;
    virtual void SetCurrentPosition(int position) = 0;  // 1-based

    // The movie list (positions from 1).
    virtual bool IsItemSelected(int position) const = 0;
    virtual void SelectItem(int position) = 0;
    virtual void SetListEnabled(bool enabled) = 0;
    virtual void FocusList() = 0;

    // The poster of the movie at a 0-based index behind the list, or none.
    virtual void ShowMoviePoster(int index) = 0;
    // Rebuilds the pane for the selected movie from memory, as a click on the current tab does.
    virtual void RunTabSwitch() = 0;
};

}  // namespace flickshelf
