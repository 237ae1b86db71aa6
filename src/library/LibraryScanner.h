#pragma once

#include "lookup/PosterStore.h"
#include "model/MovieLibrary.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "store/MovieFileTypes.h"
#include "store/SettingsStore.h"

#include <QString>

#include <functional>

namespace flickshelf {

// The record values that could not be stored so far in a run, and the folder of the last one.
struct StoreFailures {
    int count = 0;
    QString folder;
};

// What the scanner needs of the window. Callbacks left empty do nothing (and a missing
// isPosterDisplayOn counts as on); each has a default so a partial initialiser is complete.
struct ScannerCallbacks {
    std::function<void(const QString& caption)> setCaption{};
    // Runs the lookup driver on the movie at this 1-based list position, as a click on its item
    // would; returns when the movie's information is complete.
    std::function<void(int position)> itemClick{};
    // The check mark of "Show Movie Poster".
    std::function<bool()> isPosterDisplayOn{};
    // Removes the picture behind the movie list.
    std::function<void()> clearPoster{};
    // Called when a batch grab starts (true) and ends (false), so the window can disable the
    // commands it refuses meanwhile.
    std::function<void(bool running)> batchRunningChanged{};
    // The record values that could not be stored in this run; a batch grab stops when their
    // count grows under it. A poster that cannot be written stops nothing.
    std::function<StoreFailures()> storeFailures{};
};

enum class BatchVariant {
    AfterScan,  // clears the poster after each movie while the poster display is off
    UpdateAll,  // ends with the caption at rest and a message that all is gathered
};

// Brings movies into the library: scans folders for movie files (of the stored file types, read
// at each scan), remembers the folders for the rescan at start-up, and grabs the information of
// every movie in one run.
class LibraryScanner {
public:
    // The scan creates the poster folder of `posters`.
    LibraryScanner(SettingsStore& store, MovieLibrary& library, Dialogs& dialogs, EventPump pump,
                   const PosterStore& posters, ScannerCallbacks callbacks);

    // "Add Movies...": asks for a folder and scans it, unless the user cancels.
    void AddMovies();

    // Scans `folder` and everything below it and appends every movie file whose name is not
    // listed yet. Remembers the folder in "dirs2scan", writes the paths this scan added to
    // "movies", and unless `silent` offers a batch grab of the whole library. A folder that
    // cannot be listed is skipped, with a message unless `silent`. Does nothing while a batch
    // grab runs.
    void ScanFolder(const QString& folder, bool silent);

    // Scans every folder of "dirs2scan" silently, in the stored order.
    void RescanStoredFolders();

    // Runs the lookup on every movie of the library in turn, showing the progress in the
    // caption and letting pending events run once per movie. Does nothing while a batch runs.
    // Each movie's record values are stored together when its lookup ends. Stops after a movie
    // whose record values could not be stored, says so, and then shows no closing message.
    void BatchGrab(BatchVariant variant);

    // True while a batch grab runs; the window refuses the commands that would change the
    // library meanwhile.
    bool IsBatchRunning() const { return batchRunning_; }

private:
    void SetCaption(const QString& caption) const;
    bool IsPosterDisplayOn() const;
    StoreFailures Failures() const;

    SettingsStore& store_;
    MovieLibrary& library_;
    Dialogs& dialogs_;
    EventPump pump_;
    const PosterStore& posters_;
    ScannerCallbacks callbacks_;
    bool unnamableLogged_ = false;  // names Qt cannot give are logged once a run
    bool batchRunning_ = false;
};

}  // namespace flickshelf
