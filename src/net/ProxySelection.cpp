/*
 * Decides from environment variables whether a host is reached directly, through a proxy tunnel or
 * not at all. The two Select functions find the address variable and leave the rest to
 * ChooseProxy, which checks for a blank address, then for an exempt host, and only then parses the
 * address. An address that fails to parse yields the variable's name and the bare host, from which
 * UnusableProxyMessage makes the text for the user.
 */
#include "net/ProxySelection.h"

#include "net/NetLog.h"

#include <QStringList>
#include <QUrl>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

constexpr int kDefaultProxyPort = 80;

// The name travels with the value so that a message can point to the variable that was actually
// read.
struct SetVariable {
    QString name;
    QString value;
};

SetVariable FirstSet(const EnvironmentLookup& environment, const QString& name,
                     const QString& otherName) {
    if (!environment) {
        return {};
    }
    // An empty value counts as not set, but one of blanks counts as set and hides `otherName`.
    if (QString value = environment(name); !value.isEmpty()) {
        return {name, std::move(value)};
    }
    return {otherName, environment(otherName)};
}

// Applied to the host and to the no_proxy entries alike, so that "Example.COM." and "example.com"
// compare equal.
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
    // Brackets hold an IPv6 address, whose colons are not a port's: "[::1]:8080" gives "::1".
    // Without a closing bracket the whole rest is taken.
    if (entry.startsWith(u'[')) {
        const qsizetype close = entry.indexOf(u']');
        return NormalisedHost(entry.mid(1, close < 0 ? -1 : close - 1));
    }
    // Just one colon marks a port; a bare IPv6 address has several and stays whole.
    // "*.example.com:8080" becomes "*.example.com" here and "example.com" after the next two
    // steps.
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

// The choice for `host` once the proxy variable is known.
ProxyChoice ChooseProxy(const EnvironmentLookup& environment, const SetVariable& address,
                        const QString& host) {
    if (address.value.trimmed().isEmpty()) {
        return {};
    }
    // Asked before the address is parsed, so an exempt host is reached directly even when the
    // address is unusable.
    if (IsExemptFromProxy(FirstSet(environment, u"no_proxy"_s, u"NO_PROXY"_s).value, host)) {
        return {};
    }
    if (std::optional<ProxySettings> proxy = ParseProxyAddress(address.value)) {
        return {ProxyChoice::Kind::Tunnel, std::move(*proxy), {}, {}};
    }
    // The address may hold a password: it is not repeated here.
    qCWarning(lcNet).noquote() << address.name
                               << "is not a usable http:// proxy address; nothing is fetched";
    return {ProxyChoice::Kind::Unusable, {}, address.name, ProxyHostOf(address.value)};
}

}  // namespace

std::optional<ProxySettings> ParseProxyAddress(const QString& address) {
    QString text = address.trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // Without a scheme, QUrl would read the name in "proxy:3128" as the scheme.
    if (!text.contains(u"://"_s)) {
        text.prepend(u"http://"_s);
    }
    const QUrl url(text);
    if (!url.isValid() || url.scheme() != u"http"_s || url.host().isEmpty()) {
        return std::nullopt;
    }
    // A missing port becomes 80, while a written port 0 is refused. The range is checked before
    // the cast to 16 bits, which would wrap a larger number.
    const int port = url.port(kDefaultProxyPort);
    if (port <= 0 || port > 65535) {
        return std::nullopt;
    }
    ProxySettings proxy;
    proxy.host = url.host();
    proxy.port = static_cast<quint16>(port);
    // Percent escapes are undone, so a password written "p%40ss" becomes "p@ss".
    proxy.user = url.userName(QUrl::FullyDecoded);
    proxy.password = url.password(QUrl::FullyDecoded);
    return proxy;
}

bool IsExemptFromProxy(const QString& noProxy, const QString& host) {
    const QString name = NormalisedHost(host);
    const QStringList entries = noProxy.split(u',', Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        // Has to come before EntryDomain, which would reduce "*" to the empty text that is skipped
        // below.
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

ProxyChoice SelectProxy(const EnvironmentLookup& environment, const QString& host) {
    return ChooseProxy(environment, FirstSet(environment, u"http_proxy"_s, u"HTTP_PROXY"_s), host);
}

ProxyChoice SelectHttpsProxy(const EnvironmentLookup& environment, const QString& host) {
    SetVariable address = FirstSet(environment, u"https_proxy"_s, u"HTTPS_PROXY"_s);
    // A value of blanks also falls back here, and a later message then names the http variable.
    if (address.value.trimmed().isEmpty()) {
        address = FirstSet(environment, u"http_proxy"_s, u"HTTP_PROXY"_s);
    }
    return ChooseProxy(environment, address, host);
}

QString ProxyHostOf(const QString& address) {
    QStringView text = QStringView(address).trimmed();
    if (const qsizetype scheme = text.indexOf(u"://"); scheme >= 0) {
        text = text.sliced(scheme + 3);
    }
    // Everything up to the last "@" goes, so no part of a password (which may hold "@", "/" or
    // ":") can remain; what is left after a path's "@" is no secret.
    if (const qsizetype at = text.lastIndexOf(u'@'); at >= 0) {
        text = text.sliced(at + 1);
    }
    for (const QChar end : {u'/', u'?', u'#'}) {
        if (const qsizetype at = text.indexOf(end); at >= 0) {
            text.truncate(at);
        }
    }
    // Settled before the port is cut, as the first colon would fall inside an IPv6 address. The
    // brackets are kept.
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        return (close < 0 ? text : text.first(close + 1)).toString();
    }
    if (const qsizetype colon = text.indexOf(u':'); colon >= 0) {
        text.truncate(colon);
    }
    return text.toString();
}

QString UnusableProxyMessage(const QString& variable, const QString& host) {
    const QString where = host.isEmpty() ? QString() : u" (host \"%1\")"_s.arg(host);
    // Both places are filled by one call, so a "%1" or "%2" within the host's text is not replaced
    // in turn.
    return u"The proxy address in %1%2 cannot be used: Flickshelf needs an http:// proxy with a "
           u"port from 1 to 65535. No pages are fetched until the address is corrected."_s.arg(
               variable, where);
}

}  // namespace flickshelf
