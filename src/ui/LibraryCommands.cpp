/*
 * Carries out the clear, random, about and help commands on services handed in at construction.
 * Clear and Random first check that no lookup stands in the way, each through its own callback.
 * Random then selects its movie through the keyboard navigator, the same path the movie keys take.
 */
#include "ui/LibraryCommands.h"

#include "store/GlobalSettings.h"
#include "ui/KeyboardNavigator.h"
#include "ui/MainWindow.h"

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

const QString kClearQuestion = u"Are you sure you want to clear your entire movie database?"_s;
const QString kAboutText =
    u"This program is intended for users with a collection of movies stored in the *.AVI "
    u"digital format.\r\n\r\nIf you do not have these movies, then this program is useless to "
    u"you.\r\n\r\nIf you do have these kinds of files on your computer, simply add the directory "
    u"(folder) that they are located in using the 'Add Movies...' button.  The rest is "
    u"self-explanatory."_s;
const QString kTmdbAttribution =
    u"\r\n\r\nThis product uses the TMDB API but is not endorsed or certified by TMDB."_s;
const QString kHelpText =
    u"This program is still in BETA.  If you would like to report a bug, or see if there is a "
    u"new version available, press the 'Yes' button to go to the project's homepage.\r\n\r\n"
    u"Select 'No' to continue using the program."_s;

}  // namespace

void LibraryCommands::Clear() {
    // Emptying the library under a running lookup or batch would pull its movie away.
    if (s_.isBusy() || !s_.dialogs.AskYesNo(kClearQuestion, Dialogs::Icon::Question)) {
        return;
    }
    s_.library.Clear();
    s_.window.Poster().ClearPoster();
    s_.window.Pane().SetText(QString());
    // Start-up rescans the stored folders, so a list left here would bring the same movies back.
    s_.store.WriteSetting(kDirsToScanSetting, QString());
}

void LibraryCommands::Random() {
    MovieListView& list = s_.window.List();
    if (!list.isEnabled() || list.Count() == 0 || s_.isLookupRunning()) {
        return;
    }
    // The count goes in as a function, so Draw can read the list's size at the moment it needs it.
    const auto index = history_.Draw(
        s_.pump, [&list] { return list.Count(); }, s_.random);
    if (index) {
        // The draw is a 0-based index and GoToMovie takes a 1-based position: index 0 is movie 1.
        s_.keyboard.GoToMovie(*index + 1);
    }
}

void LibraryCommands::About() {
    // hasTmdbKey may be left unset, and calling an empty std::function throws, so it is tested
    // first.
    const bool withTmdb = s_.hasTmdbKey && s_.hasTmdbKey();
    s_.dialogs.ShowMessage(withTmdb ? kAboutText + kTmdbAttribution : kAboutText,
                           Dialogs::Icon::Information);
}

void LibraryCommands::Help() {
    if (!s_.dialogs.AskYesNo(kHelpText, Dialogs::Icon::Information)) {
        return;
    }
    // Without a desktop that opens it, the guide is shown by the program itself.
    if (s_.homePage.isEmpty() || !s_.openUrl(s_.homePage)) {
        s_.showGuide();
    }
}

}  // namespace flickshelf
