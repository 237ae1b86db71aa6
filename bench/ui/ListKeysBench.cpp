// The list's own keys and RANDOM in the real window over a store on disk of full records, each
// followed by its event pass (the movie shown and drawn), at 100,000 movies beside the same at
// 1,000: what a key costs must not grow with the library. And the end of the program at 100,000:
// the window closed, the lists saved, the window and the library torn down, beside a plain SQLite
// client writing the same two values.
#include "BenchReport.h"
#include "FixtureHttpServer.h"
#include "QuietStart.h"
#include "StoredLibrary.h"
#include "model/MovieFields.h"
#include "model/MovieLibrary.h"
#include "store/JoinedList.h"
#include "store/SqliteStoreOpening.h"
#include "ui/MainController.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <functional>
#include <memory>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

void SettleEvents() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The window after start-up over a stored library, the list focused.
class StoredWindow {
public:
    explicit StoredWindow(const bench::StoredLibrary& data)
        : data_(data),
          opened_(OpenSqliteStore(data.DataFolder(), ListedValueNames())),
          settings_(std::make_unique<SettingsStore>(*opened_.store)),
          library_(std::make_unique<MovieLibrary>()),
          controller_(std::make_unique<MainController>(
              *settings_, *library_, dialogs_, bench::OfflineOptions(data.DataFolder(), proxy_))) {
        controller_->Load();
        controller_->Window().show();
        List().setFocus();
        SettleEvents();
    }

    ~StoredWindow() {
        if (controller_) {
            EndProgram();
        }
        data_.RestoreMovies(*settings_);
    }

    MainController& Controller() { return *controller_; }
    MovieListView& List() { return controller_->Window().List(); }
    int Position() const { return controller_->Window().State().currentPosition; }
    bool RanQuietly() const { return bench::RanQuietly(dialogs_, proxy_); }
    QStringList ItemTexts() const { return library_->ItemTexts(); }

    // What the program does from the window's close to its end: the lists saved, then the
    // window and the library freed.
    void EndProgram() {
        controller_->Window().close();
        SettleEvents();
        controller_.reset();
        library_.reset();
    }

private:
    const bench::StoredLibrary& data_;
    test::FixtureHttpServer proxy_;
    bench::NoDialogs dialogs_;
    StoreOpenResult opened_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<MovieLibrary> library_;
    std::unique_ptr<MainController> controller_;
};

// One step of the user's per iteration, each with its event pass; `step` gets the iteration's
// number.
void EachStep(benchmark::State& state, int movies,
              const std::function<void(StoredWindow&, int)>& step) {
    StoredWindow window(bench::StoredLibrary::OfSize(movies));
    int number = 0;
    for (auto _ : state) {
        step(window, number++);
        QCoreApplication::processEvents();
    }
    if (window.Position() < 1 || !window.RanQuietly()) {
        state.SkipWithError("no movie shown, or a dialog or a request the keys do not make");
    }
    state.counters["movies"] = movies;
}

void BM_DownKey(benchmark::State& state, int movies) {
    EachStep(state, movies,
             [](StoredWindow& window, int) { QTest::keyClick(&window.List(), Qt::Key_Down); });
}

// The pane paged from the list, ten pages down, then ten up.
void BM_PageKey(benchmark::State& state, int movies) {
    EachStep(state, movies, [](StoredWindow& window, int number) {
        QTest::keyClick(&window.List(), number / 10 % 2 == 0 ? Qt::Key_PageDown : Qt::Key_PageUp);
    });
}

// From one end of the list to the other.
void BM_EndHomeKey(benchmark::State& state, int movies) {
    EachStep(state, movies, [](StoredWindow& window, int number) {
        QTest::keyClick(&window.List(), number % 2 == 0 ? Qt::Key_End : Qt::Key_Home);
    });
}

void BM_Random(benchmark::State& state, int movies) {
    EachStep(state, movies, [](StoredWindow& window, int) {
        emit window.Controller().Window().Labels().random->Clicked();
    });
}

constexpr int kSteps = 300;
#define FLICKSHELF_STEP_CASES(step, figure)                                                     \
    BENCHMARK_CAPTURE(step, 1000, 1000)->Unit(benchmark::kMillisecond)->Iterations(kSteps);     \
    BENCHMARK_CAPTURE(step, 100000, 100000)->Unit(benchmark::kMillisecond)->Iterations(kSteps); \
    FLICKSHELF_FIGURE(figure, #step "/100000", #step "/1000", "ms")

FLICKSHELF_STEP_CASES(BM_DownKey, "down-key-100000");
FLICKSHELF_STEP_CASES(BM_PageKey, "page-key-100000");
FLICKSHELF_STEP_CASES(BM_EndHomeKey, "end-home-key-100000");
FLICKSHELF_STEP_CASES(BM_Random, "random-100000");

constexpr int kExitMovies = 100000;

void BM_Exit(benchmark::State& state) {
    const bench::StoredLibrary& data = bench::StoredLibrary::OfSize(kExitMovies);
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<StoredWindow>(data);
        state.ResumeTiming();
        window->EndProgram();
        state.PauseTiming();
        window.reset();
        SettleEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Exit)->Unit(benchmark::kMillisecond)->Iterations(3);

void Check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        qFatal("plain exit write: %s: %s", what, sqlite3_errmsg(db));
    }
}

void Execute(sqlite3* db, const char* sql) {
    Check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db, sql);
}

// The two lists the end of the program writes, as UTF-8, into a table of named values in a fresh
// database set up as the store is (WAL, synchronous=FULL, 16 KiB pages) and holding them already:
// open, one transaction of two writes, close.
void BM_PlainExitWrite(benchmark::State& state) {
    const bench::StoredLibrary& data = bench::StoredLibrary::OfSize(kExitMovies);
    const QByteArray titlesValue = JoinList(StoredWindow(data).ItemTexts()).toUtf8();
    const QByteArray moviesValue = data.MoviesSetting().toUtf8();
    QTemporaryDir folder;
    const QByteArray file = (folder.path() + u"/plain.db"_s).toUtf8();
    const auto write = [&](bool create) {
        sqlite3* db = nullptr;
        Check(sqlite3_open(file.constData(), &db), db, "open");
        Execute(db, "PRAGMA page_size = 16384");
        Execute(db, "PRAGMA journal_mode = WAL");
        Execute(db, "PRAGMA synchronous = FULL");
        if (create) {
            Execute(db, "CREATE TABLE named_values (name TEXT PRIMARY KEY, value TEXT)");
        }
        Execute(db, "BEGIN");
        sqlite3_stmt* statement = nullptr;
        Check(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO named_values VALUES (?, ?)", -1,
                                 &statement, nullptr),
              db, "prepare");
        for (const auto& [name, value] :
             {std::pair{"titles", &titlesValue}, std::pair{"movies", &moviesValue}}) {
            sqlite3_bind_text(statement, 1, name, -1, SQLITE_STATIC);
            sqlite3_bind_text64(statement, 2, value->constData(),
                                static_cast<sqlite3_uint64>(value->size()), SQLITE_STATIC,
                                SQLITE_UTF8);
            Check(sqlite3_step(statement), db, "write");
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        Execute(db, "COMMIT");
        Check(sqlite3_close(db), db, "close");
    };
    write(true);
    for (auto _ : state) {
        write(false);
    }
}
BENCHMARK(BM_PlainExitWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
FLICKSHELF_FIGURE("exit-100000", "BM_Exit", "BM_PlainExitWrite", "ms");

}  // namespace
}  // namespace flickshelf
