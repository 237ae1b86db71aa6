#pragma once

#include "library/LibraryScanner.h"
#include "lookup/LookupDriver.h"
#include "lookup/LookupSources.h"
#include "lookup/PosterStore.h"
#include "lookup/local/LocalInformationFiles.h"
#include "lookup/tmdb/KeychainSecretStore.h"
#include "lookup/tmdb/SecretStore.h"
#include "lookup/tmdb/TmdbClient.h"
#include "lookup/tmdb/TmdbKey.h"
#include "model/LibraryReadAhead.h"
#include "model/MovieLibrary.h"
#include "net/PageFetcher.h"
#include "platform/Dialogs.h"
#include "platform/qt/QtProcessLauncher.h"
#include "player/PlayerControl.h"
#include "player/QtPlayerFiles.h"
#include "store/ProgramSettings.h"
#include "store/SettingsStore.h"
#include "ui/FindByTyping.h"
#include "ui/GuideViewer.h"
#include "ui/KeyboardNavigator.h"
#include "ui/LibraryCommands.h"
#include "ui/MainWindow.h"
#include "ui/MenuCommands.h"
#include "ui/SaveFailures.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

namespace flickshelf {

// Everything the program's window needs, put together: the settings' owner, the window, the page
// fetcher, the lookup driver, the folder scan, the player, the keyboard and the commands.
// Connects the window's label-buttons and list to them (the menu entries are MenuCommands') and
// runs the start-up sequence.
class MainController : public QObject {
    Q_OBJECT

public:
    struct Options {
        QString userDataFolder;  // the posters' folder lies below it
        QUrl homePage;           // opened by Help
        QUrl userGuide{};        // shown by Help when nothing opens the home page; may be none
        // Opens an address with the desktop; false when nothing opened it. QDesktopServices when
        // empty.
        std::function<bool(const QUrl&)> openUrl{};
        PageFetcherOptions fetcher{};
        TypeAheadSearch::Clock clock{};       // for finding by typing; the steady clock when empty
        RandomSource random{};                // RANDOM's draws; the system's generator when empty
        TmdbClientOptions tmdb{};             // its environment also gives FLICKSHELF_TMDB_KEY
        SecretStore* tmdbKeyStore = nullptr;  // the desktop's keychain when none
        // Shown once as a warning during start-up (a store that is damaged, read-only or of a
        // newer version), in front of the window with its settings applied.
        QString startupMessage{};
        // The library read from the store while the window was made; the rebuild reads the store
        // itself when none, or when the store changed since.
        LibraryReadAhead* libraryReadAhead = nullptr;
    };

    MainController(SettingsStore& store, MovieLibrary& library, Dialogs& dialogs,
                   const Options& options);
    ~MainController() override;

    // The window's start-up: settings, the start-up message, program-files folder, highlight,
    // welcome text, the read indexes a store of an earlier build lacks, library, rescan of the
    // stored folders, the first movie, the player, a final layout pass.
    void Load();

    // Ends the program as closing the window does: the library saved once, then the end with
    // `exitStatus` (at once while a lookup or start-up runs, as Exit does then).
    void EndWith(int exitStatus);

    ProgramSettings& Settings() { return settings_; }
    MainWindow& Window() { return window_; }
    LibraryCommands& Commands() { return commands_; }
    KeyboardNavigator& Keyboard() { return keyboard_; }
    FindByTyping& TypeAhead() { return findByTyping_; }
    // The program's own window of the user guide, once Help has shown it.
    const GuideViewer* Guide() const { return guideViewer_.get(); }

    // True while a lookup or a batch grab runs: the commands that would change the library or
    // start another batch are refused meanwhile.
    bool IsBusy() const { return driver_.IsRunning() || scanner_.IsBatchRunning(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectCommands();
    void Activate(LabelButton button);
    void PlaySelectedMovie();
    void UpdateCommandStates();
    void AddMovies();
    void FollowLocalInformationSwitch();
    void ApplyLocalInformationSwitch();
    void EndProgram();
    void ShowGuide();

    SettingsStore& store_;
    MovieLibrary& library_;
    Dialogs& dialogs_;
    ProgramSettings settings_;
    QString startupMessage_;
    LibraryReadAhead* libraryReadAhead_;
    int exitStatus_ = 0;
    bool loaded_ = false;  // start-up has returned
    bool ending_ = false;
    EventPump pump_;  // events run at a bounded rate, shared by all long work
    SaveFailures saveFailures_;
    MainWindow window_;
    PageFetcher fetcher_;
    PosterStore posters_;
    LocalInformationFiles localInformation_;
    KeychainSecretStore keychain_;
    TmdbKey tmdbKey_;
    TmdbClient tmdbClient_;
    LookupSources sources_;
    LookupDriver driver_;
    LibraryScanner scanner_;
    QtPlayerFiles playerFiles_;
    QtProcessLauncher launcher_;
    PlayerControl player_;
    KeyboardNavigator keyboard_;
    LibraryCommands commands_;
    FindByTyping findByTyping_;
    MenuCommands menu_;
    QUrl userGuide_;
    std::unique_ptr<GuideViewer> guideViewer_;  // made when first shown
};

}  // namespace flickshelf
