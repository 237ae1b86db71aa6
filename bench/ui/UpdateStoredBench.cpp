// "Update IMDB Information" over a library whose movies are all stored already, in the real
// window over the SQLite store on disk, from the menu command to its closing message: every movie
// is shown from its record in turn. Beside it, the physical least the batch reads: one SQLite
// query of every movie's seven record values, on a fresh connection to the same file. The
// resident memory before and after the batch and its peak meanwhile stand beside the time. The
// library is rebuilt from "movies" as on every start, or (rescanned) found only by the rescan of
// the stored folder, as after an end without saving: its movies are then shown through their
// stored records rather than from the library's memory.
#include "BenchReport.h"
#include "FixtureHttpServer.h"
#include "QuietStart.h"
#include "StoredLibrary.h"
#include "model/MovieFields.h"
#include "store/SqliteHandles.h"
#include "store/SqliteStoreOpening.h"
#include "ui/MainController.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>

#include <sqlite3.h>

#include <memory>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

const QString kAllGathered = u"IMDB information has been gathered for all movies!"_s;

// Dialogs that remember the messages shown and answer every question as a cancel.
class AnsweringDialogs final : public Dialogs {
public:
    QStringList messages;
    int questions = 0;

    void ShowMessage(const QString& text, Icon) override { messages.append(text); }
    bool AskYesNo(const QString&, Icon) override { return ++questions, false; }
    QString InputBox(const QString&, const QString&) override { return ++questions, QString(); }
    QString PickFolder(const QString&) override { return ++questions, QString(); }
    QString OpenFile(const QString&, const QStringList&, const QString&) override {
        return ++questions, QString();
    }
};

void SettleEvents() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

enum class Start { Rebuilt, Rescanned };

void UpdateStored(benchmark::State& state, int movies, Start start) {
    const bench::StoredLibrary& data = bench::StoredLibrary::OfSize(movies);
    test::FixtureHttpServer proxy;
    double growthMiB = 0;
    double peakGrowthMiB = 0;
    SettleEvents();
    for (auto _ : state) {
        state.PauseTiming();
        AnsweringDialogs dialogs;
        StoreOpenResult opened = OpenSqliteStore(data.DataFolder(), ListedValueNames());
        SettingsStore settings(*opened.store);
        if (start == Start::Rescanned) {
            settings.WriteSetting(u"movies"_s, QString());
        }
        auto library = std::make_unique<MovieLibrary>();
        auto controller = std::make_unique<MainController>(
            settings, *library, dialogs, bench::OfflineOptions(data.DataFolder(), proxy));
        controller->Load();
        SettleEvents();
        const double before = bench::ResidentMiB();
        bench::ResetPeakResident();
        state.ResumeTiming();

        controller->Window().Menu().settingsUpdateImdb->trigger();

        state.PauseTiming();
        growthMiB += bench::ResidentMiB() - before;
        peakGrowthMiB += bench::PeakResidentMiB() - before;
        const MainWindow& window = controller->Window();
        const bool whole =
            library->Count() == data.Movies() && window.State().currentPosition == data.Movies() &&
            window.Caption() == u"Flickshelf"_s && dialogs.messages == QStringList{kAllGathered} &&
            dialogs.questions == 0 && proxy.RequestCount() == 0 &&
            proxy.ConnectRequests().isEmpty();
        controller.reset();
        library.reset();
        data.RestoreMovies(settings);
        opened.store.reset();
        SettleEvents();
        if (!whole) {
            state.SkipWithError("the batch did not show every stored movie quietly");
        }
        state.ResumeTiming();
    }
    state.counters["movies"] = static_cast<double>(data.Movies());
    state.counters["rss_growth_mib"] =
        benchmark::Counter(growthMiB, benchmark::Counter::kAvgIterations);
    state.counters["peak_growth_mib"] =
        benchmark::Counter(peakGrowthMiB, benchmark::Counter::kAvgIterations);
}

// Every movie's seven record values in one query, stepped to its end with each value read.
void RecordValuesQuery(benchmark::State& state, int movies) {
    const bench::StoredLibrary& data = bench::StoredLibrary::OfSize(movies);
    const QByteArray path = QFile::encodeName(StoreFilePath(data.DataFolder()));
    for (auto _ : state) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(path.constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
        const SqliteConnection db(raw);
        SqliteStatement query = PrepareStatement(
            db.get(),
            "SELECT folded_key_path, data FROM registry_values WHERE folded_value_name IN"
            " ('title', 'rating', 'synopsis', 'cast', 'picture', 'plot', 'reviews')");
        qint64 rows = 0;
        qint64 bytes = 0;
        while (query && sqlite3_step(query.get()) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_blob(query.get(), 1));
            bytes += sqlite3_column_bytes(query.get(), 1);
            ++rows;
        }
        benchmark::DoNotOptimize(bytes);
        if (rows < qint64{7} * data.Movies()) {
            state.SkipWithError("the query did not read every movie's record");
        }
    }
}

// A batch takes up to minutes: one run each, the query repeated.
#define FLICKSHELF_UPDATE_STORED_CASES(movies)                                      \
    void BM_RecordValuesQuery_##movies(benchmark::State& state) {                   \
        RecordValuesQuery(state, movies);                                           \
    }                                                                               \
    BENCHMARK(BM_RecordValuesQuery_##movies)                                        \
        ->Unit(benchmark::kMillisecond)                                             \
        ->UseRealTime()                                                             \
        ->Iterations(1)                                                             \
        ->Repetitions(3);                                                           \
    void BM_UpdateStored_##movies(benchmark::State& state) {                        \
        UpdateStored(state, movies, Start::Rebuilt);                                \
    }                                                                               \
    BENCHMARK(BM_UpdateStored_##movies)                                             \
        ->Unit(benchmark::kMillisecond)                                             \
        ->UseRealTime()                                                             \
        ->Iterations(1);                                                            \
    FLICKSHELF_FIGURE("update all, " #movies " stored", "BM_UpdateStored_" #movies, \
                      "BM_RecordValuesQuery_" #movies, "ms")

FLICKSHELF_UPDATE_STORED_CASES(10000);
FLICKSHELF_UPDATE_STORED_CASES(100000);

void BM_UpdateStoredRescanned_100000(benchmark::State& state) {
    UpdateStored(state, 100000, Start::Rescanned);
}
BENCHMARK(BM_UpdateStoredRescanned_100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
FLICKSHELF_FIGURE("update all, 100000 stored, rescanned", "BM_UpdateStoredRescanned_100000",
                  "BM_RecordValuesQuery_100000", "ms");

}  // namespace
}  // namespace flickshelf
