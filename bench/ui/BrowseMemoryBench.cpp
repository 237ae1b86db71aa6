// Browsing a library of 100,000 stored movies as a user does: the real window over the SQLite
// store on disk, the Down key in the movie list 20,000 times, each key followed by its event
// pass (the movie shown and drawn). The figure is the resident memory after the last key beside
// the one after start-up; the time of a key stands beside them.
#include "FixtureHttpServer.h"
#include "QuietStart.h"
#include "StoredLibrary.h"
#include "model/MovieFields.h"
#include "store/SqliteStoreOpening.h"
#include "ui/MainController.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <memory>

namespace flickshelf {
namespace {

constexpr int kLibrarySize = 100000;
constexpr int kMoviesShown = 20000;

void SettleEvents() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void BM_Browse20000Of100000(benchmark::State& state) {
    const bench::StoredLibrary& data = bench::StoredLibrary::OfSize(kLibrarySize);
    test::FixtureHttpServer proxy;
    bench::NoDialogs dialogs;
    double startMiB = 0;
    double afterMiB = 0;
    double peakMiB = 0;
    double keysMs = 0;
    SettleEvents();
    for (auto _ : state) {
        state.PauseTiming();
        StoreOpenResult opened = OpenSqliteStore(data.DataFolder(), ListedValueNames());
        SettingsStore settings(*opened.store);
        auto library = std::make_unique<MovieLibrary>();
        auto controller = std::make_unique<MainController>(
            settings, *library, dialogs, bench::OfflineOptions(data.DataFolder(), proxy));
        controller->Load();
        controller->Window().show();
        controller->Window().List().setFocus();
        SettleEvents();
        startMiB += bench::ResidentMiB();
        bench::ResetPeakResident();
        state.ResumeTiming();
        QElapsedTimer keys;
        keys.start();

        for (int key = 1; key < kMoviesShown; ++key) {
            QTest::keyClick(&controller->Window().List(), Qt::Key_Down);
            QCoreApplication::processEvents();
        }

        keysMs += static_cast<double>(keys.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        afterMiB += bench::ResidentMiB();
        peakMiB += bench::PeakResidentMiB();
        const bool browsed = controller->Window().State().currentPosition == kMoviesShown &&
                             bench::RanQuietly(dialogs, proxy);
        controller.reset();
        library.reset();
        data.RestoreMovies(settings);
        opened.store.reset();
        SettleEvents();
        if (!browsed) {
            state.SkipWithError("the keys did not show 20,000 movies quietly");
        }
        state.ResumeTiming();
    }
    state.counters["start_mib"] = benchmark::Counter(startMiB, benchmark::Counter::kAvgIterations);
    state.counters["after_mib"] = benchmark::Counter(afterMiB, benchmark::Counter::kAvgIterations);
    state.counters["growth_mib"] =
        benchmark::Counter(afterMiB - startMiB, benchmark::Counter::kAvgIterations);
    state.counters["peak_mib"] = benchmark::Counter(peakMiB, benchmark::Counter::kAvgIterations);
    state.counters["key_ms"] =
        benchmark::Counter(keysMs / (kMoviesShown - 1), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_Browse20000Of100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace flickshelf
