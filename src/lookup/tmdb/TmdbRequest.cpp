/*
 * Works out how a request is addressed and when it may go, without sending anything. The form of
 * the key decides whether ApiAddress puts it into the query. RequestPacing keeps a sliding window
 * of sending times and reads no clock itself: WaitBefore changes nothing, so the caller has to
 * Record each request for the next wait to be right.
 */
#include "lookup/tmdb/TmdbRequest.h"

#include <QRegularExpression>

#include <algorithm>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

constexpr qsizetype kApiKeyLength = 32;
constexpr qint64 kPacingWindowMs = 1000;

bool IsHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The characters of a bearer token (RFC 6750's b64token).
bool IsTokenCharacter(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
           QStringView(u"-._~+/=").contains(c);
}

}  // namespace

ApiKeyForm FormOfApiKey(const QString& key) {
    if (key.isEmpty()) {
        return ApiKeyForm::None;
    }
    // This test comes before the token test because 32 hexadecimal digits would pass that one as
    // well. With 31 digits the key falls through to BearerToken.
    if (key.size() == kApiKeyLength && std::all_of(key.begin(), key.end(), IsHexDigit)) {
        return ApiKeyForm::QueryParameter;
    }
    if (std::all_of(key.begin(), key.end(), IsTokenCharacter)) {
        return ApiKeyForm::BearerToken;
    }
    return ApiKeyForm::Unusable;
}

QUrl ApiAddress(const QUrl& apiBase, const QString& path, const QueryItems& items,
                const QString& key) {
    QUrl address = apiBase;
    address.setPath(path);
    QByteArray query;
    const auto add = [&query](const QString& name, const QString& value) {
        if (!query.isEmpty()) {
            query += '&';
        }
        // Encoding both sides keeps a value from splitting the query: "Tom & Jerry" becomes
        // "Tom%20%26%20Jerry".
        query += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    };
    for (const auto& [name, value] : items) {
        add(name, value);
    }
    if (FormOfApiKey(key) == ApiKeyForm::QueryParameter) {
        add(u"api_key"_s, key);
    }
    address.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return address;
}

QString LoggedAddress(const QUrl& address) {
    return address.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment);
}

std::optional<std::chrono::seconds> RetryWait(QByteArrayView retryAfter) {
    // At most nine digits, so the conversion below cannot overflow. "10" gives ten seconds, while
    // "11" passes here and is dropped as too long.
    static const QRegularExpression kSeconds(u"^[0-9]{1,9}$"_s);
    const QString value = QString::fromLatin1(retryAfter).trimmed();
    if (!kSeconds.match(value).hasMatch()) {
        return std::nullopt;
    }
    const std::chrono::seconds wait{value.toLongLong()};
    if (wait > kLongestRetryWait) {
        return std::nullopt;
    }
    return wait;
}

std::chrono::milliseconds RequestPacing::WaitBefore(qint64 nowMs) const {
    if (sent_.size() < static_cast<std::size_t>(kRequestsPerSecond)) {
        return std::chrono::milliseconds{0};
    }
    // The front is the 40th latest sending. With it at 5000 and now at 5400 the wait is 600 ms; at
    // 6200 the sum is -200, which becomes 0.
    return std::chrono::milliseconds{std::max<qint64>(0, sent_.front() + kPacingWindowMs - nowMs)};
}

void RequestPacing::Record(qint64 nowMs) {
    sent_.push_back(nowMs);
    while (sent_.size() > static_cast<std::size_t>(kRequestsPerSecond)) {
        sent_.pop_front();
    }
}

}  // namespace flickshelf
