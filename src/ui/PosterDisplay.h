#pragma once

#include "model/MovieLibrary.h"
#include "store/SettingsStore.h"
#include "ui/MovieListView.h"

#include <QImage>
#include <QString>

namespace flickshelf {

// The selected movie's poster behind the movie list, stretched to the list's size, with the
// list's text colour chosen to contrast with it. The display can be switched off; the choice is
// the global setting "poster", which its owner stores.
class PosterDisplay {
public:
    PosterDisplay(SettingsStore& store, const MovieLibrary& library, MovieListView& list);

    // The state of "Show Movie Poster", without side effects (start-up sets it from the setting).
    bool IsDisplayOn() const { return displayOn_; }
    void SetDisplayOn(bool on) { displayOn_ = on; }
    // The switch as it changes: shows the poster of the selected movie (at a 1-based position, 0
    // for none) or clears the list at once.
    void SwitchDisplay(bool on, int selectedPosition);

    // Shows the poster stored for the movie at a 0-based index, or none: an empty "picture",
    // a path to nothing or to a folder, and a file that is no readable image all give none.
    // Nothing happens while the display is off.
    void ShowMoviePoster(int index);
    // Loads an image file and makes it the list's background, stretched to the list's size, then
    // ContrastListText. A file that is no readable image clears the poster.
    void FitPosterToList(const QString& path);
    // The list's text colour from pixel (20, 20) of the stretched poster: &HFFFFFF minus it.
    void ContrastListText();
    // No background, black list text.
    void ClearPoster();
    // Stretches the poster shown to the list's new size; the text colour stays. Nothing when no
    // poster is shown.
    void RefitToList();

    bool HasPoster() const { return !source_.isNull(); }
    // The poster as fitted to the list, as the list draws it.
    const QImage& FittedPoster() const { return fitted_; }

private:
    void Fit();

    SettingsStore& store_;
    const MovieLibrary& library_;
    MovieListView& list_;
    bool displayOn_ = true;
    QImage source_;  // as loaded, so every refit stretches the original
    QImage fitted_;  // stretched to the list's size
};

}  // namespace flickshelf
