#include "ui/ClickableLabel.h"

#include "ui/BgrColor.h"
#include "ui/FontRequest.h"

#include <QMouseEvent>

namespace flickshelf {
namespace {

constexpr qreal kFontSize = 15.75;

}  // namespace

ClickableLabel::ClickableLabel(const QString& objectName, const QString& caption, QWidget* parent)
    : QLabel(caption, parent) {
    setObjectName(objectName);
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
    setFont(RequestFont(kArialFamily, kFontSize, true));
    setAutoFillBackground(true);
    SetForeColorBgr(0);
}

void ClickableLabel::SetBackgroundBgr(int bgr) {
    background_ = bgr & 0xFFFFFF;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ColorFromBgr(background_));
    setPalette(colours);
}

void ClickableLabel::SetForeColorBgr(int bgr) {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, ColorFromBgr(bgr));
    setPalette(colours);
}

void ClickableLabel::SetRectTwips(const TwipsRect& rect) {
    setGeometry(ScreenScale::Of(*this).ToPixels(rect));
}

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit Clicked();
    }
}

}  // namespace flickshelf
