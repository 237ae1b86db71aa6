#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace flickshelf::test {

// Dialogs that answer from a script written by the test. Every dialog shown is recorded; a dialog
// for which no answer of its kind is queued fails the running test (an unexpected dialog).
class ScriptedDialogs final : public Dialogs {
public:
    enum class Kind { Message, YesNo, Input, Folder, File };

    struct Shown {
        Kind kind;
        QString text;  // message text, prompt or title
        Icon icon = Icon::None;
        QString defaultText;  // input boxes; the initial folder of file dialogs
        QStringList filterPairs;
    };

    // Queues the answer of the next dialog of that kind.
    void ExpectMessage() { script_.append({Kind::Message, {}}); }
    void AnswerYesNo(bool yes) {
        script_.append({Kind::YesNo, yes ? QStringLiteral("yes") : QString()});
    }
    void AnswerInput(const QString& text) { script_.append({Kind::Input, text}); }
    void AnswerFolder(const QString& path) { script_.append({Kind::Folder, path}); }
    void AnswerFile(const QString& path) { script_.append({Kind::File, path}); }

    const QList<Shown>& shown() const { return shown_; }
    // Runs as each dialog shows, for a test that looks at the window behind it.
    std::function<void(const Shown&)> onShow;
    // True when every queued answer was used.
    bool Done() const { return script_.isEmpty(); }

    void ShowMessage(const QString& text, Icon icon) override;
    bool AskYesNo(const QString& text, Icon icon) override;
    QString InputBox(const QString& prompt, const QString& defaultText) override;
    QString PickFolder(const QString& title) override;
    QString OpenFile(const QString& title, const QStringList& filterPairs,
                     const QString& initialFolder) override;

private:
    struct Answer {
        Kind kind;
        QString text;
    };
    QString Take(Kind kind, const Shown& shown);

    QList<Answer> script_;
    QList<Shown> shown_;
};

}  // namespace flickshelf::test
