/*
 * Builds the menu bar's File, Settings and Help menus with the player submenu, and converts
 * captions between the text shown and the text Qt stores. The constructor only creates, names and
 * fills the menus; connecting the actions is left to its users. Entry captions pass through
 * SetMenuCaption, and MenuCaption undoes its escaping, so code that reads or changes a caption
 * later needs the same pair rather than the action's raw text.
 */
#include "ui/MainMenu.h"

#include "store/GlobalSettings.h"
#include "store/MovieFileTypes.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// Creates the menu without inserting it: the caller still has to pass it to addMenu of the bar or
// of the parent menu. The parent owns the menu, and its action carries the same object name, so
// either can be found by it.
QMenu* AddMenu(QWidget& parent, const QString& objectName, const QString& caption) {
    auto* menu = new QMenu(caption, &parent);
    menu->setObjectName(objectName);
    menu->menuAction()->setObjectName(objectName);
    return menu;
}

QAction* AddEntry(QMenu& menu, const QString& objectName, const QString& caption,
                  bool checkable = false) {
    // Added with an empty text so that the caption is set in one place, with its "&" escaped.
    QAction* action = menu.addAction(QString());
    action->setObjectName(objectName);
    SetMenuCaption(*action, caption);
    action->setCheckable(checkable);
    return action;
}

}  // namespace

MainMenu::MainMenu(QMenuBar& bar) {
    file = AddMenu(bar, u"mnuFile"_s, u"File"_s);
    bar.addMenu(file);
    fileExit = AddEntry(*file, u"mnuFileExit"_s, u"Exit"_s);

    settings = AddMenu(bar, u"mnuSettings"_s, u"Settings"_s);
    bar.addMenu(settings);
    settingsPlayer = AddMenu(*settings, u"mnuSettingsPlayer"_s, u"Default Media Player"_s);
    settings->addMenu(settingsPlayer);
    settingsPlayerWmp = AddEntry(*settingsPlayer, u"mnuSettingsPlayerWMP"_s, u"WMP: [$]"_s, true);
    settingsPlayerVlc = AddEntry(*settingsPlayer, u"mnuSettingsPlayerVLC"_s, u"VLC: [$]"_s, true);
    settingsPlayerWinamp =
        AddEntry(*settingsPlayer, u"mnuSettingsPlayerWinamp"_s, u"Winamp: [$]"_s, true);
#ifndef Q_OS_WIN
    // The players of the host's PlayerPlatform: mpv beside the three everywhere but Windows.
    settingsPlayerMpv = AddEntry(*settingsPlayer, u"mnuSettingsPlayerMpv"_s, u"mpv: [$]"_s, true);
#endif
    // The "$" here and the "%" below are first texts only; MainWindow's ApplyFontName and
    // ApplyFontSize replace the whole caption.
    settingsFontName = AddEntry(*settings, u"mnuSettingsFontName"_s, u"Font: \"$\""_s);
    settingsFontSize = AddEntry(*settings, u"mnuSettingsFontsize"_s, u"Font Size: %"_s);
    settingsUpdateImdb =
        AddEntry(*settings, u"mnuSettingsUpdateIMDB"_s, u"Update IMDB Information"_s);
    settingsPicture = AddEntry(*settings, u"mnuSettingsPicture"_s, u"Show Movie Poster"_s, true);
    // Checked from the start because MainWindow::ApplyStoredSettings only ever clears this mark,
    // when the stored switch is off.
    settingsPicture->setChecked(true);
    settingsFileTypes = AddEntry(*settings, u"mnuSettingsFileTypes"_s,
                                 MovieFileTypesCaption(kDefaultMovieFileTypes));
    settingsLocalInfo =
        AddEntry(*settings, u"mnuSettingsLocalInfo"_s, u"Use Local Information Files"_s, true);
    settingsLocalInfo->setChecked(true);
    settingsTmdbKey = AddEntry(*settings, u"mnuSettingsTmdbKey"_s, TmdbKeyCaption(false));
    settingsCollections = AddEntry(*settings, u"mnuSettingsCollections"_s,
                                   u"Recognise Extras, Parts and Discs"_s, true);

    help = AddMenu(bar, u"mnuHelp"_s, u"Help"_s);
    bar.addMenu(help);
    about = AddEntry(*help, u"mnuAbout"_s, u"About"_s);
    helpDash1 = help->addSeparator();
    helpDash1->setObjectName(u"mnuHelpDash1"_s);
    helpHelp = AddEntry(*help, u"mnuHelpHelp"_s, u"Help"_s);
}

QString MovieFileTypesCaption(const QString& fileTypes) {
    return u"Movie File Types... ("_s + fileTypes + u')';
}

QString TmdbKeyCaption(bool isSet) {
    return isSet ? u"TMDB API Key... (set)"_s : u"TMDB API Key... (not set)"_s;
}

// Qt takes a single "&" as a shortcut mark and shows "&&" as one, so "A&B" is stored as "A&&B".
void SetMenuCaption(QAction& action, const QString& caption) {
    QString escaped = caption;
    escaped.replace(u'&', u"&&"_s);
    action.setText(escaped);
}

// The reverse of SetMenuCaption: "A&&B" comes back as "A&B".
QString MenuCaption(const QAction& action) {
    QString caption = action.text();
    caption.replace(u"&&"_s, u"&"_s);
    return caption;
}

}  // namespace flickshelf
