#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QTcpServer;
class QTcpSocket;

namespace flickshelf::test {

// One request as the fixture server received it.
struct ReceivedRequest {
    QByteArray raw;     // the request head exactly as received, blank line included
    QString method;     // "GET"
    QString target;     // "/a?b=c"
    QString host;       // value of the Host header
    QByteArray tunnel;  // when it came through a CONNECT tunnel: that CONNECT head, else empty
};

// A small HTTP server on 127.0.0.1 for tests, running on the test's own thread: it answers while
// the code under test lets events run. Answers are canned per request path; a path without one
// goes to the fallback handler, else gets a 404 page. It also serves as an HTTP proxy: a CONNECT
// request is answered with a tunnel to the server itself, so pointing http_proxy at ProxyUrl()
// sends every host's requests here.
class FixtureHttpServer : public QObject {
public:
    using Handler = std::function<QByteArray(const ReceivedRequest&)>;

    explicit FixtureHttpServer(QObject* parent = nullptr);
    ~FixtureHttpServer() override;

    quint16 Port() const;
    // "http://127.0.0.1:<port><path>"
    QString Url(const QString& path) const;
    // "http://127.0.0.1:<port>", or with "user:password@" in front of the host.
    QString ProxyUrl(const QString& credentials = {}) const;

    // Writes the bytes and closes.
    void Respond(const QString& path, const QByteArray& response);
    // Writes the pieces one after another, `intervalMs` apart, then closes.
    void RespondInPieces(const QString& path, const QList<QByteArray>& pieces, int intervalMs);
    // Writes the first half of the bytes, then stays silent with the connection open.
    void RespondHalfThenStall(const QString& path, const QByteArray& response);
    // Writes the head, then the piece again and again for as long as the client reads, never
    // closing; counts the bytes written.
    void StreamWithoutEnd(const QString& path, const QByteArray& head, const QByteArray& piece);
    qint64 StreamedBytes() const { return streamedBytes_; }
    // Reads the request and never answers nor closes.
    void Stall(const QString& path);
    // Closes the connection without answering.
    void HangUp(const QString& path);
    // Answers the paths that have no canned answer.
    void SetFallback(Handler handler);

    // Tunnels only for CONNECT requests with these Basic credentials; others get 407.
    void RequireProxyCredentials(const QString& user, const QString& password);
    // Answers every CONNECT with these bytes and closes instead of tunnelling.
    void RefuseTunnels(const QByteArray& reply);

    const QList<ReceivedRequest>& Requests() const { return requests_; }
    int RequestCount() const { return static_cast<int>(requests_.size()); }
    // Every CONNECT head received, also those refused.
    const QList<QByteArray>& ConnectRequests() const { return connectRequests_; }

    // A 200 response with Content-Length and "Connection: close".
    static QByteArray Page(const QByteArray& body, const QByteArray& contentType = "text/html");
    // A 200 response with a chunked body cut into chunks of the given sizes (the rest of the
    // body makes one more chunk), ended by the "0" line and a blank line.
    static QByteArray ChunkedPage(const QByteArray& body, const QList<int>& chunkSizes);
    // A loopback port where nothing listens.
    static quint16 ClosedPort();

private:
    struct Answer {
        enum class Kind {
            Respond,
            Pieces,
            HalfThenStall,
            Stall,
            HangUp,
            Endless
        } kind = Kind::Respond;
        QList<QByteArray> pieces;
        int intervalMs = 0;
    };
    struct Connection {
        QByteArray buffer;
        QByteArray tunnel;
        bool answered = false;
    };

    void OnNewConnection();
    void OnReadyRead(QTcpSocket* socket);
    // Handles a CONNECT head; false when the connection was refused and closed.
    bool OpenTunnel(QTcpSocket* socket, Connection& connection, const QByteArray& head);
    void AnswerRequest(QTcpSocket* socket, const ReceivedRequest& request);

    QTcpServer* server_;
    QHash<QString, Answer> answers_;
    Handler fallback_;
    QHash<QTcpSocket*, Connection> connections_;
    QList<ReceivedRequest> requests_;
    QList<QByteArray> connectRequests_;
    QByteArray requiredAuthorization_;
    QByteArray tunnelRefusal_;
    qint64 streamedBytes_ = 0;
};

}  // namespace flickshelf::test
