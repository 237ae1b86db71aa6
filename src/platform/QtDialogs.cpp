/*
 * Shows the program's dialogs with Qt's own boxes and pickers, all with the same owner window as
 * parent. Each call blocks until the user has answered, then hands back the result as a plain
 * value.
 */
#include "platform/QtDialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

const QString kTitle = u"Flickshelf"_s;

QMessageBox::Icon ToQtIcon(Dialogs::Icon icon) {
    switch (icon) {
        case Dialogs::Icon::Information:
            return QMessageBox::Information;
        case Dialogs::Icon::Question:
            return QMessageBox::Question;
        case Dialogs::Icon::Warning:
            return QMessageBox::Warning;
        // No default label, so a compiler can warn when a new icon is not handled.
        case Dialogs::Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void QtDialogs::ShowMessage(const QString& text, Icon icon) {
    QMessageBox box(ToQtIcon(icon), kTitle, text, QMessageBox::Ok, owner_);
    box.exec();
}

bool QtDialogs::AskYesNo(const QString& text, Icon icon) {
    QMessageBox box(ToQtIcon(icon), kTitle, text, QMessageBox::Yes | QMessageBox::No, owner_);
    // Escape counts as No, since Qt takes the only button with the No role as the escape button.
    return box.exec() == QMessageBox::Yes;
}

QString QtDialogs::InputBox(const QString& prompt, const QString& defaultText) {
    bool accepted = false;
    const QString answer =
        QInputDialog::getText(owner_, kTitle, prompt, QLineEdit::Normal, defaultText, &accepted);
    // An empty text confirmed with OK looks the same to the caller as Cancel.
    return accepted ? answer : QString();
}

QString QtDialogs::PickFolder(const QString& title) {
    return QFileDialog::getExistingDirectory(owner_, title, QString(), QFileDialog::ShowDirsOnly);
}

QString QtDialogs::OpenFile(const QString& title, const QStringList& filterPairs,
                            const QString& initialFolder) {
    // Qt reads a filter's patterns from the parentheses of its display text; a display text that
    // names its patterns already ("Executable Files (*.exe)") is used as it stands.
    QStringList filters;
    // Steps through whole pairs; a last display text without a pattern is left out.
    for (qsizetype i = 0; i + 1 < filterPairs.size(); i += 2) {
        const QString& display = filterPairs[i];
        // "Images" with "*.png;*.jpg" becomes "Images (*.png *.jpg)", as Qt separates patterns
        // with blanks and whole filters with ";;".
        filters << (display.contains(u'(')
                        ? display
                        : display + u" ("_s + filterPairs[i + 1].split(u';').join(u' ') + u')');
    }
    return QFileDialog::getOpenFileName(owner_, title, initialFolder, filters.join(u";;"_s));
}

}  // namespace flickshelf
