// The movie list adapter: items that follow the library, selection from code and by the user,
// key suppression, column widths in twips.
#include "ui/MovieListView.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QHeaderView>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

class MovieListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        library.Append(u"/m/First.avi"_s, u"First.avi"_s);
        library.Append(u"/m/Second.avi"_s, u"Second.avi"_s);
        list.resize(300, 200);
        list.show();
    }
    QPoint CentreOf(int position) { return list.ItemRect(position).center(); }

    MovieLibrary library;
    MovieListView list{library};
};

TEST_F(MovieListViewTest, ItemsFollowTheLibrary) {
    library.Append(u"/m/Third.avi"_s, u"Third.avi"_s);
    // The view is told of each change, so the row is drawn again.
    QSignalSpy changed(list.model(), &QAbstractItemModel::dataChanged);
    library.SetItemText(2, u"The Third"_s);
    library.AddSubItem(2, u"7.5"_s);
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 2);
    EXPECT_EQ(list.model()->index(2, 1).data().toString(), u"7.5"_s);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.ItemText(3), u"The Third"_s);
    EXPECT_EQ(list.RatingText(3), u"7.5"_s);
    EXPECT_EQ(list.RatingText(1), QString());

    MovieLibrary filled;
    filled.Append(MovieEntry{u"/m/a.avi"_s, u"A"_s, {u"8.0"_s}, {}});
    MovieListView observer(filled);
    EXPECT_EQ(observer.RatingText(1), u"8.0"_s);

    list.Select(2);
    library.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.SelectedPosition(), 0);
    EXPECT_FALSE(library.ContainsMovieKey(u"Third.avi"_s));
    // The entries dropped are freed between events; the library takes new ones meanwhile.
    library.Append(u"/m/Fourth.avi"_s, u"Fourth.avi"_s);
    QCoreApplication::processEvents();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.ItemText(1), u"Fourth.avi"_s);
    EXPECT_TRUE(library.ContainsMovieKey(u"Fourth.avi"_s));
}

// The folded texts answer for every item as its text stands, whether they are asked for before
// the list folded its new items (a letter typed during start-up) or after.
TEST_F(MovieListViewTest, FoldedTextsFollowTheItemsWheneverTheyAreAskedFor) {
    const auto expectFoldedAsShown = [this](const char* when) {
        const FoldedItemTexts& folded = list.FoldedTexts();
        ASSERT_EQ(folded.Count(), list.Count()) << when;
        for (int position = 1; position <= list.Count(); ++position) {
            const QString text = list.ItemText(position);
            for (const QString& prefix : {text, text.left(1).toUpper(), u"x"_s}) {
                EXPECT_EQ(folded.StartsWith(position - 1, FoldedItemTexts::Fold(prefix)),
                          text.startsWith(prefix, Qt::CaseInsensitive))
                    << when << ": " << text.toStdString() << ", " << prefix.toStdString();
            }
        }
    };
    // Added and renamed before any event ran: nothing is folded yet.
    library.Append(std::vector<MovieEntry>{{u"/m/c.avi"_s, u"Été"_s, {}, {}},
                                           {u"/m/d.avi"_s, u"Brazil"_s, {}, {}}});
    library.SetItemText(3, u"Zulu"_s);
    expectFoldedAsShown("asked for at once");
    // Renamed after the fold, then more added and folded when the events ran.
    library.SetItemText(0, u"Alien"_s);
    library.Append(u"/m/e.avi"_s, u"ÖL"_s);
    QCoreApplication::processEvents();
    expectFoldedAsShown("after the events ran");
    library.Clear();
    library.Append(u"/m/f.avi"_s, u"Fargo"_s);
    expectFoldedAsShown("after CLEAR");
}

TEST_F(MovieListViewTest, UserClicksRaiseItemClickAndSelectionFromCodeDoesNot) {
    QSignalSpy clicks(&list, &MovieListView::ItemClick);
    EXPECT_EQ(list.SelectedPosition(), 0);
    list.Select(2);
    list.Select(1);
    EXPECT_EQ(list.SelectedPosition(), 1);
    EXPECT_FALSE(list.IsSelected(2));
    EXPECT_EQ(clicks.count(), 0);

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, CentreOf(2));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 2);
    EXPECT_EQ(list.SelectedPosition(), 2);

    QSignalSpy doubleClicks(&list, &MovieListView::DblClick);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, CentreOf(1));
    EXPECT_EQ(doubleClicks.count(), 1);
}

TEST_F(MovieListViewTest, KeyDownCanSuppressTheListsOwnHandling) {
    list.Select(1);
    list.setFocus();
    QList<int> codes;
    bool consume = true;
    QObject::connect(&list, &MovieListView::KeyDown, [&](int& keyCode, Qt::KeyboardModifiers) {
        codes.append(keyCode);
        if (consume) {
            keyCode = 0;
        }
    });
    QSignalSpy clicks(&list, &MovieListView::ItemClick);

    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.SelectedPosition(), 1);
    consume = false;
    QTest::keyClick(&list, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(list.SelectedPosition(), 2);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 2);
    EXPECT_EQ(codes, (QList<int>{40, 16, 40}));  // Shift itself arrives too
}

TEST_F(MovieListViewTest, BackgroundPictureLiesFromTheListsOwnCorner) {
    // Every pixel of the picture has its own colour, so a shifted drawing cannot match.
    QImage picture(list.size(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 64 + (y / 256) * 128));
        }
    }
    list.SetBackgroundPicture(QPixmap::fromImage(picture));
    const QRect inner = list.viewport()->geometry();
    ASSERT_GT(inner.top(), 10);  // the header lies over the picture's top

    const QImage painted = list.grab().toImage();
    // Points below the two items and beside the header, in the list's own coordinates.
    for (const QPoint point :
         {inner.bottomLeft() + QPoint(3, -3), inner.bottomRight() + QPoint(-3, -3),
          QPoint(inner.center().x(), inner.bottom() - 20)}) {
        EXPECT_EQ(QColor(painted.pixel(point)), QColor(picture.pixel(point)))
            << point.x() << "," << point.y();
    }
    EXPECT_NE(QColor(painted.pixel(list.header()->geometry().center())),
              QColor(picture.pixel(list.header()->geometry().center())));
}

TEST_F(MovieListViewTest, ColumnWidthsInTwipsAndFontKeepsBold) {
    list.SetColumnWidthTwips(1, 434);
    EXPECT_NEAR(list.ColumnWidthTwips(1), 434, 1440.0 / list.logicalDpiX());
    list.SetFontName(u"Verdana"_s);
    list.SetFontSize(12);
    EXPECT_EQ(list.font().family(), u"Verdana"_s);
    EXPECT_EQ(list.font().pointSize(), 12);
    EXPECT_TRUE(list.font().bold());
    EXPECT_EQ(list.objectName(), u"lstMovie"_s);
    EXPECT_EQ(list.model()->headerData(0, Qt::Horizontal).toString(), u"Title"_s);
    EXPECT_EQ(list.model()->headerData(1, Qt::Horizontal).toString(), u"Rat"_s);
}

}  // namespace
}  // namespace flickshelf
