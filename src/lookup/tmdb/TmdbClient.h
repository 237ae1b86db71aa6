#pragma once

#include "lookup/tmdb/TmdbRequest.h"
#include "net/Environment.h"
#include "platform/EventPump.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkReply;

namespace flickshelf {

struct TmdbClientOptions {
    // Where the API answers; tests point it at their own server.
    QUrl apiBase = QUrl(QStringLiteral("https://api.themoviedb.org"));
    // How long one request may take, from just before it is sent to its last byte.
    std::chrono::milliseconds timeLimit = std::chrono::seconds(15);
    // Where the proxy variables are read.
    EnvironmentLookup environment = SystemEnvironment();
    // The certificates trusted: the system's store when none, read at the first request (reading
    // it loads the TLS library, which start-up does not wait for). Tests trust their own
    // authority here; the peer is always verified.
    std::optional<QSslConfiguration> tls;
    // Run on every turn of a wait, beside the network's own events.
    EventPump pump;
};

// How a request ended.
enum class TmdbOutcome {
    Answered,     // a 200 with a JSON document (or, for an image, its bytes)
    KeyRejected,  // a 401: TMDB does not take the key (or the key cannot be sent)
    Failed,       // anything else: no connection, a time-out, another status, no JSON, too large
};

struct TmdbAnswer {
    TmdbOutcome outcome = TmdbOutcome::Failed;
    QJsonDocument json;  // for Answered
};

struct TmdbImage {
    TmdbOutcome outcome = TmdbOutcome::Failed;
    QByteArray bytes;  // for Answered: the whole body, at most kPosterSizeLimit
};

// Asks TMDB's API over HTTPS, one request at a time. Each request is one blocking call that lets
// window events run while it waits, never for longer than the time limit; a request asked for
// while another one waits fails at once and leaves the running one alone. The proxy is chosen as
// for pages (https_proxy, else http_proxy, and no_proxy) and reached through a CONNECT tunnel; one
// that cannot be used is never gone around. At most kRequestsPerSecond requests go out in any
// second; a 429 is waited out once when it asks for no more than kLongestRetryWait. The key goes
// only to the API's host and never into a log line.
class TmdbClient final : public QObject {
    Q_OBJECT

public:
    explicit TmdbClient(TmdbClientOptions options = {}, QObject* parent = nullptr);
    ~TmdbClient() override;

    void SetApiKey(const QString& key) { key_ = key; }
    bool HasApiKey() const { return !key_.isEmpty(); }

    // GET `path` ("/3/movie/603") below the API's base with `query`, as JSON. An answer that is
    // larger than kResponseSizeLimit, or that is no JSON object, fails.
    TmdbAnswer GetJson(const QString& path, const QueryItems& query = {});

    // GET an image from its https address, without the key; larger than kPosterSizeLimit fails.
    TmdbImage GetImage(const QUrl& address);

    bool IsRequesting() const { return requesting_; }

signals:
    // The first request of this client's life that the proxy variable refused; `message` names
    // the variable and the proxy's host, never its credentials.
    void ProxyUnusable(const QString& message);

private:
    struct Exchange {
        TmdbOutcome outcome = TmdbOutcome::Failed;
        int status = 0;
        QByteArray retryAfter;
        QByteArray body;
    };

    Exchange SendWithRetry(const QUrl& address, bool withKey, qsizetype sizeLimit);
    Exchange Send(const QUrl& address, bool withKey, qsizetype sizeLimit);
    bool UseProxyFor(const QUrl& address);
    void WaitForPacing();
    // Lets events run until `done` holds or `deadline` passes; false when it passed first.
    bool WaitUntil(const std::function<bool()>& done, qint64 deadlineMs);

    TmdbClientOptions options_;
    QNetworkAccessManager manager_;
    QTimer wakeUp_;  // bounds each wait for events, so the clock is read often enough
    QElapsedTimer clock_;
    RequestPacing pacing_;
    QString key_;
    bool requesting_ = false;
    bool proxyUnusableReported_ = false;
};

}  // namespace flickshelf
