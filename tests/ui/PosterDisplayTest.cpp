// The poster behind the list: which movies show one, the contrasting text, the display switch.
#include "ui/PosterDisplay.h"

#include "InMemoryKeyValueStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

class PosterDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        for (const QString& name :
             {u"white"_s, u"red"_s, u"empty"_s, u"deleted"_s, u"text"_s, u"folder"_s}) {
            library.Append(u"/movies/"_s + name + u".avi"_s, name);
        }
        SetPicture(u"white"_s, SavedImage(u"white.png"_s, Qt::white));
        SetPicture(u"red"_s, SavedImage(u"red.png"_s, Qt::red));
        const QString deleted = SavedImage(u"deleted.png"_s, Qt::white);
        QFile::remove(deleted);
        SetPicture(u"deleted"_s, deleted);
        QFile text(folder.filePath(u"text.png"_s));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not an image");
        text.close();
        SetPicture(u"text"_s, text.fileName());
        SetPicture(u"folder"_s, folder.path());
        list.resize(200, 300);
        list.show();
    }
    QString SavedImage(const QString& name, Qt::GlobalColor colour) {
        QImage image(40, 60, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = folder.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    void SetPicture(const QString& movie, const QString& path) {
        store.WriteMovieValue(u"picture"_s, movie + u".avi"_s, path);
    }
    void ExpectNoPoster() {
        EXPECT_TRUE(list.BackgroundPicture().isNull());
        EXPECT_EQ(list.ForeColor(), 0);
    }

    QTemporaryDir folder;
    test::InMemoryKeyValueStore backend;
    SettingsStore store{backend};
    MovieLibrary library;
    MovieListView list{library};
    PosterDisplay poster{store, library, list};
};

TEST_F(PosterDisplayTest, PostersGiveContrastingTextAndMissingOnesNone) {
    poster.ShowMoviePoster(0);
    EXPECT_EQ(list.BackgroundPicture().size(), list.size());
    EXPECT_EQ(list.ForeColor(), 0x000000);
    poster.ShowMoviePoster(1);
    EXPECT_EQ(list.ForeColor(), 0xFFFF00);  // red &H0000FF gives cyan

    for (int movie = 2; movie < library.Count(); ++movie) {
        poster.ShowMoviePoster(1);
        poster.ShowMoviePoster(movie);
        ExpectNoPoster();
        EXPECT_FALSE(poster.HasPoster()) << movie;
    }
}

TEST_F(PosterDisplayTest, TextColourIsSampledAtTwentyTwentyOfTheStretchedPoster) {
    // A white poster of 40 x 60 pixels, red in its top-left 6 x 6: stretched five times over the
    // list, the red reaches (20, 20), while the unstretched image or the area below the header
    // would give white there.
    QImage image(40, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            image.setPixel(x, y, qRgb(255, 0, 0));
        }
    }
    const QString path = folder.filePath(u"corner.png"_s);
    ASSERT_TRUE(image.save(path));
    library.Append(u"/movies/corner.avi"_s, u"corner"_s);
    SetPicture(u"corner"_s, path);

    poster.ShowMoviePoster(library.Count() - 1);
    ASSERT_EQ(poster.FittedPoster().size(), QSize(200, 300));
    EXPECT_EQ(list.ForeColor(), 0xFFFF00);
}

TEST_F(PosterDisplayTest, RefitFollowsTheListAndKeepsTheTextColour) {
    poster.ShowMoviePoster(1);
    list.resize(150, 100);
    poster.RefitToList();
    EXPECT_EQ(list.BackgroundPicture().size(), QSize(150, 100));
    EXPECT_EQ(poster.FittedPoster().pixel(20, 20), QColor(Qt::red).rgb());
    EXPECT_EQ(list.ForeColor(), 0xFFFF00);

    poster.ClearPoster();
    poster.RefitToList();
    ExpectNoPoster();
}

TEST_F(PosterDisplayTest, SwitchingTheDisplayOffAndOn) {
    poster.ShowMoviePoster(1);
    poster.SwitchDisplay(false, 2);
    ExpectNoPoster();
    poster.ShowMoviePoster(0);
    poster.RefitToList();
    ExpectNoPoster();

    poster.SwitchDisplay(true, 0);
    ExpectNoPoster();
    poster.SwitchDisplay(true, 2);
    EXPECT_EQ(list.ForeColor(), 0xFFFF00);
}

// The CRC of a PNG chunk (type and data), which the decoder checks.
quint32 PngCrc(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

QByteArray PngChunk(const QByteArray& type, const QByteArray& data) {
    QByteArray chunk;
    QDataStream out(&chunk, QIODevice::WriteOnly);
    out << quint32(data.size());
    out.writeRawData(type.constData(), 4);
    out.writeRawData(data.constData(), int(data.size()));
    out << PngCrc(type + data);
    return chunk;
}

// A PNG file of a few bytes whose header claims `side` x `side` pixels.
QByteArray PngClaiming(quint32 side) {
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    out << side << side << quint8(8) << quint8(2) << quint8(0) << quint8(0) << quint8(0);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) +
           PngChunk("IDAT", qCompress(QByteArray(64, '\0')).mid(4)) + PngChunk("IEND", {});
}

