// The program: the settings store, the dialogs, the component check and the main window.
#include "bootstrap/ControlInstaller.h"
#include "bootstrap/DiskControlFileSystem.h"
#include "platform/QtDialogs.h"
#include "platform/QtProcessLauncher.h"
#include "store/MovieLibrary.h"
#include "store/SettingsStore.h"
#include "ui/MainController.h"

#ifdef Q_OS_WIN
#include "store/windows/RegistryKeyValueStore.h"
#else
#include "store/SqliteStoreOpening.h"
#endif

#include <QApplication>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

using namespace Qt::StringLiterals;

struct OpenedStore {
    std::unique_ptr<flickshelf::KeyValueStore> backend;
    QString userMessage;  // shown once when not empty
};

// `dialogs` shows the message of a damaged store met during the run.
OpenedStore OpenStore(const QString& userDataFolder, flickshelf::Dialogs& dialogs) {
#ifdef Q_OS_WIN
    Q_UNUSED(userDataFolder);
    Q_UNUSED(dialogs);
    return {flickshelf::MakeRegistryStore(), {}};
#else
    flickshelf::StoreOpenResult opened = flickshelf::OpenSqliteStore(userDataFolder);
    // The damage is met inside a store call, which lets no events run: the message waits for
    // the event loop.
    opened.store->SetDamageNotice([&dialogs](const QString& message) {
        QTimer::singleShot(0, qApp, [&dialogs, message] {
            dialogs.ShowMessage(message, flickshelf::Dialogs::Icon::Warning);
        });
    });
    return {std::move(opened.store), opened.userMessage};
#endif
}

// Help opens the project's home page; without one configured, the README beside the sources.
QUrl HomePage() {
    const QString configured = QStringLiteral(FLICKSHELF_HOME_PAGE);
    return configured.isEmpty() ? QUrl::fromLocalFile(QStringLiteral(FLICKSHELF_README))
                                : QUrl(configured);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Reelnook"_s);
    const QString userDataFolder =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);

    flickshelf::QtDialogs dialogs(nullptr);
    OpenedStore opened = OpenStore(userDataFolder, dialogs);
    flickshelf::SettingsStore store(*opened.backend);
    flickshelf::MovieLibrary library;

    // Pages are fetched through Qt Network, linked into the program: no component to install,
    // so the check finds nothing to do.
    flickshelf::QtProcessLauncher launcher;
    flickshelf::DiskControlFileSystem controlFiles = flickshelf::HostControlFileSystem();
    std::unique_ptr<flickshelf::MainController> controller;
    flickshelf::StartProgram({}, controlFiles, launcher, [&] {
        controller = std::make_unique<flickshelf::MainController>(
            store, library, dialogs,
            flickshelf::MainController::Options{.userDataFolder = userDataFolder,
                                                .homePage = HomePage()});
        dialogs.SetOwner(&controller->Window());
        controller->Window().show();
        if (!opened.userMessage.isEmpty()) {
            dialogs.ShowMessage(opened.userMessage, flickshelf::Dialogs::Icon::Warning);
        }
        controller->Load();
    });
    return QApplication::exec();
}
