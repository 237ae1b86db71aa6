// The matching and value rules of the SQLite store, as one table of operation sequences, each run
// against a new store in a temporary folder.
#include "StoreTestSupport.h"
#include "store/SettingsStore.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;
using test::MoviePath;
using test::RootPath;

// One operation of a rule. `keyPath` is filled for the kinds other than Reopen, `name` for Write,
// Read and InsertDwordRow, and `text` for Write and Read; the builders below leave the rest empty.
struct Step {
    enum Kind { Write, Read, InsertDwordRow, ExpectKey, ExpectNoKey, Reopen } kind;
    QString keyPath;
    QString name;
    QString text;  // written, or expected on reading
};

Step Write(const QString& keyPath, const QString& name, const QString& text) {
    return {Step::Write, keyPath, name, text};
}
// Passing `{}` as the expected text means empty: QString compares a null and an empty string as
// equal, so either result passes.
Step Reads(const QString& keyPath, const QString& name, const QString& expected) {
    return {Step::Read, keyPath, name, expected};
}
// A value of type 4 (a number), as another tool would leave it.
Step DwordRow(const QString& keyPath, const QString& name) {
    // Takes no text, because the SQL that the step runs has the number 42 as its fixed data.
    return {Step::InsertDwordRow, keyPath, name, {}};
}
Step KeyExists(const QString& keyPath) {
    return {Step::ExpectKey, keyPath, {}, {}};
}
Step NoKey(const QString& keyPath) {
    return {Step::ExpectNoKey, keyPath, {}, {}};
}
Step Reopen() {
    return {Step::Reopen, {}, {}, {}};
}

// The name becomes part of the test name, so it has to be unique in the table and made of letters,
// digits and underscores.
struct RuleCase {
    const char* name;
    std::vector<Step> steps;
};

// GoogleTest finds this by argument-dependent lookup when it prints the parameter, so a failure
// shows the case's name instead of the raw bytes of the struct.
void PrintTo(const RuleCase& ruleCase, std::ostream* out) {
    *out << ruleCase.name;
}

// Twelve characters with the NUL at index 6: a read that gives `before` shows that the five
// letters after it were dropped.
const QString kWithNul = u"before"_s + QChar(0) + u"after"_s;

