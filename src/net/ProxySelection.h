#pragma once

#include "net/Environment.h"

#include <QString>

#include <optional>

namespace flickshelf {

// An HTTP proxy that fetches tunnel through with CONNECT. The credentials come from the proxy
// address and are only ever sent to the proxy itself.
struct ProxySettings {
    QString host;
    quint16 port = 80;
    QString user;
    QString password;

    bool HasCredentials() const { return !user.isEmpty() || !password.isEmpty(); }
    friend bool operator==(const ProxySettings&, const ProxySettings&) = default;
};

// Reads "[http://][user:password@]host[:port][/]"; user and password may be percent-encoded.
// Gives nothing for another scheme, an empty host or a bad port.
std::optional<ProxySettings> ParseProxyAddress(const QString& address);

// Whether a no_proxy list ("*", or names and domains separated by commas, ".example.com" and
// "example.com" both covering the sub-domains too) exempts the host. Letter case does not count.
bool IsExemptFromProxy(const QString& noProxy, const QString& host);

// How a fetch reaches its host.
struct ProxyChoice {
    enum class Kind {
        Direct,    // no proxy set, or the host is exempt
        Tunnel,    // through `proxy`
        Unusable,  // a proxy is set but its address cannot be used: no connection at all
    };
    Kind kind = Kind::Direct;
    ProxySettings proxy;  // for Tunnel
    QString variable;     // for Unusable: the variable that holds the address
    QString host;         // for Unusable: the proxy's host as far as it reads, without credentials
};

// The proxy for a fetch from `host`: http_proxy (or HTTP_PROXY) unless no_proxy (or NO_PROXY)
// exempts the host. An address that cannot be used is never gone around: the fetch is refused.
ProxyChoice SelectProxy(const EnvironmentLookup& environment, const QString& host);

// The same for an HTTPS request, tunnelled through CONNECT as well: https_proxy (or HTTPS_PROXY)
// when set, else http_proxy (or HTTP_PROXY); no_proxy as above.
ProxyChoice SelectHttpsProxy(const EnvironmentLookup& environment, const QString& host);

// The host part of a proxy address that may not parse: no scheme, no credentials, no port.
QString ProxyHostOf(const QString& address);

// The message that tells the user that the proxy variable holds an address that cannot be used.
QString UnusableProxyMessage(const QString& variable, const QString& host);

}  // namespace flickshelf
