// A loopback fetch of a 5 MB page through the fetcher, beside a plain socket read of the same
// page from the same in-process server. Both include the server's writing, on the same thread.
#include "net/PageFetcher.h"

#include "BenchReport.h"
#include "FixtureHttpServer.h"

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QHostAddress>
#include <QTcpSocket>

namespace flickshelf::bench {
namespace {

using namespace Qt::StringLiterals;

constexpr qsizetype kPageSize = 5 * 1024 * 1024;
const QString kPath = u"/big"_s;

// The body starts with a newline and has another every 80 bytes, 65,536 in all, so it is made of
// short lines rather than one of 5 MB.
QByteArray BigResponse() {
    QByteArray body(kPageSize, 'x');
    for (qsizetype i = 0; i < body.size(); i += 80) {
        body[i] = '\n';
    }
    return test::FixtureHttpServer::Page(body);
}

void BM_FetchLoopback5MB(benchmark::State& state) {
    test::FixtureHttpServer server;
    const QByteArray response = BigResponse();
    server.Respond(kPath, response);
    // The lookup answers a null string for every variable name, so proxy settings in the machine's
    // environment cannot send the loopback fetch elsewhere.
    PageFetcher fetcher({}, {std::chrono::seconds(15), [](const QString&) { return QString(); }});
    for (auto _ : state) {
        const QString page = fetcher.HttpGetRaw(server.Url(kPath));
        // The expected size is that of the whole response from Page, not kPageSize. Characters are
        // compared with bytes, which works because each ASCII byte becomes one character.
        if (page.size() != response.size()) {
            state.SkipWithError("short page");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * response.size());
}

void BM_PlainSocketRead5MB(benchmark::State& state) {
    test::FixtureHttpServer server;
    const QByteArray response = BigResponse();
    server.Respond(kPath, response);
    const QByteArray request = "GET " + kPath.toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    for (auto _ : state) {
        QTcpSocket socket;
        QByteArray received;
        QEventLoop loop;
        // The handlers are connected before connectToHost, so no signal is missed. The server
        // lives on this thread too, so loop.exec() drives both ends of the connection.
        QObject::connect(&socket, &QTcpSocket::connected, [&] { socket.write(request); });
        QObject::connect(&socket, &QTcpSocket::readyRead, [&] { received += socket.readAll(); });
        // No length is parsed: the response counts as complete when the connection closes, and
        // only then is its size checked.
        QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
        socket.connectToHost(QHostAddress::LocalHost, server.Port());
        loop.exec();
        if (received.size() != response.size()) {
            state.SkipWithError("short page");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * response.size());
}

BENCHMARK(BM_FetchLoopback5MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSocketRead5MB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace flickshelf::bench

FLICKSHELF_FIGURE("fetch", "BM_FetchLoopback5MB", "BM_PlainSocketRead5MB", "ms");
