#pragma once

#include "model/MovieLibrary.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "store/SettingsStore.h"
#include "ui/RandomHistory.h"

#include <QUrl>

#include <functional>

namespace flickshelf {

class KeyboardNavigator;
class MainWindow;

// The window's remaining commands: CLEAR and RANDOM on label-buttons, and the menu entries
// "About" and "Help".
class LibraryCommands {
public:
    struct Services {
        SettingsStore& store;
        MovieLibrary& library;
        Dialogs& dialogs;
        MainWindow& window;
        KeyboardNavigator& keyboard;
        EventPump pump;
        RandomSource random;
        // True while a lookup or a batch grab runs: CLEAR is refused then.
        std::function<bool()> isBusy;
        // True while a lookup itself runs: RANDOM is refused then, as the keys that select a
        // movie are; between the lookups of a batch it picks as at any other time.
        std::function<bool()> isLookupRunning;
        // Opens an address with the desktop (Help's home page); false when nothing opened it.
        std::function<bool(const QUrl&)> openUrl;
        QUrl homePage;
        // Shows the user guide in the program's own window.
        std::function<void()> showGuide;
        // True while a TMDB key is set: About then names TMDB, as its terms ask.
        std::function<bool()> hasTmdbKey{};
    };

    explicit LibraryCommands(Services services) : s_(std::move(services)) {}

    // Empties the library after the user agreed; the movie records and posters stay.
    void Clear();
    // Shows a movie picked at random, avoiding recent picks.
    void Random();
    void About();
    void Help();

private:
    Services s_;
    RandomHistory history_;
};

}  // namespace flickshelf
