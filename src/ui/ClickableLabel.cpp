/*
 * Keeps a label's two colours and two highlight states and passes each real change on. Both colour
 * setters lead to ApplyColours, which writes the palette and hands a matching style sheet to
 * FixedColours. SetSelected and SetFramed store the new flag and then send accessibility events
 * through Announce. Setting a value again does nothing, and mouse releases become the Clicked
 * signal.
 */
#include "ui/ClickableLabel.h"

#include "ui/BgrColor.h"
#include "ui/FixedColourSheet.h"
#include "ui/FontRequest.h"

#include <QAccessible>
#include <QMouseEvent>

namespace flickshelf {
namespace {

constexpr qreal kFontSize = 15.75;

// Tells assistive technologies that a state of the label changed, and raises `whenSet` when it
// became set.
void Announce(QObject* label, QAccessible::State changed, bool set, QAccessible::Event whenSet) {
    QAccessibleStateChangeEvent stateEvent(label, changed);
    QAccessible::updateAccessibility(&stateEvent);
    if (set) {
        QAccessibleEvent event(label, whenSet);
        QAccessible::updateAccessibility(&event);
    }
}

}  // namespace

ClickableLabel::ClickableLabel(const QString& objectName, const QString& caption, QWidget* parent,
                               Kind kind)
    : QLabel(caption, parent), kind_(kind), fixedColours_(new FixedColours(*this)) {
    setObjectName(objectName);
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
    setFont(RequestFont(kArialFamily, kFontSize, true));
    setAutoFillBackground(true);
    // Both colours start at 0 and the setters skip an unchanged colour, so the initial black on
    // black has to be applied here.
    ApplyColours();
}

// A colour set again as it is changes nothing: the tab switch sets every label's colours on
// every movie shown.
void ClickableLabel::SetBackgroundBgr(int bgr) {
    // Bits above the low 24 are dropped before comparing, so 0x1FF0000 and 0xFF0000 count as the
    // same colour.
    if (const int colour = bgr & 0xFFFFFF; colour != background_) {
        background_ = colour;
        ApplyColours();
    }
}

void ClickableLabel::SetForeColorBgr(int bgr) {
    if (const int colour = bgr & 0xFFFFFF; colour != foreColor_) {
        foreColor_ = colour;
        ApplyColours();
    }
}

void ClickableLabel::ApplyColours() {
    const QColor background = ColorFromBgr(background_);
    const QColor text = ColorFromBgr(foreColor_);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, background);
    colours.setColor(QPalette::WindowText, text);
    setPalette(colours);
    fixedColours_->SetSheet(FixedColourSheet(QStringLiteral("QLabel"), background, text));
}

void ClickableLabel::SetSelected(bool selected) {
    if (selected == selected_) {
        return;
    }
    // Stored before announcing, because an assistive client may query the state in response.
    selected_ = selected;
    QAccessible::State changed;
    // In a state change event a set bit means that this state changed, not that it is now on.
    changed.selected = true;
    Announce(this, changed, selected, QAccessible::Selection);
}

void ClickableLabel::SetFramed(bool framed) {
    if (framed == framed_) {
        return;
    }
    framed_ = framed;
    QAccessible::State changed;
    changed.focused = true;
    Announce(this, changed, framed, QAccessible::Focus);
}

void ClickableLabel::SetRectTwips(const TwipsRect& rect) {
    setGeometry(ScreenScale::Of(*this).ToPixels(rect));
}

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
    // Accepting the press keeps it from the parent and makes this label receive the matching
    // release.
    event->accept();
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Dragging off the label before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit Clicked();
    }
}

}  // namespace flickshelf
