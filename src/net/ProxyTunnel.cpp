/*
 * Builds the CONNECT request for an HTTP proxy and judges the proxy's answer. The reader keeps no
 * state: it looks at the bytes received so far from their start, so an incomplete reply is read
 * again once more bytes have been added.
 */
#include "net/ProxyTunnel.h"

#include <algorithm>

namespace flickshelf {
namespace {

constexpr QByteArrayView kHeadEnd = "\r\n\r\n";
constexpr QByteArrayView kLineEnd = "\r\n";
constexpr QByteArrayView kStatusPrefix = "HTTP/";
constexpr qsizetype kLongestReplyHead = qsizetype{16} * 1024;

// Takes "HTTP/1.1 200 OK": the space is at 8, the code is "200" and another space follows at 12.
// "HTTP/1.1 2000" fails, because a fourth digit stands there.
bool IsSuccessStatus(QByteArrayView statusLine) {
    if (!statusLine.startsWith(kStatusPrefix)) {
        return false;
    }
    const qsizetype space = statusLine.indexOf(' ');
    if (space < 0 || statusLine.size() < space + 4) {
        return false;
    }
    const QByteArrayView code = statusLine.sliced(space + 1, 3);
    const bool digits =
        std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
    const bool ends = statusLine.size() == space + 4 || statusLine.at(space + 4) == ' ';
    return digits && ends && code.front() == '2';
}

}  // namespace

QByteArray BuildConnectRequest(const QString& host, quint16 port, const ProxySettings& proxy) {
    const QByteArray authority = host.toLatin1() + ':' + QByteArray::number(port);
    QByteArray request = "CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority + "\r\n";
    if (proxy.HasCredentials()) {
        const QByteArray credentials = (proxy.user + u':' + proxy.password).toUtf8();
        request += "Proxy-Authorization: Basic " + credentials.toBase64() + "\r\n";
    }
    return request + "\r\n";
}

TunnelReply ReadTunnelReply(QByteArrayView received) {
    const qsizetype headEnd = received.indexOf(kHeadEnd);
    if (headEnd < 0) {
        // Without this limit, a proxy that never sends the blank line would leave the reply
        // incomplete forever.
        return {received.size() > kLongestReplyHead ? TunnelReplyState::Refused
                                                    : TunnelReplyState::Incomplete};
    }
    // The head end begins with a line break, so this search cannot fail here.
    const QByteArrayView statusLine = received.first(received.indexOf(kLineEnd));
    const TunnelReplyState state =
        IsSuccessStatus(statusLine) ? TunnelReplyState::Established : TunnelReplyState::Refused;
    return {state, headEnd + kHeadEnd.size()};
}

}  // namespace flickshelf
