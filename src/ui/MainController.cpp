#include "ui/MainController.h"

#include "model/CollectionRules.h"
#include "model/LibraryPersistence.h"
#include "platform/RateLimitedPump.h"
#include "player/PlayerPlatform.h"
#include "store/GlobalSettings.h"
#include "ui/PaintNow.h"
#include "ui/StartupMarks.h"
#include "ui/WelcomeText.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QPushButton>

#include <chrono>
#include <cstdlib>

namespace flickshelf {
namespace {

PlayerMedia PlayerMediaOf(const MovieMedia& media) {
    switch (media.disc) {
        case DiscKind::Dvd:
            return {PlayerMedia::Kind::Dvd, media.paths};
        case DiscKind::Bluray:
            return {PlayerMedia::Kind::Bluray, media.paths};
        case DiscKind::None:
            break;
    }
    return {PlayerMedia::Kind::Files, media.paths};
}

using namespace Qt::StringLiterals;

TypeAheadSearch::Clock SteadyClock() {
    return [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
}

TmdbClientOptions WithPump(TmdbClientOptions options, const EventPump& pump) {
    if (!options.pump) {
        options.pump = pump;
    }
    return options;
}

}  // namespace

MainController::MainController(SettingsStore& store, MovieLibrary& library, Dialogs& dialogs,
                               const Options& options)
    : store_(store),
      library_(library),
      dialogs_(dialogs),
      settings_(store),
      startupMessage_(options.startupMessage),
      libraryReadAhead_(options.libraryReadAhead),
      pump_(WindowEventPump()),
      saveFailures_(dialogs),
      window_(store, library),
      fetcher_(pump_, options.fetcher),
      posters_(PosterFolder(options.userDataFolder), pump_),
      localInformation_([this] { return settings_.MovieFileSuffixes(); },
                        [this] { return settings_.IsOn(kCollectionsSwitch); }),
      keychain_(kKeychainService.toString(), kTmdbKeyEntry.toString(), pump_),
      tmdbKey_(options.tmdbKeyStore ? *options.tmdbKeyStore : keychain_, options.tmdb.environment),
      tmdbClient_(WithPump(options.tmdb, pump_)),
      sources_(library, fetcher_, window_, window_.Info(), dialogs, localInformation_, tmdbClient_,
               tmdbKey_),
      driver_(library, store, fetcher_, window_, window_.Info(), posters_, pump_),
      scanner_(
          store, library, dialogs, pump_, posters_,
          ScannerCallbacks{
              .setCaption = [this](const QString& caption) { window_.SetCaption(caption); },
              .itemClick = [this](int position) { driver_.ItemClick(position); },
              .isPosterDisplayOn = [this] { return window_.Menu().settingsPicture->isChecked(); },
              .clearPoster = [this] { window_.Poster().ClearPoster(); },
              .batchRunningChanged =
                  [this](bool running) {
                      window_.HoldDisplayWrites(running);
                      UpdateCommandStates();
                  },
              .storeFailures =
                  [this] {
                      return StoreFailures{saveFailures_.ValueFailures(),
                                           saveFailures_.LastValueFailureFolder()};
                  },
          }),
      player_(store, dialogs, playerFiles_, launcher_, HostPlayerPlatform(), pump_),
      keyboard_(window_, driver_, [this](LabelButton button) { Activate(button); }),
      commands_(LibraryCommands::Services{
          .store = store,
          .library = library,
          .dialogs = dialogs,
          .window = window_,
          .keyboard = keyboard_,
          .pump = pump_,
          .random = options.random ? options.random : SystemRandomSource(),
          .isBusy = [this] { return IsBusy(); },
          .isLookupRunning = [this] { return driver_.IsRunning(); },
          .openUrl = options.openUrl
                         ? options.openUrl
                         : [](const QUrl& url) { return QDesktopServices::openUrl(url); },
          .homePage = options.homePage,
          .showGuide = [this] { ShowGuide(); },
          .hasTmdbKey = [this] { return tmdbKey_.IsSet(); },
      }),
      findByTyping_(FindByTyping::Services{
          .list = window_.List(),
          .canSelectMovie = [this] { return keyboard_.CanSelectMovie(); },
          .goToMovie = [this](int position) { keyboard_.GoToMovie(position); },
          .clock = options.clock ? options.clock : SteadyClock(),
      }),
      menu_(MenuCommands::Services{
          .window = window_,
          .settings = settings_,
          .dialogs = dialogs,
          .commands = commands_,
          .player = player_,
          .scanner = scanner_,
          .tmdbKey = tmdbKey_,
          .isBusy = [this] { return IsBusy(); },
      }),
      userGuide_(options.userGuide) {
    driver_.SetSources(sources_.InOrder(true));  // until Load reads the switch
    // Parts and discs are read from the disk at each PLAY and lookup, by the switch as it stands.
    player_.SetMediaOf([this](const QString& moviePath) {
        return PlayerMediaOf(MovieMediaOf(moviePath, settings_.IsOn(kCollectionsSwitch)));
    });
    driver_.SetSearchNameOf([this](const QString& itemText) {
        const std::optional<PartName> part =
            settings_.IsOn(kCollectionsSwitch) ? PartNameOf(itemText) : std::nullopt;
        return part ? part->withoutMarker : itemText;
    });
    store_.SetWriteFailureHandler(
        [this](const QString& folder, KeyValueStore::WriteFailureCause cause) {
            saveFailures_.ReportValueFailure(folder,
                                             cause == KeyValueStore::WriteFailureCause::DiskFull);
        });
    posters_.SetWriteFailureHandler(
        [this](const QString& folder) { saveFailures_.ReportPosterFailure(folder); });
    connect(&fetcher_, &PageFetcher::ProxyUnusable, this, [this](const QString& message) {
        dialogs_.ShowMessage(message, Dialogs::Icon::Warning);
    });
    connect(&tmdbClient_, &TmdbClient::ProxyUnusable, this, [this](const QString& message) {
        dialogs_.ShowMessage(message, Dialogs::Icon::Warning);
    });
    ConnectCommands();
    FollowLocalInformationSwitch();
}

MainController::~MainController() {
    store_.SetWriteFailureHandler({});
}

void MainController::ConnectCommands() {
    const ButtonLabels& labels = window_.Labels();
    connect(labels.clear, &ClickableLabel::Clicked, this, [this] { commands_.Clear(); });
    connect(labels.random, &ClickableLabel::Clicked, this, [this] { commands_.Random(); });
    connect(labels.play, &ClickableLabel::Clicked, this, [this] { PlaySelectedMovie(); });
    connect(&window_.List(), &MovieListView::ItemClick, this,
            [this](int position) { driver_.ItemClick(position); });
    connect(&window_.List(), &MovieListView::DblClick, this, [this] { PlaySelectedMovie(); });
    connect(&window_.AddMoviesButton(), &QPushButton::clicked, this, [this] { AddMovies(); });
    connect(&window_, &MainWindow::Closed, this, [this] { EndProgram(); });
    // The session manager asks for the data before it ends the program (or the user cancels the
    // logout): the library is written then and once more when the program ends. A quit that
    // comes from elsewhere saves it as closing does.
#ifndef QT_NO_SESSIONMANAGER
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            [this] { window_.CommitLibrary(); });
#endif
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { window_.SaveLibraryOnce(); });

