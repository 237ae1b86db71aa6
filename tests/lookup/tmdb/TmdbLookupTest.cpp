/*
 * Runs whole lookups against a local HTTPS server that answers with fixtures. An IMDb id goes
 * through the find request and a name through the search; both then lead to the details of one
 * movie and to the image base for its poster address. Each test registers its answers with Respond
 * before the lookup that needs them, then checks the outcome and often the requests the server
 * recorded. The order of those requests matters, since some checks pick them by index.
 */
#include "lookup/tmdb/TmdbLookup.h"

#include "FixtureHttpsServer.h"
#include "TmdbFixtures.h"

#include <gtest/gtest.h>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test::FixtureHttpsServer;
using test::TmdbFixture;

const QString kPosterPath = u"/umSVjVdbVwtx5ryCA2QXL44Durm.jpg"_s;

// The order of the members counts: they are destroyed from the last to the first, so the lookup
// goes before the client it was built on, and the server goes last.
class TmdbLookupTest : public ::testing::Test {
protected:
    TmdbLookupTest() {
        TmdbClientOptions options;
        options.apiBase = server.BaseUrl();
        options.timeLimit = 10s;
        // An empty environment keeps variables set on the machine from changing what the client
        // does.
        options.environment = test::VariablesOnly();
        options.tls = test::TrustingTestAuthorityOnly();
        client = std::make_unique<TmdbClient>(options);
        // With 32 hex digits the key has the form that is sent as a query parameter, not as a
        // bearer token.
        client->SetApiKey(u"0123456789abcdef0123456789abcdef"_s);
        lookup = std::make_unique<TmdbLookup>(*client);
    }

    // Posters have to come from the test server too, so the configuration answer names this base
    // instead of the public image host.
    QString ImageBase() const { return server.BaseUrl().toString() + u"/t/p/"_s; }

    // Registers the whole chain for movie 949: find and search both lead to its id, the details
    // give the poster's path, and the configuration gives the base that path is joined to.
    void ServeTheMovie() {
        server.Respond(u"/3/find/tt0113277"_s,
                       FixtureHttpsServer::Json(TmdbFixture(u"find.json"_s)));
        server.Respond(u"/3/search/movie"_s,
                       FixtureHttpsServer::Json(TmdbFixture(u"search.json"_s)));
        server.Respond(u"/3/movie/949"_s, FixtureHttpsServer::Json(TmdbFixture(u"details.json"_s)));
        server.Respond(u"/3/configuration"_s,
                       FixtureHttpsServer::Json(R"({"images":{"secure_base_url":")" +
                                                ImageBase().toUtf8() + R"("}})"));
        server.Respond(u"/t/p/w500"_s + kPosterPath,
                       FixtureHttpsServer::Body("poster bytes", "image/jpeg"));
    }

    FixtureHttpsServer server;
    std::unique_ptr<TmdbClient> client;
    std::unique_ptr<TmdbLookup> lookup;
};

TEST_F(TmdbLookupTest, FindsByImdbIdThenSearchesByNameAskingTheConfigurationOnce) {
    ServeTheMovie();
    const TmdbLookupResult found = lookup->LookUpByImdbId(u"tt0113277"_s);
    ASSERT_EQ(found.outcome, TmdbLookupOutcome::Found);
    EXPECT_EQ(found.movie->title, u"Heat (1995)"_s);
    EXPECT_EQ(found.movie->posterAddress, ImageBase() + u"w500"_s + kPosterPath);
    EXPECT_EQ(lookup->FetchPoster(*found.movie), QByteArray("poster bytes"));

    const TmdbLookupResult searched = lookup->LookUpByName({u"Heat"_s, 1995});
    ASSERT_EQ(searched.outcome, TmdbLookupOutcome::Found);
    EXPECT_EQ(searched.movie, found.movie);

    // The second lookup asks for the details again but not for the configuration, whose answer was
    // kept from the first. The indexes below follow this list: 0 is the find, 1 the details, 4 the
    // search.
    EXPECT_EQ(server.RequestedPaths(),
              (QStringList{u"/3/find/tt0113277"_s, u"/3/movie/949"_s, u"/3/configuration"_s,
                           u"/t/p/w500"_s + kPosterPath, u"/3/search/movie"_s, u"/3/movie/949"_s}));
    const QList<test::HttpsRequest>& requests = server.Requests();
    EXPECT_EQ(requests[0].QueryValue(u"external_source"_s), u"imdb_id"_s);
    // Cast and reviews come along with the details, which saves two more requests per movie.
    EXPECT_EQ(requests[1].QueryValue(u"append_to_response"_s), u"credits,reviews"_s);
    EXPECT_EQ(requests[1].QueryValue(u"language"_s), u"en-US"_s);
    EXPECT_EQ(requests[4].QueryValue(u"query"_s), u"Heat"_s);
    EXPECT_EQ(requests[4].QueryValue(u"year"_s), u"1995"_s);
    EXPECT_EQ(requests[4].QueryValue(u"include_adult"_s), u"false"_s);
}

