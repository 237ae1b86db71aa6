#include "net/PageFetcher.h"

#include "net/HttpRequest.h"
#include "net/NetLog.h"
#include "net/ProxyTunnel.h"
#include "net/ShortLines.h"
#include "net/UrlSplit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QScopeGuard>
#include <QTcpSocket>

#include <algorithm>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// Longest single wait for events: the clock is read at least this often.
constexpr qint64 kLongestTurnMs = 50;
// How much of a proxy's refusal the log shows.
constexpr qsizetype kLoggedReplyLength = 120;

// What the socket holds for one turn at most: a server streaming as fast as it can fills no
// more than this between two reads.
constexpr qint64 kSocketBufferBytes = qint64{1024} * 1024;

}  // namespace

PageFetcher::PageFetcher(EventPump pump, PageFetcherOptions options, QObject* parent)
    : QObject(parent),
      pump_(std::move(pump)),
      options_(std::move(options)),
      sckPage_(new QTcpSocket(this)) {
    sckPage_->setObjectName(u"sckPage"_s);
    // Proxies are chosen here from the environment, never by Qt on its own.
    sckPage_->setProxy(QNetworkProxy::NoProxy);
    sckPage_->setReadBufferSize(kSocketBufferBytes);
    wakeUp_.setSingleShot(true);
    connect(sckPage_, &QTcpSocket::connected, this, &PageFetcher::OnSocketConnected);
    connect(sckPage_, &QTcpSocket::readyRead, this, &PageFetcher::OnSocketReadyRead);
    connect(sckPage_, &QTcpSocket::disconnected, this, &PageFetcher::OnClose);
    connect(sckPage_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (!tag_.isEmpty() && error != QAbstractSocket::RemoteHostClosedError) {
            qCWarning(lcNet) << "connection to" << sckPage_->peerName()
                             << "failed:" << sckPage_->errorString();
        }
    });
    connect(sckPage_, &QTcpSocket::errorOccurred, this, &PageFetcher::OnError);
}

QString PageFetcher::webgetsource(const QString& url) {
    return RemoveShortLines(HttpGetRaw(url), pump_);
}

QString PageFetcher::HttpGetRaw(const QString& url) {
    if (fetching_) {
        qCWarning(lcNet) << "a fetch is running already; not fetched:" << url;
        return {};
    }
    lastResponseCut_ = false;
    const std::optional<UrlParts> parts = SplitUrl(url);
    if (!parts) {
        qCWarning(lcNet) << "not an address the fetch can use:" << url;
        return {};
    }
    const ProxyChoice choice = SelectProxy(options_.environment, parts->host);
    if (choice.kind == ProxyChoice::Kind::Unusable) {
        RefuseForUnusableProxy(choice);
        return {};
    }
    // A fetch runs for the lifetime of this call.
    fetching_ = true;
    const auto fetchEnded = qScopeGuard([this] { fetching_ = false; });

    responseBuffer_.clear();
    sckPage_->abort();
    Pump(pump_);

    tag_ = parts->path;
    remoteHost_ = parts->host;
    remotePort_ = parts->port;
    proxy_.reset();
    if (choice.kind == ProxyChoice::Kind::Tunnel) {
        proxy_ = choice.proxy;
    }
    awaitingTunnel_ = false;
    tunnelReply_.clear();
    if (proxy_) {
        sckPage_->connectToHost(proxy_->host, proxy_->port);
    } else {
        sckPage_->connectToHost(parts->host, parts->port);
    }
    WaitWhileConnectionWanted();
    if (!tag_.isEmpty()) {
        qCWarning(lcNet) << "no end of the answer from" << remoteHost_ << "within"
                         << options_.timeLimit.count() << "ms; kept" << responseBuffer_.size()
                         << "characters";
    }

    tag_.clear();
    sckPage_->abort();
    return responseBuffer_;
}

