#pragma once

#include <QString>

class QAction;
class QMenu;
class QMenuBar;

namespace flickshelf {

// The window's menu bar, its menus and entries named as the window names them. The entries'
// actions are owned by their menus; the window and its commands connect to them.
struct MainMenu {
    explicit MainMenu(QMenuBar& bar);

    QMenu* file;
    QAction* fileExit;
    QMenu* settings;
    QMenu* settingsPlayer;
    QAction* settingsPlayerWmp;
    QAction* settingsPlayerVlc;
    QAction* settingsPlayerWinamp;
    QAction* settingsPlayerMpv = nullptr;  // only where the host system offers mpv
    QAction* settingsFontName;
    QAction* settingsFontSize;
    QAction* settingsUpdateImdb;
    QAction* settingsPicture;      // "Show Movie Poster", checkable
    QAction* settingsFileTypes;    // "Movie File Types... (<list>)"
    QAction* settingsLocalInfo;    // "Use Local Information Files", checkable
    QAction* settingsTmdbKey;      // "TMDB API Key... (set)" or "(not set)"
    QAction* settingsCollections;  // "Recognise Extras, Parts and Discs", checkable
    QMenu* help;
    QAction* about;
    QAction* helpDash1;  // a separator
    QAction* helpHelp;
};

// Sets an entry's caption as shown: an "&" in the text stays an "&", never a shortcut mark.
void SetMenuCaption(QAction& action, const QString& caption);
QString MenuCaption(const QAction& action);

// "Movie File Types... (" + the list as stored + ")".
QString MovieFileTypesCaption(const QString& fileTypes);

// "TMDB API Key... (set)" or "TMDB API Key... (not set)".
QString TmdbKeyCaption(bool isSet);

}  // namespace flickshelf
