/*
 * Follows a poster from its link to a numbered file: the response is fetched raw, its head is cut
 * off and the body goes to the store, which picks the name. Most tests take the response from a
 * table of canned pages and look at both the returned path and the folder; the last one uses the
 * real fetcher and a local server to test the size and time limits. An absent result means no
 * poster was written, and the store's failure handler tells a failed write from a poster that
 * never got that far.
 */
#include "lookup/PosterDownload.h"

#include "CannedPageSource.h"
#include "FixtureHttpServer.h"
#include "TestFiles.h"
#include "net/PageFetcher.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

const QString kLink = u"http://posters.test/p.jpg"_s;

using test::ReadFile;
using test::WriteFile;

class PosterDownloadTest : public ::testing::Test {
protected:
    QString Folder() const { return temp.path() + u"/Thumbs/"_s; }

    // The order of these members matters: Folder() reads temp while store is being initialized,
    // and posters is built from pages and store, so each must come after what it uses.
    QTemporaryDir temp;
    test::CannedPageSource pages;
    PosterStore store{Folder()};
    PosterDownload posters{pages, store};
};

TEST_F(PosterDownloadTest, BodyStartsAfterTheFirstBlankLine) {
    // The head ends at the first blank line, so a second one inside the image stays part of the
    // body. Text shorter than the three characters cut without a blank line gives an empty body.
    const struct {
        QString raw;
        QString body;
    } cases[] = {
        {u"HTTP/1.1 200 OK\r\nA: b\r\n\r\nJFIF\r\n\r\nrest"_s, u"JFIF\r\n\r\nrest"_s},
        {u"\r\n\r\n"_s, QString()},
        {u"abcdef"_s, u"def"_s},  // no blank line: the first three characters go
        {u"ab"_s, QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PosterBodyOf(c.raw), c.body) << c.raw.toStdString();
    }
}

TEST_F(PosterDownloadTest, DownloadWritesTheBodyByteForByteAsTheNextFreeNumber) {
    QByteArray image;
    for (int byte = 0; byte < 256; ++byte) {
        image.append(static_cast<char>(byte));
    }
    // Latin-1 maps each byte to the character of the same value, so the 256 byte values pass
    // through the QString response and can be compared exactly at the end.
    pages.Serve(kLink, u"HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\n\r\n"_s +
                           QString::fromLatin1(image));
    ASSERT_TRUE(QDir().mkpath(Folder()));
    WriteFile(Folder() + u"1.jpg"_s, "old");

    EXPECT_EQ(posters.DownloadPoster(kLink), Folder() + u"2.jpg"_s);
    EXPECT_EQ(pages.fetches(), QStringList{u"raw "_s + kLink});
    EXPECT_EQ(ReadFile(Folder() + u"2.jpg"_s), image);
    EXPECT_EQ(ReadFile(Folder() + u"1.jpg"_s), "old");                          // never overwritten
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden).size(), 2);  // no temp file
}

TEST_F(PosterDownloadTest, ErrorPagesAndHeadlessResponsesAreWrittenToo) {
    // The status line is not looked at: the body of a 404 is stored like any other.
    pages.Serve(kLink, u"HTTP/1.1 404 Not Found\r\n\r\n<html>Not found</html>"_s);
    EXPECT_EQ(posters.DownloadPoster(kLink), Folder() + u"1.jpg"_s);
    EXPECT_EQ(ReadFile(Folder() + u"1.jpg"_s), "<html>Not found</html>");

    // With no blank line the first three characters are dropped, so GIF89a is written as 89a.
    pages.Serve(kLink, u"GIF89a"_s);
    EXPECT_EQ(posters.DownloadPoster(kLink), Folder() + u"2.jpg"_s);
    EXPECT_EQ(ReadFile(Folder() + u"2.jpg"_s), "89a");
}

