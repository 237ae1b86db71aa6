#pragma once

#include "lookup/MovieDisplay.h"
#include "platform/ProgramCaption.h"
#include "store/GlobalSettings.h"
#include "ui/FontRequest.h"

#include <QString>

namespace flickshelf {

// The main window's state for the run, in one place. Nothing of it is stored.
struct WindowState {
    PaneTab currentTab = PaneTab::Plot;
    QString textFontName = kArialFamily;
    int textFontSize = kDefaultFontPoints;
    int currentPosition = 0;  // 1-based position of the movie shown last; 0 when none
    int selectedButton = 0;   // the highlighted label-button, in the keyboard's ring order
    QString caption = kProgramCaption;
};

}  // namespace flickshelf
