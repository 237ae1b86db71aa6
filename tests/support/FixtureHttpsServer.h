#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <functional>

class QSslServer;
class QSslSocket;
class QTcpServer;
class QTcpSocket;

namespace flickshelf::test {

// The tests' own certificate authority (tests/support/tls/), and a TLS configuration that trusts
// it and nothing else.
QSslCertificate TestCertificateAuthority();
QSslConfiguration TrustingTestAuthorityOnly();

// One request as the HTTPS fixture received it.
struct HttpsRequest {
    QByteArray head;  // the request head exactly as received, blank line included
    QString target;   // "/3/movie/1?language=en-US"
    QString path;     // "/3/movie/1"
    QString host;     // value of the Host header
    QByteArray Header(const QByteArray& name) const;
    QString QueryValue(const QString& name) const;
};

// A small HTTPS server on 127.0.0.1 for tests, with the certificate the test authority signed
// for localhost, 127.0.0.1, api.themoviedb.org and image.tmdb.org. It runs on the test's own
// thread and answers while the code under test lets events run. Answers are canned per path
// (the target without its query): a path given several answers takes them in turn and repeats
// the last; a path without one gets a 404.
class FixtureHttpsServer : public QObject {
public:
    explicit FixtureHttpsServer(QObject* parent = nullptr);
    ~FixtureHttpsServer() override;

    quint16 Port() const;
    // "https://localhost:<port>"
    QUrl BaseUrl() const;

    // Writes the bytes and closes; several calls for one path queue their answers.
    void Respond(const QString& path, const QByteArray& response);
    // Reads the request and never answers nor closes.
    void Stall(const QString& path);
    // Writes the head, then the piece again and again while the client reads, up to `cap` bytes.
    void StreamWithoutEnd(const QString& path, const QByteArray& head, const QByteArray& piece,
                          qint64 cap);
    qint64 StreamedBytes() const { return streamedBytes_; }

    const QList<HttpsRequest>& Requests() const { return requests_; }
    int RequestCount() const { return static_cast<int>(requests_.size()); }
    QStringList RequestedPaths() const;

    // A response with the status, the JSON body, Content-Length and "Connection: close".
    static QByteArray Json(const QByteArray& body, int status = 200,
                           const QByteArray& extraHeaders = {});
    // A 200 response with the body of the given type.
    static QByteArray Body(const QByteArray& body, const QByteArray& contentType);

private:
    struct Answer {
        enum class Kind { Respond, Stall, Stream } kind = Kind::Respond;
        QByteArray bytes;
        QByteArray piece;
        qint64 cap = 0;
    };

    void OnEncrypted(QSslSocket* socket);
    void OnReadyRead(QSslSocket* socket);
    void AnswerRequest(QSslSocket* socket, const HttpsRequest& request);
    void StreamMore(QSslSocket* socket, const QByteArray& piece, qint64 cap);

    QSslServer* server_;
    QHash<QString, QList<Answer>> answers_;
    QHash<QSslSocket*, QByteArray> buffers_;
    QList<HttpsRequest> requests_;
    qint64 streamedBytes_ = 0;
};

// An HTTP proxy for tests: every CONNECT, whatever host it names, is tunnelled to the port given
// (the HTTPS fixture), so a request for api.themoviedb.org ends at the fixture.
class FixtureConnectProxy : public QObject {
public:
    explicit FixtureConnectProxy(quint16 targetPort, QObject* parent = nullptr);
    ~FixtureConnectProxy() override;

    // "http://127.0.0.1:<port>"
    QString ProxyUrl() const;
    // Every CONNECT head received.
    const QList<QByteArray>& ConnectRequests() const { return connectRequests_; }

private:
    void OnNewConnection();

    QTcpServer* server_;
    quint16 targetPort_;
    QList<QByteArray> connectRequests_;
};

}  // namespace flickshelf::test
