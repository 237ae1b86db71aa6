#pragma once

#include <QColor>
#include <QObject>
#include <QString>

class QWidget;

namespace flickshelf {

// The style sheet that fixes a control's background together with the text colour it fixes, so
// that a user's style sheet cannot replace one and keep the other (black text on black). A
// control's own style sheet wins over any inherited one. With a valid `selection`, selected
// items keep it with white text.
QString FixedColourSheet(const QString& selector, const QColor& background, const QColor& text,
                         const QColor& selection = QColor());

// Holds a control's fixed colours against the application's style sheet (`-stylesheet`): the
// sheet is on the control while the application has one, and off otherwise, so that without one
// the control looks exactly as its palette draws it. Owned by the control.
class FixedColours : public QObject {
    Q_OBJECT

public:
    explicit FixedColours(QWidget& control);

    void SetSheet(const QString& sheet);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Apply();

    QWidget& control_;
    QString sheet_;
};

}  // namespace flickshelf