    // The lookup driver disables the list while it works; the commands follow it.
    window_.List().installEventFilter(this);
}

bool MainController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        UpdateCommandStates();
    }
    return QObject::eventFilter(watched, event);
}

void MainController::ShowGuide() {
    if (!guideViewer_) {
        guideViewer_ = std::make_unique<GuideViewer>(userGuide_);
    }
    guideViewer_->show();
    guideViewer_->raise();
    guideViewer_->activateWindow();
}

void MainController::UpdateCommandStates() {
    // The list's own state tells of a lookup: the driver enables it again just before it returns.
    const bool idle = window_.List().isEnabled() && !scanner_.IsBatchRunning();
    window_.AddMoviesButton().setEnabled(idle);
    window_.Menu().settingsUpdateImdb->setEnabled(idle);
}

void MainController::Activate(LabelButton button) {
    switch (button) {
        case LabelButton::Random:
            commands_.Random();
            break;
        case LabelButton::Plot:
            window_.TabSwitch(PaneTab::Plot);
            break;
        case LabelButton::Cast:
            window_.TabSwitch(PaneTab::Cast);
            break;
        case LabelButton::Reviews:
            window_.TabSwitch(PaneTab::Reviews);
            break;
        case LabelButton::Play:
            PlaySelectedMovie();
            break;
        case LabelButton::Clear:
            break;  // CLEAR needs the mouse
    }
}

