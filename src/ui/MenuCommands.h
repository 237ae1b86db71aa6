#pragma once

#include "library/LibraryScanner.h"
#include "lookup/tmdb/TmdbKey.h"
#include "platform/Dialogs.h"
#include "player/PlayerControl.h"
#include "store/ProgramSettings.h"

#include <QObject>

#include <functional>

class QAction;

namespace flickshelf {

class LibraryCommands;
class MainWindow;

// Every entry of the window's menus is connected here and only here. A settings entry's handler
// asks for the new value and writes it through ProgramSettings; what follows from a setting (an
// entry's caption or check mark, the window's text) follows ProgramSettings::Changed, whoever
// wrote it. The label-buttons, the list and the keys are MainController's.
//
// A new switch: its SwitchSetting beside its name in GlobalSettings.h, a checkable entry in
// MainMenu, one line in ConnectEntries (ConnectSwitch) and its reaction in FollowSettings, or in
// the consumer that subscribes to Changed.
class MenuCommands : public QObject {
    Q_OBJECT

public:
    struct Services {
        MainWindow& window;
        ProgramSettings& settings;
        Dialogs& dialogs;
        LibraryCommands& commands;
        PlayerControl& player;
        LibraryScanner& scanner;
        TmdbKey& tmdbKey;  // never shown, logged or written to the store
        // True while a lookup or a batch grab runs: the entries that would change the library
        // or start another batch are refused then.
        std::function<bool()> isBusy;
    };

    explicit MenuCommands(Services services);

    // Start-up: the captions and check marks of the entries that show a setting or the player.
    void ShowStoredSettings();
    void ShowPlayerState();

private:
    void ConnectEntries();
    void ConnectSwitch(QAction* entry, const SwitchSetting& setting);
    void FollowSettings();
    void ChangeFontName();
    void ChangeFontSize();
    void ChoosePlayer(Player player);
    void UpdateAllInformation();
    void ChangeMovieFileTypes();
    void ChangeTmdbKey();
    void ShowTmdbKeyState();

    Services s_;
};

}  // namespace flickshelf
