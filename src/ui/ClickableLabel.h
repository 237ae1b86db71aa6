#pragma once

#include "ui/Twips.h"

#include <QLabel>

namespace flickshelf {

class FixedColours;

// A label used as a button: a centred caption on a coloured background that raises Clicked when
// the left mouse button is released over it. Its colours hold under any style sheet. To
// assistive technologies it is a push button, or a page tab that may be the selected one, and
// the keyboard's highlight frame is its focus.
class ClickableLabel : public QLabel {
    Q_OBJECT

public:
    enum class Kind { Button, Tab };

    ClickableLabel(const QString& objectName, const QString& caption, QWidget* parent,
                   Kind kind = Kind::Button);

    void SetBackgroundBgr(int bgr);
    int BackgroundBgr() const { return background_; }
    void SetForeColorBgr(int bgr);
    int ForeColorBgr() const { return foreColor_; }

    void SetRectTwips(const TwipsRect& rect);

    Kind LabelKind() const { return kind_; }
    // A tab's selected state; announced when it changes.
    void SetSelected(bool selected);
    bool IsSelected() const { return selected_; }
    // Whether the keyboard's highlight frame is around it; announced as a focus change.
    void SetFramed(bool framed);
    bool IsFramed() const { return framed_; }

    // What a click does, for the keyboard-less press of assistive technologies.
    void Press() { emit Clicked(); }

signals:
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ApplyColours();

    Kind kind_;
    FixedColours* fixedColours_;
    int background_ = 0;
    int foreColor_ = 0;
    bool selected_ = false;
    bool framed_ = false;
};

}  // namespace flickshelf