void MainController::PlaySelectedMovie() {
    player_.PlaySelectedMovie(window_.SelectedMoviePosition() - 1, library_.FilePaths());
}

void MainController::AddMovies() {
    if (!IsBusy()) {
        scanner_.AddMovies();
    }
}

void MainController::FollowLocalInformationSwitch() {
    connect(&settings_, &ProgramSettings::Changed, this, [this](const QString& name) {
        if (name == kLocalInfoSetting) {
            ApplyLocalInformationSwitch();
        }
    });
}

void MainController::ApplyLocalInformationSwitch() {
    driver_.SetSources(sources_.InOrder(settings_.IsOn(kLocalInfoSwitch)));
}

void MainController::EndWith(int exitStatus) {
    exitStatus_ = exitStatus;
    window_.close();
    // A window that is not shown gets no close event.
    if (!ending_) {
        window_.SaveLibraryOnce();
        EndProgram();
    }
}

void MainController::EndProgram() {
    ending_ = true;
    if (IsBusy() || !loaded_) {
        // A lookup waits inside its fetch with events running, and start-up runs before the
        // event loop: quitting the loop would only end the program after them. Every store write
        // is durable when it returns, so nothing is lost by ending here.
        std::_Exit(exitStatus_);
    }
    QCoreApplication::exit(exitStatus_);
}

void MainController::Load() {
    window_.HoldLibrarySave(true);
    window_.show();
    window_.ApplyStoredSettings();
    // The message about the store waits for the settings, so the window behind it is finished.
    if (!startupMessage_.isEmpty()) {
        dialogs_.ShowMessage(startupMessage_, Dialogs::Icon::Warning);
    }
    player_.FindProgramFilesFolder();
    keyboard_.HighlightButton(0);
    WindowState& state = window_.State();
    state.currentTab = PaneTab::Plot;
    state.selectedButton = 0;
    ShowWelcomeText(window_.Pane(), state.textFontSize);
    // The rebuild lets no events run: the welcome text is drawn before it starts.
    PaintNow(window_);
    MarkStartup("welcome text drawn");
    // A store written by an earlier build lacks the index the rebuild reads through; making it
    // reads the whole store, so the user sees the welcome text meanwhile.
    store_.MakeReadIndexes();
    std::optional<StoredEntries> readAhead =
        libraryReadAhead_ != nullptr ? libraryReadAhead_->Take() : std::nullopt;
    if (readAhead) {
        MarkStartup("library read ahead");
    }
    if (settings_.IsOn(kCollectionsSwitch)) {
        // An untitled movie of several parts shows its name without the marker, as the scan
        // listed it.
        RebuildLibrary(
            store_, library_,
            [](const QString& movieKey) {
                const std::optional<PartName> part = PartNameOf(movieKey);
                return part ? part->withoutMarker : movieKey;
            },
            std::move(readAhead));
    } else {
        RebuildLibrary(store_, library_, {}, std::move(readAhead));
    }
    window_.HoldLibrarySave(false);
    MarkStartup("library rebuilt");
    state.currentPosition = 0;
    ApplyLocalInformationSwitch();
    // A first movie whose record is stored is shown from the store, without a lookup, and the
    // rescan only appends movies after it: it is drawn before the rescan, so the user sees it
    // without waiting for the folders to be listed. A first movie to be looked up, or one the
    // rescan finds, is selected after the rescan.
    const bool firstMovieStored = library_.Count() > 0 && !library_.At(0).cache->title.isEmpty();
    if (firstMovieStored) {
        driver_.ItemClick(1);
        PaintNow(window_);
        MarkStartup("first movie drawn");
    }
    // Asking the keychain for the TMDB key starts a helper process: it waits until the first
    // movie is on the screen.
    menu_.ShowStoredSettings();
    MarkStartup("stored settings shown");
    scanner_.RescanStoredFolders();
    MarkStartup("stored folders rescanned");
    if (!firstMovieStored && library_.Count() > 0) {
        driver_.ItemClick(1);
        MarkStartupWhenPainted(window_.Pane(), "first movie drawn");
    }
    player_.SetUpPlayer();
    menu_.ShowPlayerState();
    window_.RunLayout();
    loaded_ = true;
}

}  // namespace flickshelf
