#include "bootstrap/ApplicationIdentity.h"

#include "platform/ProgramCaption.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

const QString kDataFolderName = u"Reelnook"_s;
const QString kOrganizationDomain = u"flickshelf.github.io"_s;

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

void SetApplicationIdentity() {
    QCoreApplication::setApplicationName(kDataFolderName);
    QCoreApplication::setApplicationVersion(ProgramVersion());
    // Only the domain: an organisation name would become part of the data folder's path.
    QCoreApplication::setOrganizationDomain(kOrganizationDomain);
}

QUrl ChooseHomePage(const QString& configured, const QStringList& readmePaths) {
    if (!configured.isEmpty()) {
        return QUrl(configured);
    }
    for (const QString& path : readmePaths) {
        if (QFileInfo(path).isFile()) {
            return QUrl::fromLocalFile(path);
        }
    }
    return readmePaths.isEmpty() ? QUrl() : QUrl::fromLocalFile(readmePaths.constFirst());
}

}  // namespace flickshelf
