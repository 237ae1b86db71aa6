/*
 * Checks the parts of a TMDb request that need no server: the form a key is sent in, the address
 * with its encoded query, the wait a server asks for, and the pacing of requests. The form of the
 * key decides whether the address carries it. Times are passed to the pacing as plain
 * milliseconds, so nothing here sleeps or reads a clock.
 */
#include "lookup/tmdb/TmdbRequest.h"

#include "TmdbFixtures.h"

#include <gtest/gtest.h>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

const QString kHexKey = u"0123456789abcdefABCDEF0123456789"_s;

TEST(FormOfApiKeyTest, SendsHexKeysAsParameterAndTokensAsBearer) {
    EXPECT_EQ(FormOfApiKey(kHexKey), ApiKeyForm::QueryParameter);
    EXPECT_EQ(FormOfApiKey(u"eyJhbGciOiJIUzI1NiJ9.eyJhdWQiOiIxIn0.sig-_~+/="_s),
              ApiKeyForm::BearerToken);
    // One digit short or one too many is no API key.
    EXPECT_EQ(FormOfApiKey(kHexKey.left(31)), ApiKeyForm::BearerToken);
    EXPECT_EQ(FormOfApiKey(kHexKey + u'0'), ApiKeyForm::BearerToken);
    EXPECT_EQ(FormOfApiKey(u""_s), ApiKeyForm::None);
    // A line break in a header value would begin another header, so such a key is not sent in any
    // form.
    for (const QString& key : {u"abc\r\nX-Injected: 1"_s, u"with blank"_s, u"ключ"_s}) {
        EXPECT_EQ(FormOfApiKey(key), ApiKeyForm::Unusable) << key.toStdString();
    }
}

TEST(ApiAddressTest, EncodesEveryValueAndAddsTheKeyOfTheQueryForm) {
    const QUrl base(u"https://api.example:8443"_s);
    const QueryItems query{{u"query"_s, u"Fast & Furious + 1 = ?"_s}, {u"year"_s, u"2009"_s}};
    // An "&" left as it is would split the value, and a "+" is commonly read as a blank, so both
    // are encoded.
    EXPECT_EQ(ApiAddress(base, u"/3/search/movie"_s, query, kHexKey).toString(QUrl::FullyEncoded),
              u"https://api.example:8443/3/search/movie?query=Fast%20%26%20Furious%20%2B%201%20%3D"
              u"%20%3F&year=2009&api_key="_s +
                  kHexKey);
    // A token belongs in a header, so the address shows no trace of it.
    EXPECT_EQ(ApiAddress(base, u"/3/configuration"_s, {}, u"token"_s).toString(QUrl::FullyEncoded),
              u"https://api.example:8443/3/configuration"_s);
    EXPECT_EQ(ApiAddress(base, u"/3/search/movie"_s, {{u"query"_s, u"Amélie"_s}}, {})
                  .toString(QUrl::FullyEncoded),
              u"https://api.example:8443/3/search/movie?query=Am%C3%A9lie"_s);
    // The whole query is dropped, which keeps the key out of the log.
    EXPECT_EQ(LoggedAddress(ApiAddress(base, u"/3/movie/1"_s, {}, kHexKey)),
              u"https://api.example:8443/3/movie/1"_s);
}

TEST(RetryWaitTest, WaitsForSecondsUpToTheLongestWait) {
    EXPECT_EQ(RetryWait("0"), 0s);
    EXPECT_EQ(RetryWait(" 3 "), 3s);
    EXPECT_EQ(RetryWait("10"), 10s);
    // Anything but whole seconds from 0 to 10 gives no wait at all; 11 is not shortened to 10.
    for (const char* value :
         {"11", "999999999", "", "-1", "1.5", "Wed, 21 Oct 2015 07:28:00 GMT"}) {
        EXPECT_EQ(RetryWait(value), std::nullopt) << value;
    }
}

TEST(RequestPacingTest, LetsFortyRequestsGoInAnyOneSecond) {
    RequestPacing pacing;
    for (int k = 0; k < kRequestsPerSecond; ++k) {
        EXPECT_EQ(pacing.WaitBefore(1000 + k), 0ms);
        pacing.Record(1000 + k);
    }
    // The 41st waits until the first is a second old.
    EXPECT_EQ(pacing.WaitBefore(1100), 900ms);
    EXPECT_EQ(pacing.WaitBefore(2000), 0ms);
    pacing.Record(2000);
    // At 2000 the request of 1000 no longer counts, but those of 1001 to 1039 and the new one make
    // forty again, so the next waits 1 ms for the one of 1001.
    EXPECT_EQ(pacing.WaitBefore(2000), 1ms);
    EXPECT_EQ(pacing.WaitBefore(5000), 0ms);
}

}  // namespace
}  // namespace flickshelf
