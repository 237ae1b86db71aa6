// The poster behind the list: which movies show one, the contrasting text, the display switch.
#include "ui/PosterDisplay.h"

#include "InMemoryKeyValueStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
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

}  // namespace
}  // namespace flickshelf
