#include "bootstrap/ApplicationIdentity.h"

#include "platform/ProgramCaption.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// The per-user data folder's name, kept from the program's first releases: every user's store
// and posters are there.
const QString kDataFolderName = u"Reelnook"_s;
const QString kOrganizationDomain = u"flickshelf.github.io"_s;
const QString kUserGuideFileName = u"guide.html"_s;

}  // namespace

QString ProgramName() {
    return kProgramCaption;
}

QString ProgramVersion() {
    return QStringLiteral(FLICKSHELF_VERSION);
}

QString ApplicationId() {
    return QStringLiteral(FLICKSHELF_APP_ID);
}

QString UserDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' +
           kDataFolderName;
}

void SetApplicationIdentity() {
    // The name announced to the desktop (the window class, assistive technologies); the data
    // folder is named on its own by UserDataFolder.
    QCoreApplication::setApplicationName(kProgramCaption);
    QCoreApplication::setApplicationVersion(ProgramVersion());
    // Only the domain: an organisation name would become part of Qt's own data paths.
    QCoreApplication::setOrganizationDomain(kOrganizationDomain);
}

QStringList UserGuidePlaces(const QString& programFolder, const QString& installedFromProgram) {
    QStringList places{programFolder + u'/' + installedFromProgram,
                       programFolder + u'/' + kUserGuideFileName};
    places += QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                        u"doc/flickshelf/"_s + kUserGuideFileName);
    return places;
}

QUrl FindUserGuide(const QStringList& places) {
    for (const QString& path : places) {
        if (QFileInfo(path).isFile()) {
            return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        }
    }
    return {};
}

QUrl ChooseHomePage(const QString& configured, const QUrl& userGuide) {
    return configured.isEmpty() ? userGuide : QUrl(configured);
}

}  // namespace flickshelf
