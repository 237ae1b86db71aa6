#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;

namespace flickshelf {

// The user guide in a plain read-only window of the program's own, for a desktop that cannot
// open it: the installed guide when there is one, else the copy built into the program.
class GuideViewer : public QWidget {
    Q_OBJECT

public:
    // `installedGuide` is the guide's HTML file; none, or a file that is gone, shows the copy
    // built into the program.
    explicit GuideViewer(const QUrl& installedGuide, QWidget* parent = nullptr);

    const QTextBrowser& Browser() const { return *browser_; }

private:
    QTextBrowser* browser_;
};

}  // namespace flickshelf
