#include "net/PageFetcher.h"

#include "FixtureHttpServer.h"
#include "NetTestSupport.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// Waits until something accepts connections on the loopback port.
bool WaitUntilListening(quint16 port, QProcess& process) {
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && process.state() == QProcess::Running) {
        QTcpSocket probe;
        probe.connectToHost(u"127.0.0.1"_s, port);
        if (probe.waitForConnected(500)) {
            return true;
        }
        QThread::msleep(100);
    }
    return false;
}

TEST(RealServerTest, FetchesAFileFromAnHttpServerProgram) {
    const QString python = QStandardPaths::findExecutable(u"python3"_s);
    if (python.isEmpty()) {
        GTEST_SKIP() << "python3 is not installed";
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QByteArray body = "<html>\r\n<body>\r\nab\r\n";
    for (int value = 0; value < 256; ++value) {
        body += static_cast<char>(value);
    }
    body += "\r\n</body></html>\r\n";
    QFile file(folder.filePath(u"page.html"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(body);
    file.close();

    const quint16 port = test::FixtureHttpServer::ClosedPort();
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedChannels);
    server.start(python, {u"-m"_s, u"http.server"_s, u"--bind"_s, u"127.0.0.1"_s,
                          QString::number(port), u"--directory"_s, folder.path()});
    ASSERT_TRUE(server.waitForStarted());
    ASSERT_TRUE(WaitUntilListening(port, server));

    PageFetcher fetcher({}, test::QuickOptions());
    const QString url = u"http://127.0.0.1:%1/page.html"_s.arg(port);
    const QString raw = fetcher.HttpGetRaw(url);
    EXPECT_TRUE(raw.startsWith(u"HTTP/1.0 200 OK\r\n"_s)) << raw.left(200).toStdString();
    EXPECT_TRUE(raw.toLatin1().endsWith("\r\n\r\n" + body));
    // The short line "ab" goes, the rest of the file stays.
    const QString page = fetcher.webgetsource(url);
    EXPECT_TRUE(page.contains(u"<body>"_s + QString::fromLatin1(body.mid(20))));

    server.kill();
    server.waitForFinished();
}

}  // namespace
}  // namespace flickshelf
