/*
 * Gives tests both ends of a web exchange: an HTTPS server with canned answers and a CONNECT proxy
 * that leads to it. An encrypted connection passes through OnEncrypted to OnReadyRead, which
 * gathers bytes per socket until a request head is complete, records it and has AnswerRequest look
 * up the answer by path. The proxy keeps its state per client, in lambdas tied to that client's
 * socket. Signals drive all of it, so nothing is served until the thread's event loop runs, and an
 * answer must be queued before its request arrives.
 */
#include "FixtureHttpsServer.h"

#include <QFile>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

namespace flickshelf::test {
namespace {

using namespace Qt::StringLiterals;

// FLICKSHELF_TEST_TLS_DIR must be a string literal, because the slash is joined to it at compile
// time. A file that cannot be opened ends the process through qFatal, so callers have no error to
// handle.
QByteArray ReadTlsFile(const QString& name) {
    QFile file(QStringLiteral(FLICKSHELF_TEST_TLS_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read the test certificate file %s", qPrintable(file.fileName()));
    }
    return file.readAll();
}

// Other codes get a placeholder, as in "HTTP/1.1 500 Status"; a code that needs its real phrase
// needs a case here.
QByteArray ReasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 401:
            return "Unauthorized";
        case 404:
            return "Not Found";
        case 429:
            return "Too Many Requests";
        default:
            return "Status";
    }
}

}  // namespace

QSslCertificate TestCertificateAuthority() {
    return QSslCertificate(ReadTlsFile(u"ca.pem"_s), QSsl::Pem);
}

QSslConfiguration TrustingTestAuthorityOnly() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // This replaces the list of authorities rather than adding to it, so a certificate signed by a
    // system root fails verification under this configuration.
    configuration.setCaCertificates({TestCertificateAuthority()});
    return configuration;
}

QByteArray HttpsRequest::Header(const QByteArray& name) const {
    for (const QByteArray& line : head.split('\n')) {
        // Only the first colon divides name from value: "Host: localhost:5000" gives
        // "localhost:5000". Splitting at '\n' leaves a '\r' on each line, which trimmed() removes.
        // The first matching line wins.
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            return line.mid(colon + 1).trimmed();
        }
    }
    return {};
}

QString HttpsRequest::QueryValue(const QString& name) const {
    const qsizetype question = target.indexOf(u'?');
    if (question < 0) {
        return {};
    }
    // Percent escapes are decoded, so "?query=a%20b" gives "a b" for "query". An absent name gives
    // an empty string, just as a target without a query does.
    return QUrlQuery(target.mid(question + 1)).queryItemValue(name, QUrl::FullyDecoded);
}

FixtureHttpsServer::FixtureHttpsServer(QObject* parent)
    : QObject(parent), server_(new QSslServer(this)) {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(ReadTlsFile(u"server.pem"_s), QSsl::Pem));
    configuration.setPrivateKey(QSslKey(ReadTlsFile(u"server-key.pem"_s), QSsl::Rsa));
    // The server shows its own certificate but asks the client for none.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_->setSslConfiguration(configuration);
    connect(server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
        // One signal may stand for several waiting connections, so the queue is drained each time.
        while (server_->hasPendingConnections()) {
            OnEncrypted(qobject_cast<QSslSocket*>(server_->nextPendingConnection()));
        }
    });
    // No port is given, so the system picks a free one and Port() is meaningful only after this
    // call.
    if (!server_->listen(QHostAddress::LocalHost)) {
        qFatal("the HTTPS fixture server cannot listen");
    }
}

FixtureHttpsServer::~FixtureHttpsServer() = default;

quint16 FixtureHttpsServer::Port() const {
    return server_->serverPort();
}

QUrl FixtureHttpsServer::BaseUrl() const {
    return QUrl(u"https://localhost:%1"_s.arg(Port()));
}

void FixtureHttpsServer::Respond(const QString& path, const QByteArray& response) {
    answers_[path].append({Answer::Kind::Respond, response, {}, 0});
}

void FixtureHttpsServer::Stall(const QString& path) {
    answers_[path].append({Answer::Kind::Stall, {}, {}, 0});
}

void FixtureHttpsServer::StreamWithoutEnd(const QString& path, const QByteArray& head,
                                          const QByteArray& piece, qint64 cap) {
    answers_[path].append({Answer::Kind::Stream, head, piece, cap});
}

QStringList FixtureHttpsServer::RequestedPaths() const {
    QStringList paths;
    for (const HttpsRequest& request : requests_) {
        paths.append(request.path);
    }
    return paths;
}

// Content-Length counts the bytes of the body, not its characters. extraHeaders is pasted in as it
// is, so each header in it must end with its own "\r\n", for instance "Retry-After: 1\r\n";
// otherwise it runs into the Connection line.
QByteArray FixtureHttpsServer::Json(const QByteArray& body, int status,
                                    const QByteArray& extraHeaders) {
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + ReasonOf(status) +
           "\r\nContent-Type: application/json;charset=utf-8\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n" + extraHeaders + "Connection: close\r\n\r\n" +
           body;
}