TEST_F(PosterDownloadTest, NothingIsWrittenForAnEmptyResponseOrAnUnsafeLink) {
    EXPECT_EQ(posters.DownloadPoster(kLink), std::nullopt);  // the table has nothing for it
    EXPECT_FALSE(QFileInfo::exists(Folder() + u"1.jpg"_s));

    const QString unsafe = u"http://posters.test/p.jpg\r\nX-Other: 1"_s;
    pages.Serve(unsafe, u"HTTP/1.1 200 OK\r\n\r\nJPEG"_s);
    EXPECT_EQ(posters.DownloadPoster(unsafe), std::nullopt);
    // The one entry is from the first download above. The link with a line break was refused
    // before the page source was asked, although a page was ready for it.
    EXPECT_EQ(pages.fetches(), QStringList{u"raw "_s + kLink});  // never asked for
}

TEST_F(PosterDownloadTest, UnwritableFolderSkipsThePosterAndTellsOfIt) {
    // A folder below a plain file can be neither created nor written, also for the superuser.
    WriteFile(temp.path() + u"/plain"_s);
    pages.Serve(kLink, u"HTTP/1.1 200 OK\r\n\r\nJPEG"_s);
    PosterStore blocked(temp.path() + u"/plain/Thumbs/"_s);
    PosterDownload download(pages, blocked);
    QStringList failures;
    blocked.SetWriteFailureHandler([&failures](const QString& folder) { failures << folder; });
    EXPECT_EQ(download.DownloadPoster(kLink), std::nullopt);
    // The handler gets the folder without its final separator, unlike the path the store was
    // given.
    EXPECT_EQ(failures, QStringList{temp.path() + u"/plain/Thumbs"_s});
}

// Through the real fetcher: only a poster that arrived whole and within the bound is written.
TEST_F(PosterDownloadTest, OnlyWholePostersWithinTheBoundAreWritten) {
    test::FixtureHttpServer server;
    // The bound covers the head as well as the body, so the largest body is the limit less the
    // size of an empty page and 8 spare bytes. The huge poster's body alone reaches the limit, and
    // its head takes the response over it.
    const qsizetype head = test::FixtureHttpServer::Page({}, "image/jpeg").size() + 8;
    const QByteArray largest(kPosterSizeLimit - head, 'j');
    server.Respond(u"/largest.jpg"_s, test::FixtureHttpServer::Page(largest, "image/jpeg"));
    server.Respond(u"/huge.jpg"_s,
                   test::FixtureHttpServer::Page(QByteArray(kPosterSizeLimit, 'h'), "image/jpeg"));
    server.RespondHalfThenStall(u"/stalled.jpg"_s,
                                test::FixtureHttpServer::Page(QByteArray(1000, 's'), "image/jpeg"));
    PageFetcherOptions options;
    options.environment = [](const QString&) { return QString(); };
    // The whole posters get the full time limit, so a slow machine never cuts them.
    PageFetcher fetcher({}, options);
    PosterDownload download(fetcher, store);
    // The stalled response never completes, so a short limit keeps the wait for it to about half a
    // second.
    options.timeLimit = std::chrono::milliseconds(500);
    PageFetcher impatientFetcher({}, options);
    PosterDownload impatientDownload(impatientFetcher, store);
    int failures = 0;
    store.SetWriteFailureHandler([&failures](const QString&) { ++failures; });

    EXPECT_EQ(download.DownloadPoster(server.Url(u"/huge.jpg"_s)), std::nullopt);
    EXPECT_EQ(impatientDownload.DownloadPoster(server.Url(u"/stalled.jpg"_s)), std::nullopt);
    EXPECT_FALSE(QFile::exists(Folder() + u"1.jpg"_s));
    EXPECT_EQ(failures, 0);  // nothing failed to be written: there was nothing to write

    // Getting number 1 also shows that the two refused posters used up no name.
    EXPECT_EQ(download.DownloadPoster(server.Url(u"/largest.jpg"_s)), Folder() + u"1.jpg"_s);
    EXPECT_EQ(ReadFile(Folder() + u"1.jpg"_s), largest);
}

}  // namespace
}  // namespace flickshelf
