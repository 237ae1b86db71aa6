// The program: the settings store, the dialogs and the main window.
#include "platform/QtDialogs.h"
#include "store/MovieLibrary.h"
#include "store/SettingsStore.h"
#include "ui/MainWindow.h"

#ifdef Q_OS_WIN
#include "store/windows/RegistryKeyValueStore.h"
#else
#include <QStandardPaths>
#include "store/SqliteStoreOpening.h"
#endif

#include <QApplication>

#include <memory>

namespace {

using namespace Qt::StringLiterals;

struct OpenedStore {
    std::unique_ptr<flickshelf::KeyValueStore> backend;
    QString userMessage;  // shown once when not empty
};

OpenedStore OpenStore() {
#ifdef Q_OS_WIN
    return {flickshelf::MakeRegistryStore(), {}};
#else
    flickshelf::StoreOpenResult opened = flickshelf::OpenSqliteStore(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    return {std::move(opened.store), opened.userMessage};
#endif
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Reelnook"_s);

    OpenedStore opened = OpenStore();
    flickshelf::SettingsStore store(*opened.backend);
    flickshelf::MovieLibrary library;
    flickshelf::QtDialogs dialogs(nullptr);
    flickshelf::MainWindow window(store, library, dialogs);
    window.show();
    if (!opened.userMessage.isEmpty()) {
        dialogs.ShowMessage(opened.userMessage, flickshelf::Dialogs::Icon::Warning);
    }
    window.Start();
    return QApplication::exec();
}