QByteArray FixtureHttpsServer::Body(const QByteArray& body, const QByteArray& contentType) {
    return "HTTP/1.1 200 OK\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

void FixtureHttpsServer::OnEncrypted(QSslSocket* socket) {
    if (socket == nullptr) {
        return;
    }
    connect(socket, &QSslSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
    connect(socket, &QSslSocket::disconnected, this, [this, socket] {
        buffers_.remove(socket);
        // Deletion is deferred because the socket is still emitting the signal that runs this
        // lambda.
        socket->deleteLater();
    });
    // Request bytes may have arrived before readyRead was connected; without this direct call they
    // could wait for a signal that never comes.
    OnReadyRead(socket);
}

void FixtureHttpsServer::OnReadyRead(QSslSocket* socket) {
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    // A head may come in several reads, so an incomplete one stays in the buffer for the next
    // call. For "GET /a HTTP/1.1" and a blank line, end is 15 and the head takes 19 bytes, the
    // four of the terminator included.
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        return;
    }
    HttpsRequest request;
    request.head = buffer.left(end + 4);
    buffer.remove(0, end + 4);
    const QList<QByteArray> requestLine = request.head.left(request.head.indexOf('\r')).split(' ');
    request.target = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
    // Without a '?' indexOf gives -1, and left(-1) returns the whole string, so the path is then
    // the full target.
    request.path = request.target.left(request.target.indexOf(u'?'));
    request.host = QString::fromLatin1(request.Header("Host"));
    requests_.append(request);
    AnswerRequest(socket, request);
}

void FixtureHttpsServer::AnswerRequest(QSslSocket* socket, const HttpsRequest& request) {
    QList<Answer>& queue = answers_[request.path];
    if (queue.isEmpty()) {
        socket->write(Json(R"({"success":false,"status_code":34})", 404));
        // The close waits until the bytes already written have been sent.
        socket->disconnectFromHost();
        return;
    }
    // Taken as a copy, since takeFirst removes the entry. With A and B queued, three requests get
    // A, B and B: the last entry is never removed.
    const Answer answer = queue.size() > 1 ? queue.takeFirst() : queue.first();
    switch (answer.kind) {
        case Answer::Kind::Respond:
            socket->write(answer.bytes);
            socket->disconnectFromHost();
            return;
        case Answer::Kind::Stall:
            return;
        case Answer::Kind::Stream:
            socket->write(answer.bytes);
            // The piece and the cap are copied into the lambda because answer is gone once this
            // method returns. Each time encrypted bytes leave, the stream is topped up; the direct
            // call below starts it.
            connect(socket, &QSslSocket::encryptedBytesWritten, this,
                    [this, socket, piece = answer.piece, cap = answer.cap] {
                        StreamMore(socket, piece, cap);
                    });
            StreamMore(socket, answer.piece, answer.cap);
            return;
    }
}

// The cap is tested before each write against streamedBytes_, the server's running total. With
// pieces of 1000 bytes and a cap of 2500, writing stops at 3000. The connection then stays open,
// and the client has to end it.
void FixtureHttpsServer::StreamMore(QSslSocket* socket, const QByteArray& piece, qint64 cap) {
    // A few pieces ahead of the reader, never the whole stream at once.
    while (socket->encryptedBytesToWrite() + socket->bytesToWrite() < 4 * piece.size() &&
           streamedBytes_ < cap && socket->state() == QAbstractSocket::ConnectedState) {
        socket->write(piece);
        streamedBytes_ += piece.size();
    }
}

FixtureConnectProxy::FixtureConnectProxy(quint16 targetPort, QObject* parent)
    : QObject(parent), server_(new QTcpServer(this)), targetPort_(targetPort) {
    connect(server_, &QTcpServer::newConnection, this, &FixtureConnectProxy::OnNewConnection);
    if (!server_->listen(QHostAddress::LocalHost)) {
        qFatal("the proxy fixture cannot listen");
    }
}

FixtureConnectProxy::~FixtureConnectProxy() = default;

QString FixtureConnectProxy::ProxyUrl() const {
    return u"http://127.0.0.1:%1"_s.arg(server_->serverPort());
}

void FixtureConnectProxy::OnNewConnection() {
    while (QTcpSocket* client = server_->nextPendingConnection()) {
        // As a child of client, target is deleted along with it.
        auto* target = new QTcpSocket(client);
        // The lambdas below share this buffer, so it lives on the heap until client is destroyed.
        auto* head = new QByteArray;
        connect(client, &QObject::destroyed, [head] { delete head; });
        connect(client, &QTcpSocket::disconnected, client, [client, target] {
            target->disconnectFromHost();
            client->deleteLater();
        });
        connect(target, &QTcpSocket::disconnected, client,
                [client] { client->disconnectFromHost(); });
        connect(target, &QTcpSocket::readyRead, client,
                [client, target] { client->write(target->readAll()); });
        // The client hears of success only once the target is connected. Bytes that came in
        // meanwhile are then passed on, ahead of anything relayed later.
        connect(target, &QTcpSocket::connected, client, [client, target, head] {
            client->write("HTTP/1.1 200 Connection established\r\n\r\n");
            target->write(*head);
            head->clear();
        });
        // The state of target tells the phase: connected means relay, connecting means hold the
        // bytes back, unconnected means the CONNECT head is still being read.
        connect(client, &QTcpSocket::readyRead, client, [this, client, target, head] {
            if (target->state() == QAbstractSocket::ConnectedState) {
                target->write(client->readAll());
                return;
            }
            if (target->state() != QAbstractSocket::UnconnectedState) {
                head->append(client->readAll());
                return;
            }
            head->append(client->readAll());
            const qsizetype end = head->indexOf("\r\n\r\n");
            if (end < 0) {
                return;
            }
            // Recorded before the method is checked, so a refused head is in the list too.
            connectRequests_.append(head->left(end + 4));
            if (!head->startsWith("CONNECT ")) {
                client->write("HTTP/1.1 405 Method Not Allowed\r\nConnection: close\r\n\r\n");
                client->disconnectFromHost();
                return;
            }
            head->remove(0, end + 4);  // what follows belongs to the tunnel
            // Connecting takes target out of the unconnected state, so later client bytes are no
            // longer searched for a head.
            target->connectToHost(QHostAddress::LocalHost, targetPort_);
        });
    }
}

}  // namespace flickshelf::test
