// The requests of one TMDB lookup against the in-process HTTPS fixture: the find answer, the
// details with a full cast, crew and reviews, the configuration and a 200 KB poster, through the
// program's client (pacing, proxy choice, size bounds, JSON reading and the mapping into the
// stored forms included), beside the same four exchanges made over bare TLS sockets in the same
// run: the difference is what the client adds of its own. And one whole lookup by a file's name
// (search, details, configuration, poster) through the TMDB source and the lookup driver into the
// SQLite store on disk and the window's pane and poster, beside the same bare exchanges.
#include "BenchReport.h"
#include "FixtureHttpsServer.h"
#include "MemorySecretStore.h"
#include "SilentDialogs.h"
#include "lookup/LookupDriver.h"
#include "lookup/tmdb/TmdbLookup.h"
#include "lookup/tmdb/TmdbSource.h"
#include "model/MovieFields.h"
#include "net/PageFetcher.h"
#include "platform/RateLimitedPump.h"
#include "store/SqliteStoreOpening.h"
#include "ui/MainWindow.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;
using test::FixtureHttpsServer;

const QString kPosterPath = u"/t/p/w500/poster.jpg"_s;

QByteArray Search() {
    return R"({"page":1,"results":[{"id":949,"title":"Heat","original_title":"Heat",)"
           R"("release_date":"1995-12-15","poster_path":"/poster.jpg","vote_average":7.9,)"
           R"("vote_count":7100}],"total_pages":1,"total_results":1})";
}

QByteArray Find() {
    return R"({"movie_results":[{"id":949,"title":"Heat","original_title":"Heat",)"
           R"("release_date":"1995-12-15","poster_path":"/poster.jpg","vote_average":7.9,)"
           R"("vote_count":7100}],"person_results":[],"tv_results":[]})";
}

// Details of the size a well-known movie has: 60 cast members, 150 crew, 8 long reviews.
QByteArray Details() {
    QByteArray cast;
    for (int k = 0; k < 60; ++k) {
        const QByteArray n = QByteArray::number(k);
        cast += QByteArray(k ? "," : "") + R"({"adult":false,"gender":2,"id":)" + n +
                R"(,"known_for_department":"Acting","name":"Actor Number )" + n +
                R"(","original_name":"Actor Number )" + n +
                R"(","popularity":12.5,"profile_path":"/p.jpg","cast_id":)" + n +
                R"(,"character":"Character )" + n +
                R"(","credit_id":"52fe4291c3a36847f802916d","order":)" + n + "}";
    }
    QByteArray crew;
    for (int k = 0; k < 150; ++k) {
        const QByteArray n = QByteArray::number(k);
        crew += QByteArray(k ? "," : "") + R"({"id":)" + n + R"(,"name":"Crew Member )" + n +
                R"(","department":"Crew","job":"Grip","credit_id":"x","profile_path":null})";
    }
    QByteArray reviews;
    for (int k = 0; k < 8; ++k) {
        QByteArray content;
        while (content.size() < 3000) {
            content += "**Strong** words about _this_ movie, with [a link](https://x.test/). ";
        }
        reviews += QByteArray(k ? "," : "") + R"({"author":"Reviewer )" + QByteArray::number(k) +
                   R"(","author_details":{"rating":8.0},"content":")" + content +
                   R"(\r\n\r\nThe end.","created_at":"2018-04-11T02:55:37.186Z","id":"r)" +
                   QByteArray::number(k) + R"(","url":"https://x.test/r"})";
    }
    return R"({"id":949,"imdb_id":"tt0113277","title":"Heat","original_title":"Heat",)"
           R"("release_date":"1995-12-15","tagline":"A Los Angeles crime saga.",)"
           R"("overview":"Obsessive master thief Neil McCauley leads a top-notch crew on various )"
           R"(daring heists throughout Los Angeles. Meanwhile, a detective pursues him.",)"
           R"("poster_path":"/poster.jpg","vote_average":7.874,"vote_count":7100,)"
           R"("credits":{"cast":[)" +
           cast + R"(],"crew":[)" + crew + R"(]},"reviews":{"page":1,"results":[)" + reviews +
           R"(],"total_pages":1,"total_results":8}})";
}

QByteArray Poster() {
    QByteArray image(200 * 1024, '\0');
    QRandomGenerator random(42);
    random.fillRange(reinterpret_cast<quint32*>(image.data()), image.size() / 4);
    return "\xFF\xD8\xFF\xE0" + image;
}

struct FixtureApi {
    FixtureApi() {
        server.Respond(u"/3/find/tt0113277"_s, FixtureHttpsServer::Json(Find()));
        server.Respond(u"/3/search/movie"_s, FixtureHttpsServer::Json(Search()));
        server.Respond(u"/3/movie/949"_s, FixtureHttpsServer::Json(Details()));
        server.Respond(
            u"/3/configuration"_s,
            FixtureHttpsServer::Json(R"({"images":{"secure_base_url":")" +
                                     server.BaseUrl().toString().toUtf8() + R"(/t/p/"}})"));
        server.Respond(kPosterPath, FixtureHttpsServer::Body(Poster(), "image/jpeg"));
    }

    TmdbClientOptions Options() const {
        TmdbClientOptions options;
        options.apiBase = server.BaseUrl();
        options.environment = [](const QString&) { return QString(); };
        options.tls = test::TrustingTestAuthorityOnly();
        // The program's own pump: events run at the window's bounded rate.
        options.pump = WindowEventPump();
        return options;
    }

    FixtureHttpsServer server;
};

