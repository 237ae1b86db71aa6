/*
 * Serves canned HTTP answers on a loopback port, driven by socket signals and timers on the event
 * loop. Bytes of a connection gather in its buffer until a blank line completes a head. A CONNECT
 * head is accepted or refused as a tunnel, and an accepted one leaves the connection waiting for
 * the request inside it. The first other head is parsed, recorded and answered by its target from
 * the table the setup methods fill, else by the fallback or a 404. After that the connection takes
 * no further request, so answers have to be set up before the client's request arrives.
 */
#include "FixtureHttpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace flickshelf::test {
namespace {

using namespace Qt::StringLiterals;

constexpr QByteArrayView kHeadEnd = "\r\n\r\n";
constexpr QByteArrayView kTunnelEstablished = "HTTP/1.1 200 Connection established\r\n\r\n";
constexpr QByteArrayView kProxyAuthenticationRequired =
    "HTTP/1.1 407 Proxy Authentication Required\r\n"
    "Proxy-Authenticate: Basic realm=\"fixture\"\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
// The length has to match the body: 12 for the opening tags, 9 for the text and 14 for the closing
// tags make 35.
constexpr QByteArrayView kNotFound =
    "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: 35\r\n"
    "Connection: close\r\n\r\n<html><body>Not found</body></html>";

// The value of a header field of a request head, compared without regard to case; empty if absent.
QByteArray HeaderValue(const QByteArray& head, QByteArrayView name) {
    // Splitting at the line feed leaves a carriage return on each line, which the trimming below
    // removes.
    const QList<QByteArray> lines = head.split('\n');
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 &&
            QByteArrayView(line).first(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            return line.mid(colon + 1).trimmed();
        }
    }
    return {};
}

ReceivedRequest ParseRequest(const QByteArray& head, const QByteArray& tunnel) {
    ReceivedRequest request;
    request.raw = head;
    request.tunnel = tunnel;
    // `GET /a?b=c HTTP/1.1` splits into three words. With fewer words, `value` gives an empty text
    // instead of reading out of range.
    const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
    request.method = QString::fromLatin1(words.value(0));
    request.target = QString::fromLatin1(words.value(1));
    request.host = QString::fromLatin1(HeaderValue(head, "Host"));
    return request;
}

}  // namespace

FixtureHttpServer::FixtureHttpServer(QObject* parent)
    : QObject(parent), server_(new QTcpServer(this)) {
    // Port 0 lets the system pick a free port, so several servers can run side by side; Port()
    // tells which one it was.
    server_->listen(QHostAddress::LocalHost, 0);
    connect(server_, &QTcpServer::newConnection, this, &FixtureHttpServer::OnNewConnection);
}

FixtureHttpServer::~FixtureHttpServer() = default;

quint16 FixtureHttpServer::Port() const {
    return server_->serverPort();
}

QString FixtureHttpServer::Url(const QString& path) const {
    // The path is filled in last, so a `%20` in it is not taken for a place marker.
    return u"http://127.0.0.1:%1%2"_s.arg(Port()).arg(path);
}

QString FixtureHttpServer::ProxyUrl(const QString& credentials) const {
    const QString userInfo = credentials.isEmpty() ? QString() : credentials + u'@';
    return u"http://"_s + userInfo + u"127.0.0.1:"_s + QString::number(Port());
}

void FixtureHttpServer::Respond(const QString& path, const QByteArray& response) {
    // The key is compared with the whole request target, query included, and a second answer for
    // the same path replaces the first.
    answers_.insert(path, {Answer::Kind::Respond, {response}, 0});
}

void FixtureHttpServer::RespondInPieces(const QString& path, const QList<QByteArray>& pieces,
                                        int intervalMs) {
    answers_.insert(path, {Answer::Kind::Pieces, pieces, intervalMs});
}