// Steps run in order and build on the ones before. In the first case, the second write uses
// another spelling and the last read goes back to the first one, so it gives `/usr/winamp` just
// when both spellings reach the same value. The table is filled during static initialization:
// `kWithNul` has to stay above it, and RootPath and MoviePath must not come to depend on globals
// of their own file that are set up at run time.
const RuleCase kRuleCases[] = {
    {"NamesIgnoreLetterCase",
     {Write(RootPath(), u"Winamp_path"_s, u"/opt/winamp"_s),
      Reads(RootPath(), u"WINAMP_path"_s, u"/opt/winamp"_s),
      Write(RootPath(), u"WINAMP_path"_s, u"/usr/winamp"_s),
      Reads(RootPath(), u"Winamp_path"_s, u"/usr/winamp"_s)}},
    {"NonAsciiLettersIgnoreCase",
     {Write(RootPath(), u"ÄRGER"_s, u"1"_s), Reads(RootPath(), u"ärger"_s, u"1"_s),
      Write(MoviePath(u"ÄRGER.avi"_s), u"title"_s, u"Ärger"_s),
      Reads(MoviePath(u"ärger.AVI"_s), u"TITLE"_s, u"Ärger"_s)}},
    // The Kelvin sign folds to an ASCII letter.
    {"LettersFoldingToAsciiOnesIgnoreCase",
     {Write(MoviePath(u"\u212Aelvin.avi"_s), u"title"_s, u"Kelvin"_s),
      Reads(MoviePath(u"KELVIN.AVI"_s), u"title"_s, u"Kelvin"_s),
      Reads(MoviePath(u"kelvin.avi"_s), u"TITLE"_s, u"Kelvin"_s)}},
    {"MovieKeysDifferingInCaseShareARecord",
     {Write(MoviePath(u"Alien.avi"_s), u"title"_s, u"Alien"_s),
      Write(MoviePath(u"ALIEN.AVI"_s), u"rating"_s, u"8.5"_s),
      Reads(MoviePath(u"alien.avi"_s), u"title"_s, u"Alien"_s),
      Reads(MoviePath(u"Alien.avi"_s), u"rating"_s, u"8.5"_s)}},
    {"AbsentKeyAndAbsentValueReadEmpty",
     {Reads(RootPath(), u"font"_s, {}), Write(RootPath(), u"font"_s, u"Arial"_s),
      Reads(RootPath(), u"fontsize"_s, {}), Reads(MoviePath(u"x.avi"_s), u"title"_s, {})}},
    {"ValueOfAnotherTypeReadsEmptyUntilTheNextWrite",
     {DwordRow(RootPath(), u"poster"_s), Reads(RootPath(), u"poster"_s, {}),
      Write(RootPath(), u"POSTER"_s, u"-1"_s), Reads(RootPath(), u"poster"_s, u"-1"_s)}},
    {"TextEndsAtItsFirstNul",
     {Write(RootPath(), u"open"_s, kWithNul), Reads(RootPath(), u"open"_s, u"before"_s)}},
    {"ShorterWriteReplacesTheWholeValue",
     {Write(RootPath(), u"titles"_s, u"a much longer earlier value"_s),
      Write(RootPath(), u"titles"_s, u"ab"_s), Reads(RootPath(), u"titles"_s, u"ab"_s)}},
    {"EmptyTextIsStoredAndReadsEmpty",
     {Write(RootPath(), u"last_file"_s, u"/bin/vlc"_s), Write(RootPath(), u"last_file"_s, {}),
      Reads(RootPath(), u"last_file"_s, {}), Write(MoviePath(u"e.avi"_s), u"reviews"_s, {}),
      KeyExists(MoviePath(u"e.avi"_s))}},
    {"ReadingCreatesNoKey",
     {Reads(MoviePath(u"never.avi"_s), u"title"_s, {}), Reads(RootPath(), u"movies"_s, {}),
      NoKey(MoviePath(u"never.avi"_s)), NoKey(RootPath()), NoKey(u"Software"_s)}},
    {"WritingCreatesEveryKeyOnThePath",
     {Write(MoviePath(u"m.avi"_s), u"title"_s, u"M"_s), KeyExists(u"Software"_s),
      KeyExists(u"SOFTWARE\\vb and vba program settings"_s), KeyExists(RootPath()),
      KeyExists(MoviePath(u"M.AVI"_s)), NoKey(MoviePath(u"n.avi"_s))}},
    {"TextsKeepEveryCharacterAndOutliveTheStore",
     {Write(RootPath(), u"font"_s, u"Courier New"_s),
      Write(MoviePath(u"日本.avi"_s), u"cast"_s, u"Ä ☃ 日本語\r\nnext line\t"_s), Reopen(),
      Reads(RootPath(), u"FONT"_s, u"Courier New"_s),
      Reads(MoviePath(u"日本.avi"_s), u"cast"_s, u"Ä ☃ 日本語\r\nnext line\t"_s),
      KeyExists(RootPath())}},
};

// Each case runs as single calls and once more inside one batch, whose reads are served by
// whole-key reads from one snapshot.
class SqliteStoreRules : public ::testing::TestWithParam<std::tuple<RuleCase, bool>> {
protected:
    // Made anew for each test, so no case sees another's values. As a fixture member it outlives
    // the locals of the test body, and the store is gone before the folder is deleted.
    QTemporaryDir folder;
};