void BM_TmdbRequests(benchmark::State& state) {
    FixtureApi api;
    qsizetype bytes = 0;
    for (auto _ : state) {
        // A client and a lookup of their own each time, so the configuration is asked as a run's
        // first is, and the pacing (40 requests a second, 10 such lookups) is not what is timed.
        TmdbClient client(api.Options());
        client.SetApiKey(u"0123456789abcdef0123456789abcdef"_s);
        TmdbLookup lookup(client);
        const TmdbLookupResult found = lookup.LookUpByImdbId(u"tt0113277"_s);
        if (found.outcome != TmdbLookupOutcome::Found) {
            state.SkipWithError("the lookup found nothing");
            break;
        }
        bytes += lookup.FetchPoster(*found.movie).value_or(QByteArray()).size();
        bytes += found.movie->cast.value_or(QString()).size();
    }
    if (bytes / std::max<qsizetype>(1, state.iterations()) < 200 * 1024) {
        state.SkipWithError("the requests brought less than the poster");
    }
}

// One GET over a fresh TLS connection, read to its end, with the events run as the client runs
// them.
qsizetype BareExchange(const FixtureApi& api, const QString& target) {
    QSslSocket socket;
    socket.setSslConfiguration(test::TrustingTestAuthorityOnly());
    QByteArray received;
    bool closed = false;
    QObject::connect(&socket, &QSslSocket::encrypted, [&] {
        socket.write("GET " + target.toLatin1() +
                     " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n");
    });
    QObject::connect(&socket, &QSslSocket::readyRead, [&] { received += socket.readAll(); });
    QObject::connect(&socket, &QSslSocket::disconnected, [&] { closed = true; });
    QObject::connect(&socket, &QSslSocket::errorOccurred, [&] { closed = true; });
    socket.connectToHostEncrypted(u"localhost"_s, api.server.Port());
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    QElapsedTimer clock;
    clock.start();
    while (!closed && !clock.hasExpired(15000)) {
        wakeUp.start(50);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    received += socket.readAll();
    return received.size();
}

void BM_BareTlsExchanges(benchmark::State& state) {
    FixtureApi api;
    qsizetype bytes = 0;
    for (auto _ : state) {
        bytes += BareExchange(api, u"/3/find/tt0113277?external_source=imdb_id"_s);
        bytes += BareExchange(api, u"/3/movie/949?append_to_response=credits,reviews"_s);
        bytes += BareExchange(api, u"/3/configuration"_s);
        bytes += BareExchange(api, kPosterPath);
    }
    if (bytes / std::max<qsizetype>(1, state.iterations()) < 200 * 1024) {
        state.SkipWithError("the exchanges brought less than the poster");
    }
}

const QString kKey = u"0123456789abcdef0123456789abcdef"_s;

void BM_TmdbLookup(benchmark::State& state) {
    FixtureApi api;
    test::SilentDialogs dialogs;
    EventPump pump = WindowEventPump();
    // The page fetcher is never asked: the source finds the whole record.
    PageFetcher fetcher(pump, {});
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir temp;
        const QString folder = temp.path() + u"/Thumbs/"_s;
        PosterStore posters(folder, pump);
        StoreOpenResult opened = OpenSqliteStore(temp.path(), ListedValueNames());
        SettingsStore store(*opened.store);
        MovieLibrary library;
        library.Append(u"/movies/Heat (1995).mkv"_s, u"Heat (1995).mkv"_s);
        auto window = std::make_unique<MainWindow>(store, library);
        window->show();
        QCoreApplication::processEvents();
        // A client of its own each time, so the configuration is asked as a run's first is.
        TmdbClient client(api.Options());
        test::MemorySecretStore secrets;
        secrets.kept = kKey;
        TmdbKey key(secrets, [](const QString&) { return QString(); });
        TmdbSource source(client, key, window->Info(), dialogs);
        LookupDriver driver(library, store, fetcher, *window, window->Info(), posters, pump);
        driver.SetSources({&source});
        state.ResumeTiming();
        driver.ItemClick(1);
        QCoreApplication::processEvents();  // the pane and the poster drawn
        state.PauseTiming();
        if (opened.status != StoreOpenStatus::Opened ||
            store.ReadMovieValue(u"reviews"_s, u"Heat (1995).mkv"_s).isEmpty() ||
            !QFile::exists(folder + u"1.jpg"_s) ||
            !window->Pane().Text().startsWith(u"Heat (1995)\n"_s)) {
            state.SkipWithError("the lookup did not complete");
        }
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_TmdbRequests)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TmdbLookup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareTlsExchanges)->Unit(benchmark::kMillisecond);
FLICKSHELF_FIGURE("tmdb-requests", "BM_TmdbRequests", "BM_BareTlsExchanges", "ms");
FLICKSHELF_FIGURE("tmdb-lookup", "BM_TmdbLookup", "BM_BareTlsExchanges", "ms");

}  // namespace
}  // namespace flickshelf
