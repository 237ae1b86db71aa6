#pragma once

#include "ui/Twips.h"

#include <QLabel>

namespace flickshelf {

// A label used as a button: a centred caption on a coloured background that raises Clicked when
// the left mouse button is released over it. It remembers its place in twips, since the
// keyboard's highlight frame is drawn from it.
class ClickableLabel : public QLabel {
    Q_OBJECT

public:
    ClickableLabel(const QString& objectName, const QString& caption, QWidget* parent);

    void SetBackgroundBgr(int bgr);
    int BackgroundBgr() const { return background_; }
    void SetForeColorBgr(int bgr);

    void SetRectTwips(const TwipsRect& rect);

signals:
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int background_ = 0;
};

}  // namespace flickshelf
