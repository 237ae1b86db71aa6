#include "net/ProxySelection.h"

#include "net/NetLog.h"

#include <QStringList>
#include <QUrl>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

constexpr int kDefaultProxyPort = 80;

QString FirstSet(const EnvironmentLookup& environment, const QString& name,
                 const QString& otherName) {
    if (!environment) {
        return {};
    }
    const QString value = environment(name);
    return value.isEmpty() ? environment(otherName) : value;
}

QString NormalisedHost(QString host) {
    host = host.trimmed().toLower();
    while (host.endsWith(u'.')) {
        host.chop(1);
    }
    return host;
}

// The name or domain of one no_proxy entry: without "*." or "." in front and without a port.
QString EntryDomain(QString entry) {
    entry = entry.trimmed();
    if (entry.startsWith(u'[')) {
        const qsizetype close = entry.indexOf(u']');
        return NormalisedHost(entry.mid(1, close < 0 ? -1 : close - 1));
    }
    if (entry.count(u':') == 1) {
        entry.truncate(entry.indexOf(u':'));
    }
    if (entry.startsWith(u'*')) {
        entry.remove(0, 1);
    }
    while (entry.startsWith(u'.')) {
        entry.remove(0, 1);
    }
    return NormalisedHost(entry);
}

}  // namespace

std::optional<ProxySettings> ParseProxyAddress(const QString& address) {
    QString text = address.trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    if (!text.contains(u"://"_s)) {
        text.prepend(u"http://"_s);
    }
    const QUrl url(text);
    if (!url.isValid() || url.scheme() != u"http"_s || url.host().isEmpty()) {
        return std::nullopt;
    }
    const int port = url.port(kDefaultProxyPort);
    if (port <= 0 || port > 65535) {
        return std::nullopt;
    }
    ProxySettings proxy;
    proxy.host = url.host();
    proxy.port = static_cast<quint16>(port);
    proxy.user = url.userName(QUrl::FullyDecoded);
    proxy.password = url.password(QUrl::FullyDecoded);
    return proxy;
}

bool IsExemptFromProxy(const QString& noProxy, const QString& host) {
    const QString name = NormalisedHost(host);
    const QStringList entries = noProxy.split(u',', Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        if (entry.trimmed() == u"*"_s) {
            return true;
        }
        const QString domain = EntryDomain(entry);
        if (domain.isEmpty()) {
            continue;
        }
        if (name == domain ||
            (name.endsWith(domain) && name.at(name.size() - domain.size() - 1) == u'.')) {
            return true;
        }
    }
    return false;
}

std::optional<ProxySettings> SelectProxy(const EnvironmentLookup& environment,
                                         const QString& host) {
    const QString address = FirstSet(environment, u"http_proxy"_s, u"HTTP_PROXY"_s);
    if (address.isEmpty()) {
        return std::nullopt;
    }
    if (IsExemptFromProxy(FirstSet(environment, u"no_proxy"_s, u"NO_PROXY"_s), host)) {
        return std::nullopt;
    }
    std::optional<ProxySettings> proxy = ParseProxyAddress(address);
    if (!proxy) {
        // The address may hold a password: it is not repeated here.
        qCWarning(lcNet) << "http_proxy is not a usable http:// address; connecting directly";
    }
    return proxy;
}

}  // namespace flickshelf
