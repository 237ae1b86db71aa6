#include "library/LibraryScanner.h"

#include "library/BatchProgress.h"
#include "library/DirsToScan.h"
#include "library/FolderOperations.h"
#include "library/FolderWalk.h"
#include "platform/ProgramCaption.h"
#include "store/GlobalSettings.h"
#include "store/JoinedList.h"
#include "store/MovieFileTypes.h"

#include <QScopeGuard>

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
    // them (on a start, that is every file of the stored folders).
    const std::optional<QList<MovieFolder>> folders = WalkMovieFolders(
        folder, MovieFileSuffixesIn(store_),
        [this](const QString& fileName) { return library_.ContainsMovieKey(fileName); });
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

    QStringList added;
    for (const MovieFolder& movieFolder : *folders) {
        for (const QString& fileName : movieFolder.movieFiles) {
            // Movies are keyed by file name alone, so a second file of that name would share the
            // first one's record.
            if (library_.ContainsMovieKey(fileName)) {
                continue;
            }
            const QString path = ChildPath(movieFolder.path, fileName);
            library_.Append(path, fileName);
            added.append(path);
        }
    }
    store_.WriteSetting(kMoviesSetting, JoinList(added));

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
    const int failuresBefore = WriteFailures();
    bool writeFailed = false;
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
                callbacks_.itemClick(turn);
            }
            if (variant == BatchVariant::AfterScan && !IsPosterDisplayOn() &&
                callbacks_.clearPoster) {
                callbacks_.clearPoster();
            }
            if (WriteFailures() != failuresBefore) {
                writeFailed = true;
                break;
            }
        }
    }
    if (variant == BatchVariant::UpdateAll) {
        SetCaption(kProgramCaption);
        if (!writeFailed) {
            dialogs_.ShowMessage(kAllGathered, Dialogs::Icon::Information);
        }
    }
}

void LibraryScanner::SetCaption(const QString& caption) const {
    if (callbacks_.setCaption) {
        callbacks_.setCaption(caption);
    }
}

int LibraryScanner::WriteFailures() const {
    return callbacks_.writeFailures ? callbacks_.writeFailures() : 0;
}

bool LibraryScanner::IsPosterDisplayOn() const {
    return !callbacks_.isPosterDisplayOn || callbacks_.isPosterDisplayOn();
}

}  // namespace flickshelf
