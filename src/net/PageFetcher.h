#pragma once

#include "net/Environment.h"
#include "net/PageSource.h"
#include "net/ProxySelection.h"
#include "platform/EventPump.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <optional>

class QTcpSocket;

namespace flickshelf {

struct PageFetcherOptions {
    // How long a fetch waits, counted from just after the connection is requested.
    std::chrono::milliseconds timeLimit = std::chrono::seconds(15);
    // Where the proxy variables are read.
    EnvironmentLookup environment = SystemEnvironment();
};

// Fetches pages over one TCP connection, the socket "sckPage". A fetch is one blocking call
// that lets window events run while it waits; the socket's four events (connect, data arrival,
// close, error) move it on. Only one fetch runs at a time: a fetch asked for while another one
// waits gets the empty text at once and leaves the running one alone.
class PageFetcher final : public QObject, public PageSource {
    Q_OBJECT

public:
    explicit PageFetcher(EventPump pump, PageFetcherOptions options = {},
                         QObject* parent = nullptr);

    QString webgetsource(const QString& url) override;
    QString HttpGetRaw(const QString& url) override;

    bool IsFetching() const { return fetching_; }

private:
    void WaitWhileConnectionWanted();

    // The four events of sckPage.
    void OnConnect();
    void OnDataArrival(const QByteArray& data);
    void OnClose();
    void OnError();

    void OnSocketConnected();
    void OnSocketReadyRead();
    void ReadTunnelBytes(const QByteArray& data);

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
};

}  // namespace flickshelf
