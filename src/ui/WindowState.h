#pragma once

#include <QString>
#include <QStringView>

namespace flickshelf {

// The tabs of the information pane, named by their labels' captions.
inline constexpr QStringView kPlotTab = u"PLOT";
inline constexpr QStringView kCastTab = u"CAST";
inline constexpr QStringView kReviewsTab = u"REVIEWS";

// The main window's state for the run, in one place. Nothing of it is stored.
struct WindowState {
    QString currentTab = kPlotTab.toString();
    QString textFontName = QStringLiteral("Arial");
    int textFontSize = 8;
    int currentPosition = 0;  // 1-based position of the movie shown last; 0 when none
    int selectedButton = 0;   // the highlighted label-button, in the keyboard's ring order
    QString caption = QStringLiteral("Flickshelf");
};

}  // namespace flickshelf
