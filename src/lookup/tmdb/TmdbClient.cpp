/*
 * Sends GET requests for JSON and images and blocks until each ends, handling events meanwhile.
 * GetJson and GetImage check their input, set the flag that keeps a second request out, and go
 * through SendWithRetry to Send, which picks the proxy, waits for its turn under the rate limit
 * and collects the body. What went wrong is logged on the way, and the caller gets just an
 * outcome. The waits all go through WaitUntil, and their deadlines are readings of the one clock
 * started in the constructor.
 */
#include "lookup/tmdb/TmdbClient.h"

#include "lookup/PosterStore.h"
#include "lookup/tmdb/TmdbLog.h"
#include "net/PageFetcher.h"
#include "net/ProxySelection.h"

#include <QCoreApplication>
#include <QJsonParseError>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QSslError>

#include <algorithm>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// Longest single wait for events: the clock is read at least this often.
constexpr qint64 kLongestTurnMs = 50;
constexpr int kStatusOk = 200;
constexpr int kStatusUnauthorized = 401;
constexpr int kStatusTooManyRequests = 429;

}  // namespace

TmdbClient::TmdbClient(TmdbClientOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {
    wakeUp_.setSingleShot(true);
    clock_.start();
    // Proxies are chosen here from the environment, never by Qt on its own.
    manager_.setProxy(QNetworkProxy::NoProxy);
    // Redirects are not followed: the API does not send them, and the key stays on its host.
    manager_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

TmdbClient::~TmdbClient() = default;

TmdbAnswer TmdbClient::GetJson(const QString& path, const QueryItems& query) {
    // A handler run by the wait of a running request can call back in here. This return comes
    // before the scope guard exists, so the running request keeps its flag.
    if (requesting_) {
        qCWarning(lcTmdb) << "a request is running already; not asked:" << path;
        return {};
    }
    switch (FormOfApiKey(key_)) {
        case ApiKeyForm::None:
            qCWarning(lcTmdb) << "no key; not asked:" << path;
            return {};
        case ApiKeyForm::Unusable:
            qCWarning(lcTmdb) << "the key holds characters a request cannot carry; not asked:"
                              << path;
            // Reported like a 401 though nothing was sent, so a caller handles both kinds of bad
            // key in one way.
            return {TmdbOutcome::KeyRejected, {}};
        case ApiKeyForm::QueryParameter:
        case ApiKeyForm::BearerToken:
            break;
    }
    requesting_ = true;
    const auto requestEnded = qScopeGuard([this] { requesting_ = false; });

    const Exchange exchange = SendWithRetry(ApiAddress(options_.apiBase, path, query, key_),
                                            /*withKey=*/true, kResponseSizeLimit);
    if (exchange.outcome != TmdbOutcome::Answered) {
        return {exchange.outcome, {}};
    }
    QJsonParseError error;
    QJsonDocument json = QJsonDocument::fromJson(exchange.body, &error);
    if (error.error != QJsonParseError::NoError) {
        qCWarning(lcTmdb).nospace() << "the answer to " << path << " is no JSON ("
                                    << error.errorString() << " at byte " << error.offset << ")";
        return {};
    }
    // A JSON array parses without an error too, so the top level is checked apart.
    if (!json.isObject()) {
        qCWarning(lcTmdb) << "the answer to" << path << "is no JSON object";
        return {};
    }
    return {TmdbOutcome::Answered, std::move(json)};
}

TmdbImage TmdbClient::GetImage(const QUrl& address) {
    if (requesting_) {
        qCWarning(lcTmdb) << "a request is running already; not fetched:" << LoggedAddress(address);
        return {};
    }
    if (address.scheme() != u"https"_s || address.host().isEmpty()) {
        qCWarning(lcTmdb) << "not an https address; not fetched:" << LoggedAddress(address);
        return {};
    }
    requesting_ = true;
    const auto requestEnded = qScopeGuard([this] { requesting_ = false; });

    Exchange exchange = SendWithRetry(address, /*withKey=*/false, kPosterSizeLimit);
    if (exchange.outcome != TmdbOutcome::Answered) {
        return {exchange.outcome, {}};
    }
    return {TmdbOutcome::Answered, std::move(exchange.body)};
}

// Sends once, and a second time only after a 429 whose Retry-After gives a wait that RetryWait
// accepts. Any other first result goes back as it is, and so does the second one, even if it is
// another 429.
TmdbClient::Exchange TmdbClient::SendWithRetry(const QUrl& address, bool withKey,
                                               qsizetype sizeLimit) {
    Exchange first = Send(address, withKey, sizeLimit);
    if (first.status != kStatusTooManyRequests) {
        return first;
    }
    const std::optional<std::chrono::seconds> wait = RetryWait(first.retryAfter);
    if (!wait) {
        qCWarning(lcTmdb) << "rate-limited by" << LoggedAddress(address)
                          << "with a Retry-After not waited for:" << first.retryAfter.left(40);
        return first;
    }
    qCInfo(lcTmdb) << "rate-limited by" << LoggedAddress(address) << "- trying again in"
                   << wait->count() << "s";
    // The condition never holds, so this sleeps the whole time: at clock 10000 a wait of 2 s ends
    // at 12000. The requesting flag stays set meanwhile, so no other request slips in between the
    // two tries.
    WaitUntil(
        [] { return false; },
        clock_.elapsed() + std::chrono::duration_cast<std::chrono::milliseconds>(*wait).count());
    Exchange second = Send(address, withKey, sizeLimit);
    if (second.status == kStatusTooManyRequests) {
        qCWarning(lcTmdb) << "rate-limited again by" << LoggedAddress(address);
    }
    return second;
}

// Makes one try. The exchange starts as Failed with status 0, which is also what a refused proxy,
// a time-out or an oversized answer gives back; only a status that was really received can lead to
// a retry.
TmdbClient::Exchange TmdbClient::Send(const QUrl& address, bool withKey, qsizetype sizeLimit) {
    Exchange exchange;
    if (!UseProxyFor(address)) {
        return exchange;
    }
    // Comes before the deadline is set, so time spent waiting for a free slot does not shorten the
    // time the request itself may take.
    WaitForPacing();

    QNetworkRequest request(address);
    request.setSslConfiguration(options_.tls ? *options_.tls
                                             : QSslConfiguration::defaultConfiguration());
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, true);
    request.setRawHeader("Accept", withKey ? "application/json" : "image/*");
    // A key of the other usable form needs no header here, as GetJson passed the key to ApiAddress
    // when it built the address.
    if (withKey && FormOfApiKey(key_) == ApiKeyForm::BearerToken) {
        request.setRawHeader("Authorization", "Bearer " + key_.toLatin1());
    }
    pacing_.Record(clock_.elapsed());
    const qint64 deadline = clock_.elapsed() + options_.timeLimit.count();
    QNetworkReply* reply = manager_.get(request);
    // Deleted here, not later: never from inside one of its own signals, and so no event still
    // queued for it reaches it after the abort.
    const auto cleanUp = qScopeGuard([reply, this] {
        // This guard is declared before the flag and the body reader below, so they are already
        // gone when it runs. The slots that refer to them must be cut off before abort can emit a
        // signal.
        reply->disconnect(this);
        if (!reply->isFinished()) {
            reply->abort();
        }
        delete reply;
    });

    bool tooLarge = false;
    const auto readBody = [&] {
        // Asks for one byte more than the limit, which is enough to prove an excess without
        // holding more. With a limit of 10 and 8 bytes held, it reads at most 3; an eleventh byte
        // marks the answer as too large.
        exchange.body += reply->read(sizeLimit + 1 - exchange.body.size());
        tooLarge = tooLarge || exchange.body.size() > sizeLimit;
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, [&] {
        bool known = false;
        const qlonglong length =
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        // A declared length over the limit ends the wait before the body is taken. Without a
        // usable Content-Length, the count in readBody decides.
        tooLarge = tooLarge || (known && length > sizeLimit);
    });
    connect(reply, &QNetworkReply::readyRead, this, readBody);
    connect(reply, &QNetworkReply::sslErrors, this, [](const QList<QSslError>& errors) {
        for (const QSslError& error : errors) {
            qCWarning(lcTmdb) << "certificate not accepted:" << error.errorString();
        }
    });

    const bool finished = WaitUntil([&] { return reply->isFinished() || tooLarge; }, deadline);
    // Takes what is still buffered when the reply finishes, so the end of the body is not lost.
    if (finished && !tooLarge) {
        readBody();
    }
    if (tooLarge) {
        qCWarning(lcTmdb) << "the answer of" << LoggedAddress(address) << "is larger than"
                          << sizeLimit << "bytes; not taken";
        return {};
    }
    if (!finished) {
        qCWarning(lcTmdb) << "no answer from" << LoggedAddress(address) << "within"
                          << options_.timeLimit.count() << "ms";
        return {};
    }
    // Gives 0 when no HTTP response came, which leads to the last branch below.
    exchange.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    exchange.retryAfter = reply->rawHeader("Retry-After");
    // A 200 alone is not enough: the connection can break after the headers, and the body held is
    // then only a part.
    if (exchange.status == kStatusOk && reply->error() == QNetworkReply::NoError) {
        exchange.outcome = TmdbOutcome::Answered;
    } else if (exchange.status == kStatusUnauthorized) {
        qCWarning(lcTmdb) << LoggedAddress(address) << "did not accept the key (401)";
        exchange.outcome = TmdbOutcome::KeyRejected;
    } else if (exchange.status == kStatusOk) {
        qCWarning(lcTmdb) << "the answer of" << LoggedAddress(address)
                          << "broke off:" << reply->error();
    } else if (exchange.status != 0) {
        // SendWithRetry logs a 429 itself, with what it does about it.
        if (exchange.status != kStatusTooManyRequests) {
            qCWarning(lcTmdb) << LoggedAddress(address) << "answered with status"
                              << exchange.status;
        }
    } else {
        // The error string would repeat the whole address, the key with it; the code says enough.
        qCWarning(lcTmdb) << "request to" << LoggedAddress(address) << "failed:" << reply->error();
    }
    return exchange;
}

// Sets the manager's proxy for the request that follows, so it has to run before each get. False
// means that the request must not be sent at all, not that it may go direct.
bool TmdbClient::UseProxyFor(const QUrl& address) {
    const ProxyChoice choice = SelectHttpsProxy(options_.environment, address.host());
    switch (choice.kind) {
        case ProxyChoice::Kind::Direct:
            manager_.setProxy(QNetworkProxy::NoProxy);
            return true;
        case ProxyChoice::Kind::Tunnel:
            manager_.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, choice.proxy.host,
                                            choice.proxy.port, choice.proxy.user,
                                            choice.proxy.password));
            return true;
        case ProxyChoice::Kind::Unusable:
            if (!proxyUnusableReported_) {
                // Set before the signal, so a slot that leads back here causes no second one. The
                // request still counts as running at this point, so a directly connected slot that
                // asks for another gets a failure.
                proxyUnusableReported_ = true;
                emit ProxyUnusable(UnusableProxyMessage(choice.variable, choice.host));
            }
            return false;
    }
    return false;
}

