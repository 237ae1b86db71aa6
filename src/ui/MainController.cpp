#include "ui/MainController.h"

#include "library/MovieFileTypes.h"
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

using namespace Qt::StringLiterals;

TypeAheadSearch::Clock SteadyClock() {
    return [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
}

const QString kFileTypesPrompt = u"Enter the file types of your movies, separated by blanks:"_s;

}  // namespace

MainController::MainController(SettingsStore& store, MovieLibrary& library, Dialogs& dialogs,
                               const Options& options)
    : store_(store),
      library_(library),
      dialogs_(dialogs),
      pump_(WindowEventPump()),
      saveFailures_(dialogs),
      window_(store, library, dialogs),
      fetcher_(pump_, options.fetcher),
      posters_(PosterFolder(options.userDataFolder), pump_),
      localTitlePages_(localInformation_, window_),
      driver_(library, store, fetcher_, window_, dialogs, posters_, pump_),
      scanner_(
          store, library, dialogs, pump_, posters_,
          ScannerCallbacks{
              .setCaption = [this](const QString& caption) { window_.SetCaption(caption); },
              .itemClick = [this](int position) { driver_.ItemClick(position); },
              .isPosterDisplayOn = [this] { return window_.Menu().settingsPicture->isChecked(); },
              .clearPoster = [this] { window_.Poster().ClearPoster(); },
              .batchRunningChanged = [this](bool) { UpdateCommandStates(); },
              .writeFailures = [this] { return saveFailures_.Count(); },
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
      }),
      findByTyping_(FindByTyping::Services{
          .list = window_.List(),
          .canSelectMovie = [this] { return keyboard_.CanSelectMovie(); },
          .goToMovie = [this](int position) { keyboard_.GoToMovie(position); },
          .clock = options.clock ? options.clock : SteadyClock(),
      }),
      userGuide_(options.userGuide) {
    driver_.SetSourcesBeforeSearch({&localTitlePages_});
    store_.SetWriteFailureHandler(
        [this](const QString& folder, KeyValueStore::WriteFailureCause cause) {
            saveFailures_.Report(folder, cause == KeyValueStore::WriteFailureCause::DiskFull);
        });
    posters_.SetWriteFailureHandler(
        [this](const QString& folder) { saveFailures_.Report(folder); });
    connect(&fetcher_, &PageFetcher::ProxyUnusable, this, [this](const QString& message) {
        dialogs_.ShowMessage(message, Dialogs::Icon::Warning);
    });
    ConnectCommands();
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

    const MainMenu& menu = window_.Menu();
    connect(menu.settingsUpdateImdb, &QAction::triggered, this, [this] { UpdateAllInformation(); });
    connect(menu.settingsPlayerWmp, &QAction::triggered, this,
            [this] { ChoosePlayer(Player::WMP); });
    connect(menu.settingsPlayerVlc, &QAction::triggered, this,
            [this] { ChoosePlayer(Player::VLC); });
    connect(menu.settingsPlayerWinamp, &QAction::triggered, this,
            [this] { ChoosePlayer(Player::Winamp); });
    if (menu.settingsPlayerMpv != nullptr) {
        connect(menu.settingsPlayerMpv, &QAction::triggered, this,
                [this] { ChoosePlayer(Player::Mpv); });
    }
    connect(menu.settingsFileTypes, &QAction::triggered, this, [this] { ChangeMovieFileTypes(); });
    connect(menu.settingsLocalInfo, &QAction::triggered, this, [this](bool on) {
        store_.WriteSetting(kLocalInfoSetting, on ? kSettingOn : kSettingOff);
        UseLocalInformation(on);
    });
    connect(menu.about, &QAction::triggered, this, [this] { commands_.About(); });
    connect(menu.helpHelp, &QAction::triggered, this, [this] { commands_.Help(); });
    connect(&window_, &MainWindow::Closed, this, [this] { EndProgram(); });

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
    player_.PlaySelectedMovie(window_.SelectedMovieIndex() - 1, library_.FilePaths());
}

