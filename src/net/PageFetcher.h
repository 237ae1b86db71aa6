#pragma once

#include "net/Environment.h"
#include "net/PageSource.h"
#include "net/ProxySelection.h"
#include "platform/EventPump.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <optional>

class QTcpSocket;

namespace flickshelf {

// The most a fetch reads of one response, in bytes (one character each). Far above any real page,
// so a 20 MiB page still arrives whole; what streams on past it is never read. The whole lookup
// of a page of this size (fetch, short lines, decoding, extraction) stays far below 400 MB.
inline constexpr qsizetype kResponseSizeLimit = 32 * 1024 * 1024;

struct PageFetcherOptions {
    // How long a fetch waits, counted from just after the connection is requested.
    std::chrono::milliseconds timeLimit = std::chrono::seconds(15);
    // Where the proxy variables are read.
    EnvironmentLookup environment = SystemEnvironment();
};

// Fetches pages over one TCP connection, the socket "sckPage". A fetch is one blocking call
// that lets window events run while it waits; the socket's four events (connect, data arrival,
// close, error) move it on. Only one fetch runs at a time: a fetch asked for while another one
// waits gets the empty text at once and leaves the running one alone. A response ends at
// kResponseSizeLimit as it ends at the time limit: the fetch closes and returns what it has.
// While http_proxy holds an address that cannot be used, no fetch connects anywhere.
class PageFetcher final : public QObject, public PageSource {
    Q_OBJECT

public:
    explicit PageFetcher(EventPump pump, PageFetcherOptions options = {},
                         QObject* parent = nullptr);

    QString webgetsource(const QString& url) override;
    QString HttpGetRaw(const QString& url) override;

    bool LastResponseWasCut() const override { return lastResponseCut_; }

    bool IsFetching() const { return fetching_; }

signals:
    // The first fetch of this fetcher's life that the proxy variable refused; `message` names the
    // variable and the proxy's host, never its credentials.
    void ProxyUnusable(const QString& message);

private:
    void WaitWhileConnectionWanted();

    // The four events of sckPage.
    void OnConnect();
    void OnDataArrival(const QByteArray& data);
    void OnClose();
    void OnError(QAbstractSocket::SocketError error);

    void OnSocketConnected();
    void OnSocketReadyRead();
    void ReadTunnelBytes(const QByteArray& data);
    void RefuseForUnusableProxy(const ProxyChoice& choice);

    EventPump pump_;
    PageFetcherOptions options_;
    QTcpSocket* sckPage_;
    QTimer wakeUp_;  // bounds each wait for events, so the clock is read often enough

    QString tag_;             // path of the request in progress; empty once the connection ended
    QString responseBuffer_;  // everything received on the current connection
    QString remoteHost_;      // the host as given in the URL, for "Host" and CONNECT
    quint16 remotePort_ = 80;
    std::optional<ProxySettings> proxy_;
    bool awaitingTunnel_ = false;
    QByteArray tunnelReply_;
    bool fetching_ = false;
    bool lastResponseCut_ = false;
    bool proxyUnusableReported_ = false;
};

}  // namespace flickshelf