TEST_F(TmdbLookupTest, SearchesWithoutAYearWhenTheNameHasNone) {
    ServeTheMovie();
    EXPECT_EQ(lookup->LookUpByName({u"Heat"_s, std::nullopt}).outcome, TmdbLookupOutcome::Found);
    ASSERT_FALSE(server.Requests().isEmpty());
    // The parameter must be absent altogether; an empty "year=" would fail here as well.
    EXPECT_FALSE(server.Requests()[0].target.contains(u"year="_s));
}

TEST_F(TmdbLookupTest, TellsNoMatchFromARejectedKeyAndAFailure) {
    server.Respond(u"/3/find/tt0000001"_s, FixtureHttpsServer::Json(R"({"movie_results":[]})"));
    server.Respond(u"/3/search/movie"_s, FixtureHttpsServer::Json(TmdbFixture(u"search.json"_s)));
    EXPECT_EQ(lookup->LookUpByImdbId(u"tt0000001"_s).outcome, TmdbLookupOutcome::NoMatch);
    // The search does answer with results, but none is of 2020, and a result of another year is
    // not taken instead.
    EXPECT_EQ(lookup->LookUpByName({u"Heat"_s, 2020}).outcome, TmdbLookupOutcome::NoMatch);
    // Nothing that is no IMDb id or title is sent.
    const int asked = server.RequestCount();
    // It begins like an id, but its slashes and dots would turn the request to another path.
    EXPECT_EQ(lookup->LookUpByImdbId(u"tt12/../../3/account"_s).outcome,
              TmdbLookupOutcome::NoMatch);
    EXPECT_EQ(lookup->LookUpByName({u"  "_s, 1995}).outcome, TmdbLookupOutcome::NoMatch);
    // The outcome alone could also come from an empty answer; the unchanged count shows that
    // nothing was asked.
    EXPECT_EQ(server.RequestCount(), asked);

    server.Respond(u"/3/find/tt0000002"_s, FixtureHttpsServer::Json("{}", 401));
    EXPECT_EQ(lookup->LookUpByImdbId(u"tt0000002"_s).outcome, TmdbLookupOutcome::KeyRejected);
    server.Respond(u"/3/find/tt0000003"_s,
                   FixtureHttpsServer::Json(R"({"movie_results":[{"id":5}]})"));
    // The find succeeds with id 5 and only the details fail, so the lookup must report Failed and
    // not NoMatch.
    server.Respond(u"/3/movie/5"_s, FixtureHttpsServer::Json("{}", 500));
    EXPECT_EQ(lookup->LookUpByImdbId(u"tt0000003"_s).outcome, TmdbLookupOutcome::Failed);
}

TEST_F(TmdbLookupTest, TakesTheDefaultImageBaseWhenTheConfigurationFails) {
    server.Respond(u"/3/movie/949"_s, FixtureHttpsServer::Json(TmdbFixture(u"details.json"_s)));
    server.Respond(u"/3/find/tt0113277"_s, FixtureHttpsServer::Json(TmdbFixture(u"find.json"_s)));
    // The status is 200 but the body is no complete JSON, so the failure shows only when the
    // answer is parsed.
    server.Respond(u"/3/configuration"_s, FixtureHttpsServer::Json("{", 200));
    for (int k = 0; k < 2; ++k) {
        const TmdbLookupResult found = lookup->LookUpByImdbId(u"tt0113277"_s);
        ASSERT_EQ(found.outcome, TmdbLookupOutcome::Found);
        EXPECT_EQ(found.movie->posterAddress, u"https://image.tmdb.org/t/p/w500"_s + kPosterPath);
    }
    // The failed configuration is remembered as well: two lookups, one request for it.
    EXPECT_EQ(server.RequestedPaths().count(u"/3/configuration"_s), 1);
}

TEST(ImdbIdOfTitlePageTest, TakesTheIdOfATitlePageAddress) {
    EXPECT_EQ(ImdbIdOfTitlePage(u"http://www.imdb.com/title/tt0113277/"_s), u"tt0113277"_s);
    // Host and id are matched in any case, and the id comes back in lower case; a subdomain and a
    // path after the id do no harm.
    EXPECT_EQ(ImdbIdOfTitlePage(u"https://m.IMDB.com/title/TT0113277/reviews"_s), u"tt0113277"_s);
    EXPECT_EQ(ImdbIdOfTitlePage(u"http://www.imdb.com/name/nm0000199/"_s), std::nullopt);
    // The host merely ends in the same letters, so comparing the end of its name without the dot
    // before it would wrongly accept it.
    EXPECT_EQ(ImdbIdOfTitlePage(u"http://notimdb.com/title/tt1/"_s), std::nullopt);
    // Thirteen digits are too many for an id; it is refused whole, not cut to a shorter one that
    // could name another movie.
    EXPECT_EQ(ImdbIdOfTitlePage(u"http://www.imdb.com/title/tt1234567890123/"_s), std::nullopt);
}

}  // namespace
}  // namespace flickshelf
