// The joined list written in one pass from its entries, against the joined text and its
// UTF-8 as Qt encodes them, on its own and through the SQLite store.
#include "StoreTestSupport.h"
#include "store/JoinedList.h"
#include "store/SettingsStore.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

const QChar kHighSurrogate(0xD83C);
const QChar kLowSurrogate(0xDFAC);

struct JoinCase {
    const char* name;
    QStringList entries;
};

void PrintTo(const JoinCase& joinCase, std::ostream* out) {
    *out << joinCase.name;
}

QList<QStringView> ViewsOf(const QStringList& entries) {
    return {entries.begin(), entries.end()};
}

class JoinedListTest : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinedListTest, OnePassGivesTheJoinedTextAndItsUtf8) {
    const QStringList& entries = GetParam().entries;
    const QString joined = JoinList(entries);
    EXPECT_EQ(JoinViews(ViewsOf(entries)), joined);
    EXPECT_EQ(JoinListUtf8(ViewsOf(entries)), joined.toUtf8());
}

TEST_P(JoinedListTest, StoredAsTheJoinedTextWouldBe) {
    const QStringList& entries = GetParam().entries;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    StoreOpenResult opened = OpenSqliteStore(folder.path(), test::kListedValueNames);
    ASSERT_NE(opened.store, nullptr);
    SettingsStore store(*opened.store);
    store.WriteSetting(u"joined"_s, JoinList(entries));
    store.WriteSetting(u"movies"_s, u"an older list"_s);
    store.WriteJoinedSetting(u"movies"_s, ViewsOf(entries));
    EXPECT_EQ(store.ReadSetting(u"movies"_s), store.ReadSetting(u"joined"_s));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, JoinedListTest,
    testing::Values(
        JoinCase{"None", {}}, JoinCase{"OneEmpty", {u""_s}},
        JoinCase{"EmptyOnes", {u""_s, u""_s, u"/m/a.avi"_s, u""_s}},
        JoinCase{"Ascii", {u"/m/a.avi"_s, u"/m/b/Heat (1995).AVI"_s}},
        JoinCase{"AccentsAndScripts", {u"/m/Amélie.avi"_s, u"/m/Ōkami.avi"_s, u"/m/a.avi"_s}},
        JoinCase{"SurrogatePair",
                 {u"/m/"_s + kHighSurrogate + kLowSurrogate + u".avi"_s, u"/m/b.avi"_s}},
        // A separator lies between halves of different entries: each is a lone half.
        JoinCase{"LoneHalvesAtTheEnds", {u"/m/a"_s + kHighSurrogate, kLowSurrogate + u"b.avi"_s}},
        JoinCase{"NonAsciiLast", {u"/m/a.avi"_s, u"/m/ß"_s}},
        // The last unit of one byte, the first and last of two, the first of three, the last
        // units of the plane.
        JoinCase{"EncodingEdges",
                 {QString(QChar(0x7F)), QString(QChar(0x80)) + QChar(0x7FF) + QChar(0x800),
                  QString(QChar(0xFFFD)) + QChar(0xFFFE) + QChar(0xFFFF)}},
        // Three bytes for every unit: the buffer sized for ASCII grows again and again.
        JoinCase{"AllThreeBytes", QStringList(40, u"/映画/東京物語.avi"_s)},
        // Long enough to be encoded in pieces, with every kind of entry at their edges.
        JoinCase{"LongInPieces",
                 [] {
                     const QStringList kinds = {
                         u"/m/a.avi"_s,
                         u""_s,
                         u"/m/Amélie.avi"_s,
                         kLowSurrogate + u"b.avi"_s,
                         u"/m/"_s + kHighSurrogate + kLowSurrogate + u".avi"_s,
                         u"/映画/東京物語.avi"_s,
                         u"/m/a"_s + kHighSurrogate};
                     QStringList entries;
                     for (qsizetype i = 0; i < 3 * kLeastEntriesForThreads + 5; ++i) {
                         entries.append(QString::number(i) + kinds[i % kinds.size()]);
                     }
                     return entries;
                 }()}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace flickshelf
