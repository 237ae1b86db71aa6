#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <deque>
#include <optional>
#include <utility>

namespace flickshelf {

// TMDB's stated ceiling: no more requests than this in any one second.
inline constexpr int kRequestsPerSecond = 40;
// The longest Retry-After a rate-limited request waits for before it is tried once more.
inline constexpr std::chrono::seconds kLongestRetryWait{10};

// How a key goes with a request: an API key of 32 hexadecimal digits as the "api_key" query
// parameter, anything else (the read access token) as "Authorization: Bearer ...". A key with
// characters no header may carry is unusable and sent nowhere.
enum class ApiKeyForm { None, QueryParameter, BearerToken, Unusable };
ApiKeyForm FormOfApiKey(const QString& key);

using QueryItems = QList<std::pair<QString, QString>>;

// The address of `path` ("/3/movie/603") below `apiBase`, with `items` in order (every value
// percent-encoded, "+" and "&" included) and, for a key of the query form, "api_key" last.
QUrl ApiAddress(const QUrl& apiBase, const QString& path, const QueryItems& items,
                const QString& key);

// An address as it may be logged: scheme, host, port and path, never the query that holds a key.
QString LoggedAddress(const QUrl& address);

// The wait a 429 answer asks for, from its Retry-After value in seconds; nothing for an absent
// value, an HTTP date, anything else, or a wait longer than kLongestRetryWait.
std::optional<std::chrono::seconds> RetryWait(QByteArrayView retryAfter);

// Keeps requests under kRequestsPerSecond: remembers when the latest ones were sent.
class RequestPacing {
public:
    // How long the next request has to wait at `nowMs` (a steady clock in milliseconds).
    std::chrono::milliseconds WaitBefore(qint64 nowMs) const;
    // A request goes out at `nowMs`.
    void Record(qint64 nowMs);

private:
    std::deque<qint64> sent_;  // the latest kRequestsPerSecond sending times, oldest first
};

}  // namespace flickshelf
