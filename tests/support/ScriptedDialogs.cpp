/*
 * Answers dialogs from a queue the test fills beforehand; each dialog method describes itself to
 * Take, which records it and hands back the scripted text.
 */
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace flickshelf::test {

QString ScriptedDialogs::Take(Kind kind, const Shown& shown) {
    shown_.append(shown);
    // Runs before the script is checked, so the callback can still queue the answer to this very
    // dialog.
    if (onShow) {
        onShow(shown);
    }
    // On a mismatch the queued answer stays in place for a later dialog.
    if (script_.isEmpty() || script_.first().kind != kind) {
        ADD_FAILURE() << "unexpected dialog: " << shown.text.toStdString();
        return {};
    }
    return script_.takeFirst().text;
}

void ScriptedDialogs::ShowMessage(const QString& text, Icon icon) {
    Take(Kind::Message, {Kind::Message, text, icon, {}, {}});
}

bool ScriptedDialogs::AskYesNo(const QString& text, Icon icon) {
    // Any non-empty text means yes, so an unexpected question counts as No.
    return !Take(Kind::YesNo, {Kind::YesNo, text, icon, {}, {}}).isEmpty();
}

QString ScriptedDialogs::InputBox(const QString& prompt, const QString& defaultText) {
    return Take(Kind::Input, {Kind::Input, prompt, Icon::None, defaultText, {}});
}

QString ScriptedDialogs::PickFolder(const QString& title) {
    return Take(Kind::Folder, {Kind::Folder, title, Icon::None, {}, {}});
}

QString ScriptedDialogs::OpenFile(const QString& title, const QStringList& filterPairs,
                                  const QString& initialFolder) {
    return Take(Kind::File, {Kind::File, title, Icon::None, initialFolder, filterPairs});
}

}  // namespace flickshelf::test
