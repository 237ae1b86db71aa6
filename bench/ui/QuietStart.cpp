/*
 * Readies a start-up for benchmarking and checks it afterwards: the settings are stored before the
 * controller loads, the options give its fetcher the proxy, and the dialog and proxy counts then
 * tell whether the run stayed quiet.
 */
#include "QuietStart.h"

#include <QDir>
#include <QFile>

namespace flickshelf::bench {
namespace {

using namespace Qt::StringLiterals;

const QString kPlayerFileName = u"vlc"_s;

}  // namespace

void StoreQuietSettings(SettingsStore& store, const QString& folder) {
    const QString player = QDir(folder).filePath(kPlayerFileName);
    // Opening for writing creates the file, empty; the temporary closes it at once.
    QFile(player).open(QIODevice::WriteOnly);
    store.WriteSetting(u"programfiles"_s, folder + u'/');
    store.WriteSetting(u"player"_s, u"VLC"_s);
    store.WriteSetting(u"VLC_path"_s, player);
    store.WriteSetting(u"font"_s, u"Arial"_s);
    store.WriteSetting(u"fontsize"_s, u"8"_s);
}

MainController::Options OfflineOptions(const QString& folder,
                                       const test::FixtureHttpServer& proxy) {
    PageFetcherOptions fetcher;
    // Holds its own copy of the URL; HTTP_PROXY matches too, other names give a null string.
    fetcher.environment = [proxyUrl = proxy.ProxyUrl()](const QString& name) {
        return name.compare(u"http_proxy"_s, Qt::CaseInsensitive) == 0 ? proxyUrl : QString();
    };
    return MainController::Options{.userDataFolder = folder, .homePage = {}, .fetcher = fetcher};
}

bool RanQuietly(const NoDialogs& dialogs, const test::FixtureHttpServer& proxy) {
    // NoDialogs never resets its count, so one dialog keeps this false for later iterations.
    return dialogs.Requested() == 0 && proxy.RequestCount() == 0 &&
           proxy.ConnectRequests().isEmpty();
}

}  // namespace flickshelf::bench
