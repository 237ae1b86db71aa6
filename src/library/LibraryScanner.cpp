#include "library/LibraryScanner.h"

#include "library/BatchProgress.h"
#include "library/DirsToScan.h"
#include "library/FolderOperations.h"
#include "library/FolderWalk.h"
#include "library/NewMovieEntries.h"
#include "library/ScanLog.h"
#include "platform/ProgramCaption.h"
#include "store/GlobalSettings.h"
#include "store/JoinedList.h"
#include "store/MovieFileTypes.h"

#include <QScopeGuard>

#include <algorithm>
#include <vector>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

constexpr QChar kListSeparator = u'|';
const QString kGrabQuestionStart = u"Do you want to grab the information for all "_s;
const QString kGrabQuestionEnd = u" movies right now?\r\n\r\nThis could take a while..."_s;
const QString kAllGathered = u"IMDB information has been gathered for all movies!"_s;

QString UnreadableFolderText(const QString& folder) {
    return u"The folder '"_s + folder + u"' cannot be read."_s;
}

QString UnstorableFolderText(const QString& folder) {
    return u"The folder '"_s + folder +
           u"' cannot be added: its path contains the character \"|\"."_s;
}

QString BatchStoppedText(int turn, int count, const QString& folder) {
    return u"Grabbing movie information stopped at movie %1 of %2: its information could not be "
           u"saved in the folder \"%3\". The movies after it were not looked up."_s.arg(
               QString::number(turn), QString::number(count), folder);
}

}  // namespace

LibraryScanner::LibraryScanner(SettingsStore& store, MovieLibrary& library, Dialogs& dialogs,
                               EventPump pump, const PosterStore& posters,
                               ScannerCallbacks callbacks)
    : store_(store),
      library_(library),
      dialogs_(dialogs),
      pump_(std::move(pump)),
      posters_(posters),
      callbacks_(std::move(callbacks)) {}

void LibraryScanner::AddMovies() {
    if (batchRunning_) {
        return;
    }
    const QString folder = PickFolder(dialogs_);
    if (!folder.isEmpty()) {
        ScanFolder(folder, false);
    }
}

void LibraryScanner::ScanFolder(const QString& folder, bool silent) {
    if (batchRunning_) {
        return;
    }
    // A stored folder list cannot hold such a folder, and every path below it would be skipped.
    if (folder.contains(kListSeparator)) {
        if (!silent) {
            dialogs_.ShowMessage(UnstorableFolderText(folder), Dialogs::Icon::Warning);
        }
        return;
    }
    // Files listed already are skipped below anyway; leaving them out of the walk spares sorting
    // them (on a start, that is every file of the stored folders). An empty library has none.
    LeaveOutFiles listedAlready;
    if (!library_.IsEmpty()) {
        listedAlready = [this](const QStringList& fileNames) {
            return library_.ContainsMovieKeys(fileNames);
        };
    }
    const std::optional<QList<MovieFolder>> folders =
        WalkMovieFolders(folder, MovieFileSuffixesIn(store_), listedAlready,
                         IsSwitchOn(kCollectionsSwitch, store_.ReadSetting(kCollectionsSetting)));
    if (!folders) {
        // A vanished drive at start-up stays in "dirs2scan" and is scanned again next time.
        if (!silent) {
            dialogs_.ShowMessage(UnreadableFolderText(folder), Dialogs::Icon::Warning);
        }
        return;
    }

    if (const std::optional<QString> dirs =
            UpdateDirsToScan(store_.ReadSetting(kDirsToScanSetting), folder)) {
        store_.WriteSetting(kDirsToScanSetting, *dirs);
    }
    posters_.MakeFolder();

    if (!unnamableLogged_) {
        const auto unnamable = std::find_if(
            folders->begin(), folders->end(),
            [](const MovieFolder& movieFolder) { return !movieFolder.unnamableEntries.isEmpty(); });
        if (unnamable != folders->end()) {
            unnamableLogged_ = true;
            qCWarning(lcScan).noquote()
                << "names that are not valid UTF-8 cannot be listed; left out in" << unnamable->path
                << "(and perhaps elsewhere):" << unnamable->unnamableEntries.join(u", "_s);
        }
    }
    // The new movies join the library, its list and its index in one go. Movies are keyed by
    // file name alone: of the files of one name, only the first is listed (the walk already left
    // out the names listed before), since a second would share its record.
    std::vector<MovieEntry> entries = NewMovieEntries(*folders);
    const int before = library_.Count();
    library_.AppendUnlisted(std::move(entries));
    store_.WriteJoinedSetting(kMoviesSetting, library_.FilePathViews(before));

    if (!silent) {
        const QString question =
            kGrabQuestionStart + QString::number(library_.Count()) + kGrabQuestionEnd;
        if (dialogs_.AskYesNo(question, Dialogs::Icon::Question)) {
            BatchGrab(BatchVariant::AfterScan);
        }
    }
    SetCaption(kProgramCaption);
}

void LibraryScanner::RescanStoredFolders() {
    for (const QString& folder : SplitList(store_.ReadSetting(kDirsToScanSetting))) {
        ScanFolder(folder, true);
    }
}

void LibraryScanner::BatchGrab(BatchVariant variant) {
    if (batchRunning_) {
        return;
    }
    const int failuresBefore = Failures().count;
    bool stopped = false;
    {
        // The running flag is set for the batch and cleared however the batch leaves, telling the
        // window both times.
        const auto setRunning = [this](bool running) {
            batchRunning_ = running;
            if (callbacks_.batchRunningChanged) {
                callbacks_.batchRunningChanged(running);
            }
        };
        setRunning(true);
        const auto batchEnded = qScopeGuard([&setRunning] { setRunning(false); });
        const int turns = library_.Count();
        for (int turn = 1; turn <= turns; ++turn) {
            const int count = library_.Count();
            if (turn > count) {
                continue;  // the list shrank under the batch: this movie is gone
            }
            SetCaption(BatchCaption(turn, count));
            Pump(pump_);
            if (turn > library_.Count()) {
                continue;
            }
            if (callbacks_.itemClick) {
                const HeldMovieWrites movieWrites = store_.HoldMovieWrites();
                callbacks_.itemClick(turn);
            }
            if (variant == BatchVariant::AfterScan && !IsPosterDisplayOn() &&
                callbacks_.clearPoster) {
                callbacks_.clearPoster();
            }
            if (const StoreFailures failures = Failures(); failures.count != failuresBefore) {
                stopped = true;
                dialogs_.ShowMessage(BatchStoppedText(turn, count, failures.folder),
                                     Dialogs::Icon::Warning);
                break;
            }
        }
    }
    if (variant == BatchVariant::UpdateAll) {
        SetCaption(kProgramCaption);
        if (!stopped) {
            dialogs_.ShowMessage(kAllGathered, Dialogs::Icon::Information);
        }
    }
}

void LibraryScanner::SetCaption(const QString& caption) const {
    if (callbacks_.setCaption) {
        callbacks_.setCaption(caption);
    }
}

StoreFailures LibraryScanner::Failures() const {
    return callbacks_.storeFailures ? callbacks_.storeFailures() : StoreFailures{};
}

bool LibraryScanner::IsPosterDisplayOn() const {
    return !callbacks_.isPosterDisplayOn || callbacks_.isPosterDisplayOn();
}

}  // namespace flickshelf
