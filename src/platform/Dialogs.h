#pragma once

#include <QString>
#include <QStringList>

namespace flickshelf {

// The modal dialogs the program shows. Every message box and input box is titled "Flickshelf";
// the Qt implementation draws them, the scripted one in tests/support answers from a script.
class Dialogs {
public:
    enum class Icon { None, Information, Question, Warning };

    virtual ~Dialogs() = default;

    // A message box with an OK button.
    virtual void ShowMessage(const QString& text, Icon icon) = 0;
    // A message box with Yes and No buttons; true when the answer is Yes.
    virtual bool AskYesNo(const QString& text, Icon icon) = 0;
    // A single-line input box; the empty text on Cancel.
    virtual QString InputBox(const QString& prompt, const QString& defaultText) = 0;
    // The folder picker; the chosen folder's full path, or the empty text on Cancel.
    virtual QString PickFolder(const QString& title) = 0;
    // The file-open dialog over filter pairs ("display text", "pattern"); the chosen file must
    // exist. The chosen path, or the empty text on Cancel.
    virtual QString OpenFile(const QString& title, const QStringList& filterPairs,
                             const QString& initialFolder) = 0;
};

}  // namespace flickshelf
