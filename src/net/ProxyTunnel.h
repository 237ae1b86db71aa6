#pragma once

#include "net/ProxySelection.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace flickshelf {

// The request that asks the proxy for a tunnel to host:port, with Basic credentials when the
// proxy address carried some.
QByteArray BuildConnectRequest(const QString& host, quint16 port, const ProxySettings& proxy);

enum class TunnelReplyState {
    Incomplete,   // the proxy's reply head has not fully arrived
    Established,  // a 2xx status: the bytes after the head belong to the tunnel
    Refused,      // any other status, or a head too long to be a reply
};

struct TunnelReply {
    TunnelReplyState state = TunnelReplyState::Incomplete;
    qsizetype headLength = 0;  // bytes of the reply head, blank line included
};

// Reads the proxy's answer to CONNECT from the bytes received so far.
TunnelReply ReadTunnelReply(QByteArrayView received);

}  // namespace flickshelf
