#pragma once

#include <QAccessibleWidget>

namespace flickshelf {

class ClickableLabel;

// A label-button as assistive technologies see it: a push button (or a page tab, selected when
// it is the current one) named by its caption, whose press action does what its click does.
// The keyboard's highlight frame is its focus.
class AccessibleLabelButton : public QAccessibleWidget {
public:
    explicit AccessibleLabelButton(ClickableLabel* label);

    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    ClickableLabel* Label() const;
};

// Makes every label-button of the program known to Qt's accessibility; more calls change nothing.
void InstallAccessibleLabelButtons();

}  // namespace flickshelf
