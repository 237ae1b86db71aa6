#include "child/PosterKillBytes.h"
#include "model/MovieFields.h"
#include "store/SettingsStore.h"
#include "store/SqliteStoreOpening.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

QByteArray ContentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A lookup killed while its poster is written, before or after the poster is named: the movies
// looked up before keep whole records naming their whole posters, the movie under way has no
// value stored, and the folder holds no poster name that is not a whole poster.
TEST(PosterCrashTest, AKillWhileAPosterIsWrittenLeavesWholeRecordsAndWholePosters) {
    const struct {
        const char* killPoint;
        QStringList posterNames;  // the named posters the kill leaves, in number order
    } cases[] = {
        {"staged", {u"1.jpg"_s, u"2.jpg"_s}},
        {"placed", {u"1.jpg"_s, u"2.jpg"_s, u"3.jpg"_s}},  // named, but named by no record
    };
    const QStringList names = {u"title"_s,   u"rating"_s, u"synopsis"_s, u"cast"_s,
                               u"picture"_s, u"plot"_s,   u"reviews"_s};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.killPoint);
        QTemporaryDir folder;
        QProcess child;
        child.start(QString::fromUtf8(FLICKSHELF_POSTER_KILL_CHILD),
                    {folder.path(), QString::fromLatin1(c.killPoint)});
        ASSERT_TRUE(child.waitForStarted());
        ASSERT_TRUE(child.waitForFinished(60000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardError().data();

        const QString posterFolder = folder.path() + u"/Thumbs/"_s;
        const QStringList posters =
            QDir(posterFolder).entryList({u"*.jpg"_s}, QDir::Files, QDir::Name);
        EXPECT_EQ(posters, c.posterNames);
        for (int number = 1; number <= posters.size(); ++number) {
            EXPECT_EQ(ContentOf(posterFolder + u"%1.jpg"_s.arg(number)), test::PosterBytes(number))
                << number;
        }
        StoreOpenResult opened = OpenSqliteStore(folder.path(), ListedValueNames());
        ASSERT_EQ(opened.status, StoreOpenStatus::Opened) << opened.detail.toStdString();
        SettingsStore store(*opened.store);
        for (int movie = 1; movie <= 5; ++movie) {
            const QString key = test::KilledMovieKey(movie);
            const bool looked = movie < 3;
            for (const QString& name : names) {
                const QString expected = !looked ? QString()
                                         : name == u"picture"_s
                                             ? posterFolder + u"%1.jpg"_s.arg(movie)
                                             : u"%1 of %2"_s.arg(name, key);
                EXPECT_EQ(store.ReadMovieValue(name, key), expected)
                    << key.toStdString() << " " << name.toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace flickshelf
