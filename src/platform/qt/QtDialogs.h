#pragma once

#include "platform/Dialogs.h"

class QWidget;

namespace flickshelf {

// Dialogs drawn with QMessageBox, QInputDialog and QFileDialog, owned by the main window.
class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget* owner) : owner_(owner) {}

    // The window the dialogs are shown over; set once the main window exists.
    void SetOwner(QWidget* owner) { owner_ = owner; }

    void ShowMessage(const QString& text, Icon icon) override;
    bool AskYesNo(const QString& text, Icon icon) override;
    QString InputBox(const QString& prompt, const QString& defaultText) override;
    QString PickFolder(const QString& title) override;
    QString OpenFile(const QString& title, const QStringList& filterPairs,
                     const QString& initialFolder) override;

private:
    QWidget* owner_;
};

}  // namespace flickshelf
