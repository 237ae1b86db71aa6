#pragma once

#include "store/SettingsStore.h"

#include <QString>
#include <QTemporaryDir>

namespace flickshelf::bench {

// A data folder whose store holds a library of generated movies, every one with a full record
// (synopsis ~300, cast ~1,000, plot ~2,000, reviews ~5,000 characters) and a poster in the poster
// folder, as after every movie was looked up once: "movies" lists them all, "dirs2scan" names the
// folder that holds their files, and the quiet settings are stored. Made once per process.
class StoredLibrary {
public:
    static const StoredLibrary& OfSize(int movies);

    QString DataFolder() const { return folder_.path(); }
    int Movies() const { return movies_; }
    // The stored "movies", which the start-up rescan overwrites with what it added.
    const QString& MoviesSetting() const { return moviesSetting_; }
    // The MovieKey of the last movie.
    const QString& LastMovieKey() const { return lastMovieKey_; }

    // Stores the whole "movies" list again, as closing the window would.
    void RestoreMovies(SettingsStore& store) const;

private:
    explicit StoredLibrary(int movies);

    QTemporaryDir folder_;
    int movies_;
    QString moviesSetting_;
    QString lastMovieKey_;
};

// The process's resident memory now and its peak since ResetPeakResident, in MiB
// (/proc/self/status).
double ResidentMiB();
double PeakResidentMiB();
void ResetPeakResident();

}  // namespace flickshelf::bench
