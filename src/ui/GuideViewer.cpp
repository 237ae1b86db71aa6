/*
 * Fills a text browser once, in the constructor, from one of two sources: an installed HTML file,
 * or Markdown read from the program's resources.
 */
#include "ui/GuideViewer.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

const QString kTitle = u"Flickshelf User Guide"_s;
const QString kBuiltInGuide = u":/guide/guide.md"_s;
constexpr QSize kInitialSize{720, 640};

QString BuiltInGuide() {
    QFile file(kBuiltInGuide);
    // If the resource cannot be opened the text is empty, and the window shows a blank page.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

// Qt::Window makes this a separate window even when it has a parent.
GuideViewer::GuideViewer(const QUrl& installedGuide, QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
    setObjectName(u"guideViewer"_s);
    setWindowTitle(kTitle);
    browser_->setObjectName(u"guideText"_s);
    browser_->setAccessibleName(kTitle);
    browser_->setReadOnly(true);
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    // An empty URL is not a local file, so it also leads to the built-in guide.
    if (installedGuide.isLocalFile() && QFileInfo(installedGuide.toLocalFile()).isFile()) {
        browser_->setSource(installedGuide, QTextDocument::HtmlResource);
    } else {
        browser_->setMarkdown(BuiltInGuide());
    }
    resize(kInitialSize);
}

}  // namespace flickshelf
