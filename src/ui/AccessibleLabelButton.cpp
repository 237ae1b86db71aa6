/*
 * Presents a ClickableLabel to Qt's accessibility. Once the factory is installed, Qt calls it with
 * an object and a class name, and it answers with an interface that reads the label's state on
 * each query and sends presses back to it.
 */
#include "ui/AccessibleLabelButton.h"

#include "ui/ClickableLabel.h"

namespace flickshelf {
namespace {

QAccessible::Role RoleOf(const ClickableLabel& label) {
    return label.LabelKind() == ClickableLabel::Kind::Tab ? QAccessible::PageTab
                                                          : QAccessible::Button;
}

QAccessibleInterface* CreateForLabelButton(const QString& className, QObject* object) {
    // Qt tries an object's class names from the most derived up to its bases, so a subclass is
    // matched when this name comes round. Null lets the search go on.
    if (className != QLatin1String(ClickableLabel::staticMetaObject.className())) {
        return nullptr;
    }
    auto* label = qobject_cast<ClickableLabel*>(object);
    return label != nullptr ? new AccessibleLabelButton(label) : nullptr;
}

}  // namespace

AccessibleLabelButton::AccessibleLabelButton(ClickableLabel* label)
    : QAccessibleWidget(label, RoleOf(*label)) {}

ClickableLabel* AccessibleLabelButton::Label() const {
    // The constructor accepts only a ClickableLabel, which is what makes the unchecked cast valid.
    return static_cast<ClickableLabel*>(widget());
}

QString AccessibleLabelButton::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Name) {
        // A name set on the widget wins over the caption.
        const QString given = widget()->accessibleName();
        return given.isEmpty() ? Label()->text() : given;
    }
    return QAccessibleWidget::text(kind);
}

QAccessible::State AccessibleLabelButton::state() const {
    QAccessible::State current = QAccessibleWidget::state();
    current.focusable = true;
    // Replaces the base's answer, which follows the widget's real keyboard focus.
    current.focused = Label()->IsFramed();
    if (Label()->LabelKind() == ClickableLabel::Kind::Tab) {
        current.selectable = true;
        current.selected = Label()->IsSelected();
    }
    return current;
}

QStringList AccessibleLabelButton::actionNames() const {
    // Press comes first; the base's actions follow without duplicates.
    QStringList names{pressAction()};
    for (const QString& name : QAccessibleWidget::actionNames()) {
        if (!names.contains(name)) {
            names.append(name);
        }
    }
    return names;
}

void AccessibleLabelButton::doAction(const QString& actionName) {
    if (actionName == pressAction()) {
        // A press on a disabled label is dropped here and does not reach the base class.
        if (widget()->isEnabled()) {
            Label()->Press();
        }
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QStringList AccessibleLabelButton::keyBindingsForAction(const QString& actionName) const {
    Q_UNUSED(actionName);
    return {};
}

void InstallAccessibleLabelButtons() {
    // The static's initialiser runs once, on the first call.
    static const bool installed = [] {
        QAccessible::installFactory(&CreateForLabelButton);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace flickshelf
