// The program: the command line, the settings store, the dialogs, the component check and the
// main window.
#include "bootstrap/ApplicationIdentity.h"
#include "bootstrap/CommandLine.h"
#include "bootstrap/ControlInstaller.h"
#include "bootstrap/DiskControlFileSystem.h"
#include "model/LibraryReadAhead.h"
#include "model/MovieFields.h"
#include "model/MovieLibrary.h"
#include "platform/TerminationSignals.h"
#include "platform/UnplannedExitHook.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtProcessLauncher.h"
#include "store/SettingsStore.h"
#include "ui/MainController.h"

#ifdef Q_OS_WIN
#include "store/windows/RegistryKeyValueStore.h"
#else
#include "store/SqliteStoreOpening.h"
#endif

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <memory>

namespace {

using namespace Qt::StringLiterals;

struct OpenedStore {
    std::unique_ptr<flickshelf::KeyValueStore> backend;
    QString userMessage;  // shown once when not empty
    bool asFound = true;  // false when the store was replaced, read-only or cannot be had
};

// `dialogs` shows the message of a damaged store met during the run.
OpenedStore OpenStore(const QString& userDataFolder, flickshelf::Dialogs& dialogs) {
#ifdef Q_OS_WIN
    Q_UNUSED(userDataFolder);
    Q_UNUSED(dialogs);
    return {flickshelf::MakeRegistryStore(), {}};
#else
    flickshelf::StoreOpenResult opened =
        flickshelf::OpenSqliteStore(userDataFolder, flickshelf::ListedValueNames());
    // The damage is met inside a store call, which lets no events run: the message waits for
    // the event loop.
    opened.store->SetDamageNotice([&dialogs](const QString& message) {
        QTimer::singleShot(0, qApp, [&dialogs, message] {
            dialogs.ShowMessage(message, flickshelf::Dialogs::Icon::Warning);
        });
    });
    return {std::move(opened.store), opened.userMessage,
            opened.status == flickshelf::StoreOpenStatus::Opened};
#endif
}

// The user guide installed with the program, or beside it in the build tree.
QUrl UserGuide() {
    return flickshelf::FindUserGuide(flickshelf::UserGuidePlaces(
        QCoreApplication::applicationDirPath(), QStringLiteral(FLICKSHELF_GUIDE_FROM_PROGRAM)));
}

// The icon carried in the program, for a system whose icon themes lack the installed one.
QIcon BuiltInIcon() {
    QIcon icon;
    for (const QString& size : {u"48x48"_s, u"128x128"_s, u"256x256"_s}) {
        icon.addFile(u":/icons/"_s + size + u"/apps/"_s + flickshelf::ApplicationId() + u".png"_s);
    }
    return icon;
}

void Print(const QString& text, std::FILE* stream) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// --help and --version need no display: they are answered before the window system is reached.
bool AnsweredWithoutWindow(int argc, char** argv) {
    QCoreApplication probe(argc, argv);
    flickshelf::SetApplicationIdentity();
    const flickshelf::CommandLineRequest request =
        flickshelf::ReadCommandLine(QCoreApplication::arguments());
    if (request.action == flickshelf::CommandLineAction::ShowHelp ||
        request.action == flickshelf::CommandLineAction::ShowVersion) {
        Print(request.text, stdout);
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (AnsweredWithoutWindow(argc, argv)) {
        return 0;
    }
#ifndef Q_OS_WIN
    // The library is read from the store on a thread of its own while the window system is
    // reached and the window made.
    std::unique_ptr<flickshelf::LibraryReadAhead> libraryReadAhead =
        flickshelf::LibraryReadAhead::Start(flickshelf::UserDataFolder());
#else
    std::unique_ptr<flickshelf::LibraryReadAhead> libraryReadAhead;
#endif
    QApplication app(argc, argv);  // takes Qt's own options out of the arguments
    flickshelf::SetApplicationIdentity();
    QGuiApplication::setDesktopFileName(flickshelf::ApplicationId());
    QApplication::setWindowIcon(QIcon::fromTheme(flickshelf::ApplicationId(), BuiltInIcon()));
    const flickshelf::CommandLineRequest request =
        flickshelf::ReadCommandLine(QCoreApplication::arguments());
    if (request.action == flickshelf::CommandLineAction::Fail) {
        Print(request.text, stderr);
        return flickshelf::kCommandLineErrorStatus;
    }
    const QString userDataFolder = flickshelf::UserDataFolder();

    // Logout, shutdown, kill, a closed terminal and Ctrl+C end the program as closing its window
    // does; the handlers are in place before the store opens.
    flickshelf::TerminationSignals terminationSignals;
    flickshelf::QtDialogs dialogs(nullptr);
    OpenedStore opened = OpenStore(userDataFolder, dialogs);
    if (!opened.asFound) {
        libraryReadAhead.reset();
    }
    flickshelf::SettingsStore store(*opened.backend);
    flickshelf::MovieLibrary library;

    // Pages are fetched through Qt Network, linked into the program: no component to install,
    // so the check finds nothing to do.
    flickshelf::QtProcessLauncher launcher;
    flickshelf::DiskControlFileSystem controlFiles = flickshelf::HostControlFileSystem();
    const QUrl userGuide = UserGuide();
    std::unique_ptr<flickshelf::MainController> controller;
    // A lost display connection ends the program inside Qt, through exit(): the library is saved
    // on the way out.
    const flickshelf::UnplannedExitHook saveAtLostDisplay([&controller] {
        if (controller) {
            controller->Window().SaveLibraryOnce();
        }
    });
    flickshelf::StartProgram({}, controlFiles, launcher, [&] {
        controller = std::make_unique<flickshelf::MainController>(
            store, library, dialogs,
            flickshelf::MainController::Options{
                .userDataFolder = userDataFolder,
                .homePage =
                    flickshelf::ChooseHomePage(QStringLiteral(FLICKSHELF_HOME_PAGE), userGuide),
                .userGuide = userGuide,
                .startupMessage = opened.userMessage,
                .libraryReadAhead = libraryReadAhead.get()});
        dialogs.SetOwner(&controller->Window());
        QObject::connect(
            &terminationSignals, &flickshelf::TerminationSignals::Received, controller.get(),
            [&controller](int signalNumber) {
                controller->EndWith(flickshelf::TerminationSignals::ExitStatusFor(signalNumber));
            });
        controller->Window().show();
        controller->Load();
    });
    return QApplication::exec();
}
