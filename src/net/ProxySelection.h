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

// The proxy for a fetch from `host`: http_proxy (or HTTP_PROXY) unless no_proxy (or NO_PROXY)
// exempts the host. Nothing, so a direct connection, when unset, exempt or unusable.
std::optional<ProxySettings> SelectProxy(const EnvironmentLookup& environment, const QString& host);

}  // namespace flickshelf