void TmdbClient::WaitForPacing() {
    const std::chrono::milliseconds wait = pacing_.WaitBefore(clock_.elapsed());
    if (wait.count() > 0) {
        qCInfo(lcTmdb) << "waiting" << wait.count() << "ms to stay under" << kRequestsPerSecond
                       << "requests a second";
        WaitUntil([] { return false; }, clock_.elapsed() + wait.count());
    }
}

// Checks the condition before the clock, both at the start and after each turn, so a condition
// that already holds gives true even past the deadline. With 120 ms left and no other events, the
// turns last about 50, 50 and 20 ms.
bool TmdbClient::WaitUntil(const std::function<bool()>& done, qint64 deadlineMs) {
    bool reached = done();
    while (!reached) {
        const qint64 leftMs = deadlineMs - clock_.elapsed();
        if (leftMs <= 0) {
            break;
        }
        wakeUp_.start(static_cast<int>(std::clamp<qint64>(leftMs, 1, kLongestTurnMs)));
        // Sleeps until an event comes; the wake-up timer is one, so this never blocks long.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        Pump(options_.pump);
        reached = done();
    }
    // A condition met early leaves the timer armed, and it would otherwise wake the event loop for
    // nothing.
    wakeUp_.stop();
    return reached;
}

}  // namespace flickshelf
