#include "store/SettingsStore.h"
#include "store/SqliteStoreOpening.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// A batch killed in the middle of a movie's lookup: every movie looked up before is stored whole,
// the movie under way is absent, none is left with part of its record.
TEST(BatchDurabilityTest, AKillInTheMiddleOfABatchLeavesWholeRecordsOnly) {
    QTemporaryDir folder;
    QProcess child;
    child.start(QString::fromUtf8(FLICKSHELF_BATCH_KILL_CHILD), {folder.path()});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardError().data();

    StoreOpenResult opened = OpenSqliteStore(folder.path());
    ASSERT_EQ(opened.status, StoreOpenStatus::Opened) << opened.detail.toStdString();
    SettingsStore store(*opened.store);
    const QStringList names = {u"title"_s,   u"rating"_s, u"synopsis"_s, u"cast"_s,
                               u"picture"_s, u"plot"_s,   u"reviews"_s};
    for (int movie = 1; movie <= 5; ++movie) {
        const QString key = u"Movie %1.avi"_s.arg(movie);
        const bool looked = movie < 3;
        for (const QString& name : names) {
            EXPECT_EQ(store.ReadMovieValue(name, key),
                      looked ? u"%1 of %2"_s.arg(name, key) : QString())
                << key.toStdString() << " " << name.toStdString();
        }
    }
}

}  // namespace
}  // namespace flickshelf