// Lets events run until a poster decoding on its own thread has ended.
bool DecodingEnds(const PosterDisplay& poster) {
    QElapsedTimer waited;
    waited.start();
    while (poster.IsDecoding() && waited.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    QCoreApplication::processEvents();
    return !poster.IsDecoding();
}

// Held (a batch), only the poster asked for last before events run is decoded: a large one
// asked for first would have started its decoding at once.
TEST_F(PosterDisplayTest, HeldOnlyTheLastPosterBeforeEventsRunIsDecoded) {
    QImage image(2600, 2600, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QString path = folder.filePath(u"large.png"_s);
    ASSERT_TRUE(image.save(path));
    library.Append(u"/movies/large.avi"_s, u"large"_s);
    SetPicture(u"large"_s, path);
    poster.HoldPosters(true);

    poster.ShowMoviePoster(library.Count() - 1);
    poster.ShowMoviePoster(0);
    poster.ShowMoviePoster(1);
    ExpectNoPoster();
    QCoreApplication::processEvents();
    EXPECT_EQ(list.ForeColor(), 0xFFFF00);  // red
    EXPECT_FALSE(poster.IsDecoding());

    // Reading the display shows what waits; ending the hold too.
    poster.ShowMoviePoster(0);
    EXPECT_EQ(poster.DecodedSize(), QSize(40, 60));
    EXPECT_EQ(list.ForeColor(), 0x000000);
    poster.ShowMoviePoster(1);
    poster.HoldPosters(false);
    EXPECT_EQ(list.ForeColor(), 0xFFFF00);
    // A poster cleared meanwhile is not shown after all.
    poster.HoldPosters(true);
    poster.ShowMoviePoster(0);
    poster.ClearPoster();
    QCoreApplication::processEvents();
    ExpectNoPoster();
}

TEST_F(PosterDisplayTest, LargePostersAreDecodedAsideReducedAndKept) {
    // 2,600 x 2,600: too many pixels to decode in the window's turn. White, red in the top-left
    // 300 x 300, which (20, 20) of the list's 200 x 300 falls in.
    QImage image(2600, 2600, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).fillRect(0, 0, 300, 300, Qt::red);
    const QString path = folder.filePath(u"large.png"_s);
    ASSERT_TRUE(image.save(path));
    library.Append(u"/movies/large.avi"_s, u"large"_s);
    SetPicture(u"large"_s, path);
    const int large = library.Count() - 1;

    // Another poster asked for meanwhile wins, whenever the decoding ends.
    poster.ShowMoviePoster(0);
    poster.ShowMoviePoster(large);
    EXPECT_TRUE(poster.IsDecoding());
    ExpectNoPoster();  // not the poster of the movie shown before
    poster.ShowMoviePoster(1);
    ASSERT_TRUE(DecodingEnds(poster));
    EXPECT_EQ(list.ForeColor(), 0xFFFF00);
    EXPECT_EQ(poster.DecodedSize(), QSize(40, 60));  // the small red poster

    poster.ShowMoviePoster(large);
    ASSERT_TRUE(DecodingEnds(poster));
    ASSERT_TRUE(poster.HasPoster());
    EXPECT_EQ(poster.FittedPoster().size(), QSize(200, 300));
    EXPECT_EQ(list.ForeColor(), 0xFFFF00);  // as the whole image stretched gives
    const QSize decoded = poster.DecodedSize();
    EXPECT_LE(decoded.width(), kPosterPixelLimit);
    EXPECT_LE(decoded.width(), list.screen()->size().width() * list.screen()->devicePixelRatio());
    EXPECT_LE(decoded.height(), list.screen()->size().height() * list.screen()->devicePixelRatio());

    // Shown again: the decoded poster is kept.
    poster.ShowMoviePoster(large);
    EXPECT_FALSE(poster.IsDecoding());
    EXPECT_TRUE(poster.HasPoster());
    EXPECT_EQ(list.ForeColor(), 0xFFFF00);

    // A file that claims more pixels than decoding may allocate is no readable image.
    const QString claiming = folder.filePath(u"claiming.png"_s);
    QFile file(claiming);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(PngClaiming(30000));
    file.close();
    SetPicture(u"large"_s, claiming);
    poster.ShowMoviePoster(large);
    ASSERT_TRUE(DecodingEnds(poster));
    ExpectNoPoster();
    EXPECT_FALSE(poster.HasPoster());
}

}  // namespace
}  // namespace flickshelf