void MainController::ChoosePlayer(Player player) {
    player_.ChoosePlayer(player);
    ApplyPlayerState();
}

void MainController::ApplyPlayerState() {
    const PlayerState& state = player_.State();
    const MainMenu& menu = window_.Menu();
    const std::pair<Player, QAction*> entries[] = {{Player::WMP, menu.settingsPlayerWmp},
                                                   {Player::VLC, menu.settingsPlayerVlc},
                                                   {Player::Winamp, menu.settingsPlayerWinamp},
                                                   {Player::Mpv, menu.settingsPlayerMpv}};
    for (const auto& [player, action] : entries) {
        if (action == nullptr) {
            continue;
        }
        action->setChecked(state.CheckedPlayer == player);
        SetMenuCaption(*action, state.CaptionOf(player));
    }
}

void MainController::AddMovies() {
    if (!IsBusy()) {
        scanner_.AddMovies();
    }
}

void MainController::UpdateAllInformation() {
    if (!IsBusy()) {
        scanner_.BatchGrab(BatchVariant::UpdateAll);
    }
}

void MainController::ApplyMovieFileTypes(const QString& fileTypes) {
    const QString shown = EffectiveMovieFileTypes(fileTypes);
    SetMenuCaption(*window_.Menu().settingsFileTypes, MovieFileTypesCaption(shown));
    const QStringList suffixes = MovieFileSuffixesOf(shown);
    scanner_.SetMovieFileSuffixes(suffixes);
    driver_.SetMovieFileSuffixes(suffixes);
    localInformation_.SetMovieFileSuffixes(suffixes);
}

void MainController::UseLocalInformation(bool on) {
    window_.Menu().settingsLocalInfo->setChecked(on);
    driver_.SetSourcesBeforeSearch(on ? std::vector<TitlePageSource*>{&localTitlePages_}
                                      : std::vector<TitlePageSource*>{});
}

void MainController::ChangeMovieFileTypes() {
    const QString current = EffectiveMovieFileTypes(store_.ReadSetting(kMovieFileTypesSetting));
    const QString answer = dialogs_.InputBox(kFileTypesPrompt, current).trimmed();
    if (!ParseMovieFileTypes(answer) || answer == current) {
        return;  // Cancel, a blank answer or an invalid one changes nothing
    }
    store_.WriteSetting(kMovieFileTypesSetting, answer);
    ApplyMovieFileTypes(answer);
    // The stored folders are scanned again now, so files of a new type join the list at once
    // rather than at the next start. Under a running lookup or batch that waits for the start.
    if (!IsBusy()) {
        scanner_.RescanStoredFolders();
    }
}

void MainController::EndProgram() {
    if (IsBusy()) {
        // A lookup waits inside its fetch with events running; quitting the event loop would
        // only end the program after it. Every store write is durable when it returns, so
        // nothing is lost by ending here.
        std::_Exit(EXIT_SUCCESS);
    }
    QCoreApplication::quit();
}

void MainController::Load() {
    window_.show();
    window_.ApplyStoredSettings();
    player_.FindProgramFilesFolder();
    keyboard_.HighlightButton(0);
    WindowState& state = window_.State();
    state.currentTab = PaneTab::Plot;
    state.selectedButton = 0;
    ShowWelcomeText(window_.Pane(), state.textFontSize);
    // The rebuild lets no events run: the welcome text is drawn before it starts.
    PaintNow(window_);
    MarkStartup("welcome text drawn");
    RebuildLibrary(store_, library_);
    state.currentPosition = 0;
    ApplyMovieFileTypes(store_.ReadSetting(kMovieFileTypesSetting));
    UseLocalInformation(store_.ReadSetting(kLocalInfoSetting) != kSettingOff);
    scanner_.RescanStoredFolders();
    if (library_.Count() > 0) {
        driver_.ItemClick(1);
        MarkStartupWhenPainted(window_.Pane(), "first movie drawn");
    }
    player_.SetUpPlayer();
    ApplyPlayerState();
    window_.RunLayout();
}

}  // namespace flickshelf
