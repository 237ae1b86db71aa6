#include "ui/MainController.h"

#include "player/PlayerPlatform.h"
#include "store/LibraryPersistence.h"
#include "ui/PaintNow.h"
#include "ui/StartupMarks.h"
#include "ui/WelcomeText.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QPushButton>

#include <cstdlib>

namespace flickshelf {
namespace {

void LetEventsRun() {
    QCoreApplication::processEvents();
}

}  // namespace

MainController::MainController(SettingsStore& store, MovieLibrary& library, Dialogs& dialogs,
                               Options options)
    : store_(store),
      library_(library),
      dialogs_(dialogs),
      window_(store, library, dialogs),
      fetcher_(LetEventsRun, options.fetcher),
      posters_(fetcher_, PosterFolder(options.userDataFolder), LetEventsRun),
      driver_(library, store, fetcher_, window_, dialogs, posters_, LetEventsRun),
      scanner_(
          store, library, dialogs, LetEventsRun, PosterFolder(options.userDataFolder),
          ScannerCallbacks{
              .setCaption = [this](const QString& caption) { window_.SetCaption(caption); },
              .itemClick = [this](int index) { driver_.ItemClick(index + 1); },
              .isPosterDisplayOn = [this] { return window_.Menu().settingsPicture->isChecked(); },
              .clearPoster = [this] { window_.Poster().ClearPoster(); },
              .batchRunningChanged = [this](bool) { UpdateCommandStates(); },
          }),
      player_(store, dialogs, playerFiles_, launcher_, HostPlayerPlatform(), LetEventsRun),
      keyboard_(window_, driver_, [this](LabelButton button) { Activate(button); }),
      commands_(LibraryCommands::Services{
          .store = store,
          .library = library,
          .dialogs = dialogs,
          .window = window_,
          .keyboard = keyboard_,
          .pump = LetEventsRun,
          .random = SystemRandomSource(),
          .isBusy = [this] { return IsBusy(); },
          .openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); },
          .homePage = options.homePage,
      }) {
    ConnectCommands();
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
            window_.TabSwitch(kPlotTab.toString());
            break;
        case LabelButton::Cast:
            window_.TabSwitch(kCastTab.toString());
            break;
        case LabelButton::Reviews:
            window_.TabSwitch(kReviewsTab.toString());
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
                                                   {Player::Winamp, menu.settingsPlayerWinamp}};
    for (const auto& [player, action] : entries) {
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
    state.currentTab = kPlotTab.toString();
    state.selectedButton = 0;
    ShowWelcomeText(window_.Pane(), state.textFontSize);
    // The rebuild lets no events run: the welcome text is drawn before it starts.
    PaintNow(window_);
    MarkStartup("welcome text drawn");
    RebuildLibrary(store_, library_);
    state.currentPosition = 0;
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