void FixtureHttpServer::StreamWithoutEnd(const QString& path, const QByteArray& head,
                                         const QByteArray& piece) {
    // AnswerRequest relies on this order: the head at index 0, the repeated piece at index 1.
    answers_.insert(path, {Answer::Kind::Endless, {head, piece}, 0});
}

void FixtureHttpServer::RespondHalfThenStall(const QString& path, const QByteArray& response) {
    answers_.insert(path, {Answer::Kind::HalfThenStall, {response.left(response.size() / 2)}, 0});
}

void FixtureHttpServer::Stall(const QString& path) {
    answers_.insert(path, {Answer::Kind::Stall, {}, 0});
}

void FixtureHttpServer::HangUp(const QString& path) {
    answers_.insert(path, {Answer::Kind::HangUp, {}, 0});
}

void FixtureHttpServer::SetFallback(Handler handler) {
    fallback_ = std::move(handler);
}

void FixtureHttpServer::RequireProxyCredentials(const QString& user, const QString& password) {
    // Holds the complete header value to compare with: user `u` and password `p` give `Basic
    // dTpw`.
    requiredAuthorization_ = "Basic " + (user + u':' + password).toUtf8().toBase64();
}

void FixtureHttpServer::RefuseTunnels(const QByteArray& reply) {
    // An empty reply means no refusal, so passing one turns tunnelling on again.
    tunnelRefusal_ = reply;
}

QByteArray FixtureHttpServer::Page(const QByteArray& body, const QByteArray& contentType) {
    return "HTTP/1.1 200 OK\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

QByteArray FixtureHttpServer::ChunkedPage(const QByteArray& body, const QList<int>& chunkSizes) {
    QByteArray response =
        "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked\r\n"
        "Connection: close\r\n\r\n";
    qsizetype at = 0;
    auto addChunk = [&](qsizetype size) {
        // Chunk sizes are written in hexadecimal, so 16 bytes are announced as `10`. A size of 0
        // would write the line that ends the body, so the given sizes have to be above 0.
        response += QByteArray::number(size, 16) + "\r\n" + body.mid(at, size) + "\r\n";
        at += size;
    };
    for (const int size : chunkSizes) {
        // Sizes beyond the body are cut down or skipped: 10 bytes with sizes 4, 20 and 5 make
        // chunks of 4 and 6, and with the size 4 alone the rest of 6 follows below.
        if (at < body.size()) {
            addChunk(std::min<qsizetype>(size, body.size() - at));
        }
    }
    if (at < body.size()) {
        addChunk(body.size() - at);
    }
    return response + "0\r\n\r\n";
}

quint16 FixtureHttpServer::ClosedPort() {
    // Listening for a moment makes the system name a free port, and closing gives it up again;
    // nothing reserves it after the return.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void FixtureHttpServer::OnNewConnection() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        // The entry has to exist before data is handled, as OnReadyRead ignores a socket it does
        // not find here.
        connections_.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            connections_.remove(socket);
            // Deleted later and not at once, because the socket is still emitting the signal that
            // called this.
            socket->deleteLater();
        });
    }
}

void FixtureHttpServer::OnReadyRead(QTcpSocket* socket) {
    const auto found = connections_.find(socket);
    if (found == connections_.end()) {
        return;
    }
    Connection& connection = *found;
    connection.buffer += socket->readAll();
    // One read may bring part of a head or more than one. If a CONNECT and the request inside the
    // tunnel arrive together, the first turn opens the tunnel and the second answers the request,
    // without waiting for another signal.
    while (!connection.answered) {
        const qsizetype end = connection.buffer.indexOf(kHeadEnd);
        if (end < 0) {
            return;
        }
        const QByteArray head = connection.buffer.left(end + kHeadEnd.size());
        // Leaves what follows the head at the front of the buffer, where the next turn looks for a
        // request.
        connection.buffer.remove(0, head.size());
        // Inside an open tunnel, a further CONNECT is treated like an ordinary request.
        if (connection.tunnel.isEmpty() && head.startsWith("CONNECT ")) {
            if (!OpenTunnel(socket, connection, head)) {
                return;
            }
            continue;
        }
        connection.answered = true;
        const ReceivedRequest request = ParseRequest(head, connection.tunnel);
        // Recorded before answering, so a fallback handler that looks at Requests() finds the
        // current request as the last one.
        requests_.append(request);
        AnswerRequest(socket, request);
    }
}