// Runs the steps of one case against one store. In a batched run the steps still call the store
// itself; the batch object is just kept alive around them.
TEST_P(SqliteStoreRules, Hold) {
    ASSERT_TRUE(folder.isValid());
    const auto& [ruleCase, batched] = GetParam();
    StoreOpenResult opened = OpenSqliteStore(folder.path(), test::kListedValueNames);
    ASSERT_EQ(opened.status, StoreOpenStatus::Opened) << opened.detail.toStdString();
    // Declared after `opened`, so it is destroyed before the store it was made on.
    std::unique_ptr<KeyValueBatch> batch;
    if (batched) {
        batch = std::make_unique<KeyValueBatch>(*opened.store);
    }
    for (size_t i = 0; i < ruleCase.steps.size(); ++i) {
        const Step& step = ruleCase.steps[i];
        // The steps share the same few checks, so without this a failure would not tell which step
        // of the case it came from.
        SCOPED_TRACE(testing::Message() << "step " << i << " " << step.keyPath.toStdString()
                                        << " / " << step.name.toStdString());
        // Bound anew on each turn, because a Reopen step replaces the store and a reference taken
        // before the loop would dangle.
        SqliteKeyValueStore& store = *opened.store;
        switch (step.kind) {
            case Step::Write:
                // Nothing is checked here; a later Read or ExpectKey step shows whether the write
                // took effect.
                store.RegistryWriteString(step.keyPath, step.name, step.text);
                break;
            case Step::Read: {
                EXPECT_EQ(store.RegistryReadString(step.keyPath, step.name), step.text);
                // Read as its stored UTF-8: the same text.
                const std::optional<QByteArray> utf8 =
                    store.RegistryReadUtf8(step.keyPath, step.name);
                // An absent key, an absent value and a value of another type must give an empty
                // text here, not `nullopt`. The assertion also ends the test before an empty
                // optional could be dereferenced below.
                ASSERT_TRUE(utf8.has_value());
                EXPECT_EQ(QString::fromUtf8(*utf8), step.text);
                break;
            }
            case Step::InsertDwordRow:
                // Goes through a second connection while the store is open. %1 and %3 are the
                // case-folded key path and name, %2 and %4 the same texts as spelled in the step.
                // The folded forms have to agree with the store's own: the later write to `POSTER`
                // must land on the row inserted for `poster`.
                ASSERT_TRUE(test::RunRawSql(
                    folder.path(),
                    u"INSERT INTO registry_keys VALUES ('%1', '%2');"
                    u"INSERT INTO registry_values VALUES ('%1', '%3', '%2', '%4', 4, 42)"_s.arg(
                        step.keyPath.toCaseFolded(), step.keyPath, step.name.toCaseFolded(),
                        step.name)));
                break;
            case Step::ExpectKey:
                EXPECT_TRUE(store.HasKey(step.keyPath));
                break;
            case Step::ExpectNoKey:
                EXPECT_FALSE(store.HasKey(step.keyPath));
                break;
            case Step::Reopen:
                // The batch was made on the store, so it has to end before the store does.
                batch.reset();
                // Without this the assignment below would open the second store while the first
                // still existed, as its right side is evaluated first. The reads that follow are
                // meant to come from the file.
                opened.store.reset();
                opened = OpenSqliteStore(folder.path(), test::kListedValueNames);
                ASSERT_EQ(opened.status, StoreOpenStatus::Opened);
                if (batched) {
                    // The steps after a reopening need a batch on the new store, or the rest of a
                    // batched case would run as single calls.
                    batch = std::make_unique<KeyValueBatch>(*opened.store);
                }
                break;
        }
    }
}

// Combine pairs each case with false and true, so a new row in the table gives two tests.
INSTANTIATE_TEST_SUITE_P(Table, SqliteStoreRules,
                         ::testing::Combine(::testing::ValuesIn(kRuleCases), ::testing::Bool()),
                         [](const auto& testCase) {
                             // The suffix keeps the two runs apart, for example
                             // `NamesIgnoreLetterCase` and `NamesIgnoreLetterCaseInABatch`;
                             // GoogleTest rejects duplicate names.
                             return std::string(std::get<0>(testCase.param).name) +
                                    (std::get<1>(testCase.param) ? "InABatch" : "");
                         });

// Bytes that are no UTF-8 (another tool's) read as a text with replacement characters, and are
// not handed over as UTF-8.
TEST(SqliteStore, BytesThatAreNoUtf8AreNotHandedOverAsUtf8) {
    QTemporaryDir folder;
    // Has to come before the raw SQL: RunRawSql opens an existing file and creates none, and the
    // inserts need the tables to be there.
    StoreOpenResult opened = OpenSqliteStore(folder.path(), test::kListedValueNames);
    // The data is `a/` and then the first two bytes of a three-byte UTF-8 sequence, so it breaks
    // off in the middle of a character. The value type is 1 and not the 4 of DwordRow, so it is
    // read as text.
    ASSERT_TRUE(test::RunRawSql(
        folder.path(),
        u"INSERT INTO registry_keys VALUES ('%1', '%2');"
        u"INSERT INTO registry_values VALUES ('%1', 'movies', '%2', 'movies', 1, x'612fe282');"_s
            .arg(RootPath().toCaseFolded(), RootPath())));

    EXPECT_EQ(opened.store->RegistryReadUtf8(RootPath(), u"movies"_s), std::nullopt);
    // The expected text is decoded by Qt from the same four bytes, so the test does not fix how
    // many replacement characters the broken end gives.
    EXPECT_EQ(opened.store->RegistryReadString(RootPath(), u"movies"_s),
              QString::fromUtf8("a/\xe2\x82"));
}

