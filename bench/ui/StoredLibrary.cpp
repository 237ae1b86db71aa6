/*
 * Builds a stored movie library on disk for benchmarks and reads this process's memory figures
 * from /proc. OfSize runs the constructor on the first request for a size and returns that same
 * object afterwards, so a run that changes the stored "movies" has to call RestoreMovies before
 * the next one. For a peak, call ResetPeakResident first, then the work, then PeakResidentMiB.
 */
#include "StoredLibrary.h"

#include "CollectionGenerator.h"
#include "QuietStart.h"
#include "lookup/PosterStore.h"
#include "model/MovieFields.h"
#include "model/MovieLibrary.h"
#include "store/JoinedList.h"
#include "store/SqliteStoreOpening.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

#include <map>
#include <memory>

namespace flickshelf::bench {
namespace {

using namespace Qt::StringLiterals;

// With 100000 paths, a real file is written at i = 0, 10000 and so on, ten in all, and the other
// names are links.
constexpr int kLinksPerPoster = 10000;

// A line of /proc/self/status such as "VmRSS:   123456 kB", in MiB.
double StatusMiB(const QByteArray& name) {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name + ':')) {
            // "VmRSS:   123456 kB" is cut after the colon and trimmed, its first word 123456
            // giving about 120.6; a name not found gives 0.
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    return 0;
}

}  // namespace

const StoredLibrary& StoredLibrary::OfSize(int movies) {
    static std::map<int, std::unique_ptr<StoredLibrary>> libraries;
    // A new size inserts a null pointer here, which the reference then fills in place.
    std::unique_ptr<StoredLibrary>& library = libraries[movies];
    if (!library) {
        library.reset(new StoredLibrary(movies));
    }
    return *library;
}

StoredLibrary::StoredLibrary(int movies) : movies_(movies) {
    StoreOpenResult opened = OpenSqliteStore(DataFolder(), ListedValueNames());
    SettingsStore store(*opened.store);
    const QString root = QDir(DataFolder()).filePath(u"Movies"_s);
    // Folders round up, so 250 movies would ask for 3 folders of 100; multiples of 100 keep
    // Movies() in step with the files.
    const QStringList paths =
        WriteCollection(root, {.folders = (movies + 99) / 100, .moviesPerFolder = 100});
    // The posters are names of a few files, linked (a file takes only so many links): each
    // poster is decoded on its own, and the disk holds a few.
    const QString posters = PosterFolder(DataFolder());
    QDir().mkpath(posters);
    QByteArray linkedFile;
    {
        const KeyValueBatch batch = store.Batch();
        for (int i = 0; i < paths.size(); ++i) {
            const QString posterPath = posters + u"%1.jpg"_s.arg(i + 1);
            const QByteArray posterFile = QFile::encodeName(posterPath);
            // True at i = 0, so linkedFile is set before the first link needs it.
            if (i % kLinksPerPoster == 0) {
                QFile poster(posterPath);
                if (!poster.open(QIODevice::WriteOnly) || poster.write(PosterBytes()) < 0) {
                    qFatal("cannot write a poster");
                }
                linkedFile = posterFile;
            } else if (::link(linkedFile.constData(), posterFile.constData()) != 0) {
                qFatal("cannot link a poster");
            }
            WriteRecord(store, MovieKeyOf(paths[i]), RecordOf(i), posterPath);
        }
    }
    moviesSetting_ = JoinList(paths);
    // Needs at least one path, so movies must be above zero.
    lastMovieKey_ = MovieKeyOf(paths.last());
    store.WriteSetting(u"movies"_s, moviesSetting_);
    store.WriteSetting(u"dirs2scan"_s, QDir::toNativeSeparators(root));
    StoreQuietSettings(store, DataFolder());
    ::sync();  // no run below waits behind this writeback
}

void StoredLibrary::RestoreMovies(SettingsStore& store) const {
    store.WriteSetting(u"movies"_s, moviesSetting_);
}

double ResidentMiB() {
    return StatusMiB("VmRSS");
}

double PeakResidentMiB() {
    return StatusMiB("VmHWM");
}

void ResetPeakResident() {
    QFile clearRefs(u"/proc/self/clear_refs"_s);
    // If this cannot be opened, the old peak stays and later readings include earlier work.
    if (clearRefs.open(QIODevice::WriteOnly)) {
        clearRefs.write("5");  // the peak becomes the resident size now
    }
}

}  // namespace flickshelf::bench
