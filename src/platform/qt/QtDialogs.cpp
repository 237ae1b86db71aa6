#include "platform/qt/QtDialogs.h"

#include "platform/ProgramCaption.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

QMessageBox::Icon ToQtIcon(Dialogs::Icon icon) {
    switch (icon) {
        case Dialogs::Icon::Information:
            return QMessageBox::Information;
        case Dialogs::Icon::Question:
            return QMessageBox::Question;
        case Dialogs::Icon::Warning:
            return QMessageBox::Warning;
        case Dialogs::Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// Texts shown in a box are plain text: a title or a file name that holds markup is shown as it
// stands, never formatted.
int RunMessageBox(QWidget* owner, const QString& text, Dialogs::Icon icon,
                  QMessageBox::StandardButtons buttons) {
    QMessageBox box(ToQtIcon(icon), kProgramCaption, text, buttons, owner);
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

}  // namespace

void QtDialogs::ShowMessage(const QString& text, Icon icon) {
    RunMessageBox(owner_, text, icon, QMessageBox::Ok);
}

bool QtDialogs::AskYesNo(const QString& text, Icon icon) {
    return RunMessageBox(owner_, text, icon, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

QString QtDialogs::InputBox(const QString& prompt, const QString& defaultText) {
    QInputDialog box(owner_);
    box.setWindowTitle(kProgramCaption);
    box.setInputMode(QInputDialog::TextInput);
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    for (QLabel* label : box.findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
    }
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

QString QtDialogs::PickFolder(const QString& title) {
    return QFileDialog::getExistingDirectory(owner_, title, QString(), QFileDialog::ShowDirsOnly);
}

QString QtDialogs::OpenFile(const QString& title, const QStringList& filterPairs,
                            const QString& initialFolder) {
    // Qt reads a filter's patterns from the parentheses of its display text; a display text that
    // names its patterns already ("Executable Files (*.exe)") is used as it stands.
    QStringList filters;
    for (qsizetype i = 0; i + 1 < filterPairs.size(); i += 2) {
        const QString& display = filterPairs[i];
        filters << (display.contains(u'(')
                        ? display
                        : display + u" ("_s + filterPairs[i + 1].split(u';').join(u' ') + u')');
    }
    return QFileDialog::getOpenFileName(owner_, title, initialFolder, filters.join(u";;"_s));
}

}  // namespace flickshelf
