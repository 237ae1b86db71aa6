// The listed values of every movie read in one pass give what the keyed reads give, value for
// value, on records as this program and other tools leave them.
#include "StoreTestSupport.h"
#include "store/SettingsStore.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;
using test::MoviePath;

// Inserts a value row as another tool may write it: `type` and `dataSql` (an SQL literal, so a
// number stays a number in SQLite's own storage).
QString RawValueSql(const QString& keyPath, const QString& name, int type, const QString& dataSql) {
    return u"INSERT OR IGNORE INTO registry_keys VALUES ('%1', '%2');"
           u"INSERT OR REPLACE INTO registry_values VALUES ('%1', '%3', '%2', '%4', %5, %6);"_s.arg(
               keyPath.toCaseFolded(), keyPath, name.toCaseFolded(), name, QString::number(type),
               dataSql);
}

class ShownValuesBulkReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        StoreOpenResult opened = OpenSqliteStore(folder.path(), test::kListedValueNames);
        ASSERT_EQ(opened.status, StoreOpenStatus::Opened);
        SettingsStore store(*opened.store);
        const KeyValueBatch batch = store.Batch();
        store.WriteMovieValue(u"title"_s, u"plain.avi"_s, u"Plain"_s);
        store.WriteMovieValue(u"rating"_s, u"plain.avi"_s, u"7.5"_s);
        store.WriteMovieValue(u"plot"_s, u"plain.avi"_s, u"Not listed."_s);
        store.WriteMovieValue(u"title"_s, u"blank.avi"_s, QString());
        store.WriteMovieValue(u"rating"_s, u"blank.avi"_s, u"   "_s);
        store.WriteMovieValue(u"rating"_s, u"ratedonly.avi"_s, u"3"_s);
        store.WriteMovieValue(u"TITLE"_s, u"Upper Case.AVI"_s, u"Spelled Up"_s);
        store.WriteMovieValue(u"title"_s, u"été.avi"_s, u"Summer"_s);
        store.WriteMovieValue(u"title"_s, u"nul.avi"_s, u"Before\u0000after"_s);
        store.WriteMovieValue(u"plot"_s, u"plotonly.avi"_s, u"Only a plot."_s);
        // The root key's own values are no movie's.
        store.WriteSetting(u"title"_s, u"A setting"_s);
    }

    QTemporaryDir folder;
};

TEST_F(ShownValuesBulkReadTest, GivesWhatTheKeyedReadsGive) {
    ASSERT_TRUE(test::RunRawSql(
        folder.path(), RawValueSql(MoviePath(u"number.avi"_s), u"title"_s, 1, u"42"_s) +
                           RawValueSql(MoviePath(u"number.avi"_s), u"rating"_s, 1, u"6.5"_s) +
                           RawValueSql(MoviePath(u"dword.avi"_s), u"title"_s, 4, u"42"_s) +
                           RawValueSql(MoviePath(u"dword.avi"_s), u"rating"_s, 3, u"x'41'"_s) +
                           RawValueSql(MoviePath(u"blob.avi"_s), u"title"_s, 1, u"x'426c6f62'"_s) +
                           RawValueSql(MoviePath(u"null.avi"_s), u"title"_s, 1, u"NULL"_s)));
    StoreOpenResult opened = OpenSqliteStore(folder.path(), test::kListedValueNames);
    ASSERT_EQ(opened.status, StoreOpenStatus::Opened);
    SettingsStore store(*opened.store);
    // Listed twice and in other letter cases; absent records; the same record twice in a row.
    const QStringList movieKeys = {
        u"plain.avi"_s,  u"blank.avi"_s, u"ratedonly.avi"_s, u"upper case.avi"_s,
        u"ÉTÉ.avi"_s,    u"nul.avi"_s,   u"plotonly.avi"_s,  u"absent.avi"_s,
        u"number.avi"_s, u"dword.avi"_s, u"blob.avi"_s,      u"null.avi"_s,
        u"PLAIN.AVI"_s,  u"plain.avi"_s, QString(),          u"x\\plain.avi"_s,
    };

    const QList<QStringView> keyViews(movieKeys.begin(), movieKeys.end());
    const QStringList bulk = store.ReadMovieValues(keyViews, test::kListedValueNames);
    // The other spellings of the names read alike.
    const QStringList bulkUpper = store.ReadMovieValues(keyViews, {u"TITLE"_s, u"Rating"_s});

    ASSERT_EQ(bulk.size(), movieKeys.size() * 2);
    for (qsizetype i = 0; i < movieKeys.size(); ++i) {
        for (qsizetype n = 0; n < 2; ++n) {
            const QString keyed = store.ReadMovieValue(test::kListedValueNames[n], movieKeys[i]);
            EXPECT_EQ(bulk[i * 2 + n], keyed) << movieKeys[i].toStdString() << " " << n;
            EXPECT_EQ(bulkUpper[i * 2 + n], keyed) << movieKeys[i].toStdString() << " " << n;
        }
    }
    // What the keyed reads give, spelled out for the cases that matter.
    EXPECT_EQ(bulk.mid(0, 2), (QStringList{u"Plain"_s, u"7.5"_s}));
    EXPECT_EQ(bulk.mid(2, 2), (QStringList{QString(), u"   "_s}));
    EXPECT_EQ(bulk[3 * 2], u"Spelled Up"_s);
    EXPECT_EQ(bulk[4 * 2], u"Summer"_s);
    EXPECT_EQ(bulk[5 * 2], u"Before"_s);
    EXPECT_EQ(bulk.mid(8 * 2, 2), (QStringList{u"42"_s, u"6.5"_s}));
    EXPECT_EQ(bulk.mid(9 * 2, 2), (QStringList{QString(), QString()}));
    EXPECT_EQ(bulk[10 * 2], u"Blob"_s);
    EXPECT_EQ(bulk.mid(12 * 2, 4), (QStringList{u"Plain"_s, u"7.5"_s, u"Plain"_s, u"7.5"_s}));

    // Thousands of names are folded in pieces on a few threads: the same values, in order.
    QList<QStringView> manyViews;
    QStringList manyExpected;
    for (int round = 0; round < 400; ++round) {
        manyViews.append(keyViews);
        manyExpected.append(bulk);
    }
    EXPECT_EQ(store.ReadMovieValues(manyViews, test::kListedValueNames), manyExpected);
}

// A name outside the shown values has no index to read from: the keyed reads serve it.
TEST_F(ShownValuesBulkReadTest, OtherNamesAreReadKeyByKey) {
    StoreOpenResult opened = OpenSqliteStore(folder.path(), test::kListedValueNames);
    SettingsStore store(*opened.store);

    EXPECT_EQ(store.ReadMovieValues({u"plain.avi"_s, u"plotonly.avi"_s, u"absent.avi"_s},
                                    {u"title"_s, u"plot"_s}),
              (QStringList{u"Plain"_s, u"Not listed."_s, QString(), u"Only a plot."_s, QString(),
                           QString()}));
}

}  // namespace
}  // namespace flickshelf