void PageFetcher::WaitWhileConnectionWanted() {
    QElapsedTimer clock;
    clock.start();
    const qint64 limitMs = options_.timeLimit.count();
    while (!tag_.isEmpty()) {
        const qint64 leftMs = limitMs - clock.elapsed();
        wakeUp_.start(static_cast<int>(std::clamp<qint64>(leftMs + 1, 1, kLongestTurnMs)));
        // Sleeps until an event comes; the wake-up timer is one, so this never blocks long.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (clock.hasExpired(limitMs)) {
            lastResponseCut_ = !tag_.isEmpty();
            break;
        }
    }
    wakeUp_.stop();
}

void PageFetcher::RefuseForUnusableProxy(const ProxyChoice& choice) {
    if (proxyUnusableReported_) {
        return;
    }
    proxyUnusableReported_ = true;
    emit ProxyUnusable(UnusableProxyMessage(choice.variable, choice.host));
}

void PageFetcher::OnSocketConnected() {
    if (!proxy_) {
        OnConnect();
        return;
    }
    awaitingTunnel_ = true;
    sckPage_->write(BuildConnectRequest(remoteHost_, remotePort_, *proxy_));
}

void PageFetcher::OnSocketReadyRead() {
    if (tag_.isEmpty()) {
        return;
    }
    // Asked for no more than has arrived: a read makes a buffer of the size asked for.
    const qint64 wanted =
        awaitingTunnel_ ? kSocketBufferBytes : kResponseSizeLimit - responseBuffer_.size();
    const QByteArray data = sckPage_->read(std::min(wanted, sckPage_->bytesAvailable()));
    if (awaitingTunnel_) {
        ReadTunnelBytes(data);
    } else {
        OnDataArrival(data);
    }
}

// The proxy's answer to CONNECT is not part of the page: once the tunnel stands, the fetch goes
// on as if connected directly.
void PageFetcher::ReadTunnelBytes(const QByteArray& data) {
    tunnelReply_ += data;
    const TunnelReply reply = ReadTunnelReply(tunnelReply_);
    switch (reply.state) {
        case TunnelReplyState::Incomplete:
            return;
        case TunnelReplyState::Refused:
            qCWarning(lcNet)
                << "the proxy refused the tunnel to" << remoteHost_
                << tunnelReply_.left(tunnelReply_.indexOf('\r')).left(kLoggedReplyLength);
            tunnelReply_.clear();
            OnClose();
            return;
        case TunnelReplyState::Established: {
            awaitingTunnel_ = false;
            const QByteArray rest = tunnelReply_.mid(reply.headLength);
            tunnelReply_.clear();
            OnConnect();
            if (!rest.isEmpty()) {
                OnDataArrival(rest);
            }
            return;
        }
    }
}

void PageFetcher::OnConnect() {
    responseBuffer_.clear();
    sckPage_->write(BuildGetRequest(tag_, remoteHost_));
}

void PageFetcher::OnDataArrival(const QByteArray& data) {
    const qsizetype room = kResponseSizeLimit - responseBuffer_.size();
    responseBuffer_.append(QLatin1StringView(data.constData(), std::min(room, data.size())));
    if (responseBuffer_.size() >= kResponseSizeLimit) {
        // Whatever the server sends after this is never read; the waiting fetch closes.
        lastResponseCut_ = true;
        tag_.clear();
    }
}

// The waiting fetch closes the socket right after this turn; closing it from inside one of its
// own signals is avoided.
void PageFetcher::OnClose() {
    if (tag_.isEmpty()) {
        return;
    }
    if (!awaitingTunnel_ && sckPage_->bytesAvailable() > 0) {
        OnDataArrival(sckPage_->read(std::min<qint64>(kResponseSizeLimit - responseBuffer_.size(),
                                                      sckPage_->bytesAvailable())));
    }
    tag_.clear();
}

void PageFetcher::OnError(QAbstractSocket::SocketError error) {
    // The server closing is the usual end of a response; anything else breaks it off.
    if (!tag_.isEmpty() && error != QAbstractSocket::RemoteHostClosedError) {
        lastResponseCut_ = !responseBuffer_.isEmpty();
    }
    OnClose();
}

}  // namespace flickshelf