bool FixtureHttpServer::OpenTunnel(QTcpSocket* socket, Connection& connection,
                                   const QByteArray& head) {
    connectRequests_.append(head);
    // A reply set by RefuseTunnels comes before the credentials check, so it is sent even to a
    // client with the right credentials.
    QByteArray refusal = tunnelRefusal_;
    if (refusal.isEmpty() && !requiredAuthorization_.isEmpty() &&
        HeaderValue(head, "Proxy-Authorization") != requiredAuthorization_) {
        refusal = kProxyAuthenticationRequired.toByteArray();
    }
    if (!refusal.isEmpty()) {
        // Stops further heads on this connection from being handled while it closes.
        connection.answered = true;
        socket->write(refusal);
        socket->disconnectFromHost();
        return false;
    }
    connection.tunnel = head;
    socket->write(kTunnelEstablished.toByteArray());
    return true;
}

void FixtureHttpServer::AnswerRequest(QTcpSocket* socket, const ReceivedRequest& request) {
    // A client that uses the proxy without a tunnel sends the full URL as its target, so an answer
    // stored under the bare path does not match and the fallback gets the request.
    const auto found = answers_.constFind(request.target);
    if (found == answers_.constEnd()) {
        socket->write(fallback_ ? fallback_(request) : kNotFound.toByteArray());
        socket->disconnectFromHost();
        return;
    }
    const Answer& answer = *found;
    switch (answer.kind) {
        case Answer::Kind::Respond:
            socket->write(answer.pieces.value(0));
            // Closing waits until the bytes already queued have been written, so the response is
            // not cut short.
            socket->disconnectFromHost();
            return;
        case Answer::Kind::Pieces: {
            const QPointer<QTcpSocket> guarded = socket;
            // Runs one turn past the last piece to schedule the closing: three pieces 50 ms apart
            // are written at 0, 50 and 100 ms, and the connection closes at 150 ms.
            for (qsizetype i = 0; i <= answer.pieces.size(); ++i) {
                const QByteArray piece = answer.pieces.value(i);
                const bool last = i == answer.pieces.size();
                // The socket is the timer's context, so deleting it cancels the pieces still to
                // come.
                QTimer::singleShot(static_cast<int>(i) * answer.intervalMs, socket,
                                   [guarded, piece, last] {
                                       if (!guarded) {
                                           return;
                                       }
                                       if (last) {
                                           guarded->disconnectFromHost();
                                       } else {
                                           guarded->write(piece);
                                       }
                                   });
            }
            return;
        }
        case Answer::Kind::HalfThenStall:
            socket->write(answer.pieces.value(0));
            return;
        case Answer::Kind::Stall:
            return;
        case Answer::Kind::Endless: {
            // Tops the socket up whenever its send buffer has drained below one piece.
            const QByteArray piece = answer.pieces.value(1);
            socket->write(answer.pieces.value(0));
            // The piece is captured by value because the handler outlives this call and the stored
            // answer may be replaced meanwhile. A top-up leaves less than two pieces waiting, so a
            // slow client does not make the buffer grow without limit.
            connect(socket, &QTcpSocket::bytesWritten, this, [this, socket, piece](qint64 bytes) {
                streamedBytes_ += bytes;
                if (socket->bytesToWrite() < piece.size()) {
                    socket->write(piece);
                }
            });
            socket->write(piece);
            return;
        }
        case Answer::Kind::HangUp:
            socket->disconnectFromHost();
            return;
    }
}

}  // namespace flickshelf::test
