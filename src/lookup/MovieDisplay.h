#pragma once

#include <QString>

namespace flickshelf {

// The tabs of the information pane; their labels read "PLOT", "CAST" and "REVIEWS".
enum class PaneTab { Plot, Cast, Reviews };

// What the lookup driver needs of the main window: the window state it reads, the movie list's
// selection and enabled state, and the information pane's blocks. Item texts and ratings go
// through the MovieLibrary, which the list observes.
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

    // The information pane, in the form of the first display of a movie.
    virtual void ClearPane() = 0;  // empty text, repainted
    virtual void WriteLoadingLine() = 0;
    virtual void WriteTitleLine(const QString& title) = 0;
    virtual void WriteRatingLine(const QString& rating) = 0;
    virtual void WriteSynopsisBlock(const QString& synopsis) = 0;
    virtual void WriteCastBlock(const QString& cast) = 0;
    virtual void WritePlotBlock(const QString& plot) = 0;
    virtual void WriteNoPlotLine() = 0;
    virtual void WriteReviewsBlock(const QString& reviews) = 0;

    // The poster of the movie at a 0-based index behind the list, or none.
    virtual void ShowMoviePoster(int index) = 0;
    // Rebuilds the pane for the selected movie from memory, as a click on the current tab does.
    virtual void RunTabSwitch() = 0;
};

}  // namespace flickshelf