TEST(SqliteStore, TenMegabyteValueSurvivesWhole) {
    QTemporaryDir folder;
    QString big;
    big.reserve(10 * 1024 * 1024);
    while (big.size() < 10 * 1024 * 1024) {
        big += u"line %1 of the reviews with é and ☃\r\n"_s.arg(big.size());
    }
    {
        // The inner scope ends this store before the next one opens, so the value has to come back
        // from the file.
        StoreOpenResult opened = OpenSqliteStore(folder.path(), test::kListedValueNames);
        opened.store->RegistryWriteString(MoviePath(u"big.avi"_s), u"reviews"_s, big);
    }
    StoreOpenResult reopened = OpenSqliteStore(folder.path(), test::kListedValueNames);
    ASSERT_EQ(reopened.status, StoreOpenStatus::Opened);
    // Compared inside EXPECT_TRUE so that a failure does not print two texts of ten megabytes.
    EXPECT_TRUE(reopened.store->RegistryReadString(MoviePath(u"big.avi"_s), u"reviews"_s) == big);
}

TEST(SqliteStore, SettingsLieInTheRootKeyAndRecordsOneLevelBelowIt) {
    QTemporaryDir folder;
    StoreOpenResult opened = OpenSqliteStore(folder.path(), test::kListedValueNames);
    ASSERT_EQ(opened.status, StoreOpenStatus::Opened);
    SettingsStore settings(*opened.store);
    settings.WriteSetting(u"font"_s, u"Arial"_s);
    settings.WriteMovieValue(u"title"_s, u"Night Train.avi"_s, u"Night Train"_s);

    // The paths are spelled out instead of taken from RootPath and MoviePath, so the check does
    // not move along with a change to those helpers. The movie's file name is the last part of its
    // key path, and `title` is a value in that key.
    KeyValueStore& raw = *opened.store;
    EXPECT_EQ(
        raw.RegistryReadString(u"Software\\VB and VBA Program Settings\\Reelnook"_s, u"font"_s),
        u"Arial"_s);
    EXPECT_EQ(
        raw.RegistryReadString(
            u"Software\\VB and VBA Program Settings\\Reelnook\\Night Train.avi"_s, u"title"_s),
        u"Night Train"_s);
}

}  // namespace
}  // namespace flickshelf

namespace flickshelf {
namespace {

// The index of the values the list shows is made over the names the store is opened with, in
// the very form stores made by earlier builds hold it (a changed condition would leave their
// index unused), and reads of those values give what was written.
TEST(SqliteStore, ShownValuesIndexCoversTheNamesItIsOpenedWith) {
    QTemporaryDir folder;
    {
        // `Title` is given with a capital on purpose: the index text expected below holds the
        // folded `title`.
        StoreOpenResult opened =
            OpenSqliteStore(folder.path(), {QStringLiteral("Title"), QStringLiteral("rating")});
        ASSERT_EQ(opened.status, StoreOpenStatus::Opened);
        opened.store->RegistryWriteString(MoviePath(u"a.avi"_s), u"TITLE"_s, u"A"_s);
        EXPECT_EQ(opened.store->RegistryReadString(MoviePath(u"a.avi"_s), u"title"_s), u"A"_s);
    }
    // By now the store is closed. The test looks at the file through a read-only connection of its
    // own, which cannot change what it checks.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(StoreFilePath(folder.path())).constData(), &db,
                              SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    const auto closeDb = qScopeGuard([db] { sqlite3_close(db); });
    sqlite3_stmt* statement = nullptr;
    // SQLite keeps the text of the CREATE statement in `sqlite_master`, so the comparison below
    // also covers the order of the columns and names.
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name = 'registry_values_shown'",
                           -1, &statement, nullptr),
        SQLITE_OK);
    // Guards run in reverse order, so the statement is finalized before the connection closes;
    // `sqlite3_close` refuses while a statement is still open.
    const auto finalize = qScopeGuard([statement] { sqlite3_finalize(statement); });
    // If there is no index of that name, the step gives SQLITE_DONE and the test stops here,
    // before a column is read.
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                 "CREATE INDEX registry_values_shown ON registry_values (folded_key_path, "
                 "folded_value_name, value_type, data) WHERE folded_value_name IN ('title', "
                 "'rating')");
}

}  // namespace
}  // namespace flickshelf
