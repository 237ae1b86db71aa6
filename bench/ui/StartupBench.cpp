// The window's start-up over a stored library with full records and a stored folder that holds
// the same files (folders of a hundred movies with varied names), as on every start after the
// first, for 30,000 and 100,000 movies:
//  - startup: in this process, from opening the store file on disk (a fresh connection each
//    time) through the event pass that draws the first movie, with the growth of the resident
//    memory beside it;
//  - startup-process: the real program under the offscreen platform, from its exec until it
//    has drawn the first movie, with its peak resident memory, warm and with the store file
//    dropped from the page cache;
//  - startup-process-x: the same on an X server (a virtual one the benchmark starts on a free
//    display; skipped without Xvfb) through the xcb platform;
//  - startup-after-update: on that X server, from the exec until the window is drawn with the
//    welcome text, over a store as an earlier build left it, without the index of shown values
//    (the first movie's time beside it);
//  - startup-process-x-1: the start on X with a library of one movie, the floor of the others.
// The baseline of both is the physical least a start-up reads: one SQLite query for the title
// and the rating of every movie, on a fresh connection to the same file.
#include "BenchReport.h"
#include "CollectionGenerator.h"
#include "FixtureHttpServer.h"
#include "QuietStart.h"
#include "lookup/PosterStore.h"
#include "model/LibraryPersistence.h"
#include "model/MovieFields.h"
#include "store/JoinedList.h"
#include "store/SqliteSchema.h"
#include "store/SqliteStoreOpening.h"
#include "ui/MainController.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// The program's data folder below XDG_DATA_HOME, as its application name makes it.
const QString kDataFolderName = u"Reelnook"_s;
// A start that has not drawn its first movie by then is stuck.
constexpr int kLongestStartMs = 60000;

// The first movie's poster: a small picture as a lookup would have saved it.
void WritePoster(const QString& path) {
    QImage poster(214, 317, QImage::Format_RGB32);
    QPainter painter(&poster);
    QLinearGradient gradient(0, 0, 214, 317);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(poster.rect(), gradient);
    painter.end();
    QDir().mkpath(QFileInfo(path).path());
    poster.save(path, "JPG");
}

qint64 ResidentBytes() {
    QFile status(u"/proc/self/statm"_s);
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    return status.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// The data folder of a second start, made once per size: the store with the library (synopsis
// ~300, cast ~1,000, plot ~2,000, reviews ~5,000 characters), the quiet settings and the
// collection's folder in "dirs2scan", the movie files and the first poster.
class SecondStart {
public:
    explicit SecondStart(int movies) : movies_(movies) {
        StoreOpenResult opened = OpenSqliteStore(DataFolder(), ListedValueNames());
        SettingsStore settings(*opened.store);
        const QString posters = PosterFolder(DataFolder());
        // Folders of a hundred movies each, below one folder in "dirs2scan".
        const QString root = QDir(home_.path()).filePath(u"Movies"_s);
        const QStringList paths = bench::WriteCollection(
            root, {.folders = (movies + 99) / 100, .moviesPerFolder = std::min(movies, 100)});
        const KeyValueBatch batch = settings.Batch();
        for (int i = 0; i < paths.size(); ++i) {
            const QString movieKey = MovieKeyOf(paths[i]);
            bench::WriteRecord(settings, movieKey, bench::RecordOf(i),
                               posters + u"%1.jpg"_s.arg(i + 1));
        }
        WritePoster(posters + u"1.jpg"_s);
        movies_text_ = JoinList(paths);
        settings.WriteSetting(u"movies"_s, movies_text_);
        settings.WriteSetting(u"dirs2scan"_s, QDir::toNativeSeparators(root));
        bench::StoreQuietSettings(settings, DataFolder());
        // What was just written reaches the disk now, so no start below waits behind its writeback.
        ::sync();
    }

    // XDG_DATA_HOME of the program.
    QString Home() const { return home_.path(); }
    QString DataFolder() const { return QDir(home_.path()).filePath(kDataFolderName); }
    int Movies() const { return movies_; }

    // The rescan writes only what it added to "movies"; closing the window would write the whole
    // list back, so the next start finds it again.
    void RestoreMovies() {
        StoreOpenResult opened = OpenSqliteStore(DataFolder(), ListedValueNames());
        SettingsStore(*opened.store).WriteSetting(u"movies"_s, movies_text_);
    }

    // Drops the store file's pages from the page cache, as after a reboot.
    void DropStoreFromPageCache() const {
        const int fd = ::open(QFile::encodeName(StoreFilePath(DataFolder())).constData(), O_RDONLY);
        if (fd >= 0) {
            ::fdatasync(fd);
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
        }
    }

private:
    QTemporaryDir home_;
    int movies_;
    QString movies_text_;
};

SecondStart& Data(int movies) {
    static std::map<int, std::unique_ptr<SecondStart>> data;
    std::unique_ptr<SecondStart>& entry = data[movies];
    if (!entry) {
        entry = std::make_unique<SecondStart>(movies);
    }
    return *entry;
}

// Deletions and posted events of one start must not run inside the next one's time.
void SettleEvents() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void Startup(benchmark::State& state, int movies) {
    SecondStart& data = Data(movies);
    test::FixtureHttpServer proxy;
    bench::NoDialogs dialogs;
    double rssGrowthMb = 0;
    SettleEvents();
    for (auto _ : state) {
        const qint64 rssBefore = ResidentBytes();
        StoreOpenResult opened = OpenSqliteStore(data.DataFolder(), ListedValueNames());
        SettingsStore settings(*opened.store);
        auto library = std::make_unique<MovieLibrary>();
        auto controller = std::make_unique<MainController>(
            settings, *library, dialogs, bench::OfflineOptions(data.DataFolder(), proxy));
        controller->Load();
        // The event pass right after start-up, in which the first movie is drawn.
        QCoreApplication::processEvents();

        state.PauseTiming();
        rssGrowthMb += static_cast<double>(ResidentBytes() - rssBefore) / (1024.0 * 1024.0);
        const bool shown =
            opened.status == StoreOpenStatus::Opened && library->Count() == data.Movies() &&
            controller->Window().State().currentPosition == 1 &&
            controller->Window().Pane().Text().startsWith(bench::RecordOf(0).title + u'\n');
        controller.reset();
        library.reset();
        opened.store.reset();
        data.RestoreMovies();
        SettleEvents();
        if (!shown || !bench::RanQuietly(dialogs, proxy)) {
            state.SkipWithError("start-up did not show the first stored movie quietly");
        }
        state.ResumeTiming();
    }
    state.counters["rss_growth_mb"] =
        benchmark::Counter(rssGrowthMb, benchmark::Counter::kAvgIterations);
}

// As an earlier build left the store: without the index of shown values.
void DropShownValuesIndex(const QString& dataFolder) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(StoreFilePath(dataFolder)).constData(), &raw,
                    SQLITE_OPEN_READWRITE, nullptr);
    const SqliteConnection db(raw);
    ExecuteSql(db.get(), (std::string("DROP INDEX IF EXISTS ") + kShownValuesIndex).c_str());
}

// An X server of its own for the benchmark, on a display number it picks itself; ended with
// the benchmark program.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) {
            return;
        }
        const std::string fd = std::to_string(pipeEnds[1]);
        const char* argv[] = {"Xvfb",      "-displayfd",   fd.c_str(), "-screen",
                              "0",         "1280x1024x24", "-dpi",     "96",
                              "-nolisten", "tcp",          "-noreset", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned =
            posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        if (spawned != 0) {
            pid_ = 0;
            ::close(pipeEnds[0]);
            return;
        }
        std::string number;
        char c = 0;
        while (::read(pipeEnds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        ::close(pipeEnds[0]);
        if (!number.empty()) {
            display_ = ":" + number;
        }
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":<n>", or empty when no X server could be started.
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
};

const VirtualDisplay& XDisplay() {
    static const VirtualDisplay display;
    return display;
}

// One query for what the list shows of every movie, stepped to its end on a fresh connection.
void ShownValuesQuery(benchmark::State& state, int movies) {
    SecondStart& data = Data(movies);
    const QByteArray path = QFile::encodeName(StoreFilePath(data.DataFolder()));
    for (auto _ : state) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(path.constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
        const SqliteConnection db(raw);
        SqliteStatement query = PrepareStatement(db.get(),
                                                 "SELECT folded_key_path, data FROM registry_values"
                                                 " WHERE folded_value_name IN ('title', 'rating')");
        int rows = 0;
        while (query && sqlite3_step(query.get()) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_blob(query.get(), 1));
            ++rows;
        }
        if (rows < 2 * movies) {
            state.SkipWithError("the query did not read every movie's title and rating");
        }
    }
}

struct ProcessStart {
    bool ok = false;
    double welcomeMs = 0;     // exec to the window drawn with the welcome text
    double firstMovieMs = 0;  // exec to the first movie drawn
    double peakRssMb = 0;
};

// Starts the program on `home`, on the X server `display` or offscreen when empty, waits for
// its mark of the first movie drawn, then ends it.
ProcessStart RunProgram(const QString& home, const std::string& display = {}) {
    const QByteArray program = FLICKSHELF_PROGRAM;
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        if (variable.rfind("XDG_DATA_HOME=", 0) != 0 &&
            variable.rfind("QT_QPA_PLATFORM=", 0) != 0 && variable.rfind("DISPLAY=", 0) != 0 &&
            variable.rfind("XAUTHORITY=", 0) != 0 && variable.rfind("QT_LOGGING_RULES=", 0) != 0) {
            environment.push_back(variable);
        }
    }
    environment.push_back("XDG_DATA_HOME=" + home.toStdString());
    if (display.empty()) {
        environment.push_back("QT_QPA_PLATFORM=offscreen");
    } else {
        environment.push_back("QT_QPA_PLATFORM=xcb");
        environment.push_back("DISPLAY=" + display);
    }
    environment.push_back("QT_LOGGING_RULES=flickshelf.startup.info=true");
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    char* argv[] = {const_cast<char*>(program.constData()), nullptr};
    QElapsedTimer sinceExec;
    sinceExec.start();
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.constData(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    ProcessStart result;
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return result;
    }
    QByteArray log;
    char buffer[4096];
    while (!log.contains("first movie drawn") && sinceExec.elapsed() < kLongestStartMs) {
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        log.append(buffer, got);
        if (result.welcomeMs == 0 && log.contains("welcome text drawn")) {
            result.welcomeMs = static_cast<double>(sinceExec.nsecsElapsed()) / 1e6;
        }
    }
    result.firstMovieMs = static_cast<double>(sinceExec.nsecsElapsed()) / 1e6;
    result.ok = log.contains("first movie drawn") && result.welcomeMs > 0;
    ::kill(pid, SIGKILL);
    ::close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    result.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return result;
}

enum class Start { Warm, Cold, OnX, AfterUpdate };

// The time of a start-up process: to the first movie drawn, or for the start after an update to
// the welcome text drawn (the first movie beside it).
void StartupProcess(benchmark::State& state, int movies, Start kind) {
    SecondStart& data = Data(movies);
    const bool onX = kind == Start::OnX || kind == Start::AfterUpdate;
    if (onX && XDisplay().Display().empty()) {
        state.SkipWithError("no X server: Xvfb could not be started");
        return;
    }
    double otherMs = 0;
    double peakRssMb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (kind == Start::Cold) {
            data.DropStoreFromPageCache();
        }
        if (kind == Start::AfterUpdate) {
            DropShownValuesIndex(data.DataFolder());
            ::sync();
        }
        state.ResumeTiming();
        const ProcessStart start =
            RunProgram(data.Home(), onX ? XDisplay().Display() : std::string());
        const bool toWelcome = kind == Start::AfterUpdate;
        state.SetIterationTime((toWelcome ? start.welcomeMs : start.firstMovieMs) / 1e3);
        state.PauseTiming();
        otherMs += toWelcome ? start.firstMovieMs : start.welcomeMs;
        peakRssMb = std::max(peakRssMb, start.peakRssMb);
        data.RestoreMovies();
        if (!start.ok) {
            state.SkipWithError("the program did not draw its first movie");
        }
        state.ResumeTiming();
    }
    state.counters[kind == Start::AfterUpdate ? "first_movie_ms" : "welcome_ms"] =
        benchmark::Counter(otherMs, benchmark::Counter::kAvgIterations);
    state.counters["peak_rss_mb"] = peakRssMb;
}

// Each start-up figure is the median of three runs, each a fresh start.
void ThreeRuns(benchmark::internal::Benchmark* benchmark) {
    benchmark->Iterations(1)->Repetitions(3);
}

#define FLICKSHELF_STARTUP_CASES(movies)                                                          \
    void BM_Startup_##movies(benchmark::State& state) {                                           \
        Startup(state, movies);                                                                   \
    }                                                                                             \
    BENCHMARK(BM_Startup_##movies)                                                                \
        ->Unit(benchmark::kMillisecond)                                                           \
        ->UseRealTime()                                                                           \
        ->Apply(ThreeRuns);                                                                       \
    void BM_ShownValuesQuery_##movies(benchmark::State& state) {                                  \
        ShownValuesQuery(state, movies);                                                          \
    }                                                                                             \
    BENCHMARK(BM_ShownValuesQuery_##movies)                                                       \
        ->Unit(benchmark::kMillisecond)                                                           \
        ->UseRealTime()                                                                           \
        ->Apply(ThreeRuns);                                                                       \
    void BM_StartupProcess_##movies(benchmark::State& state) {                                    \
        StartupProcess(state, movies, Start::Warm);                                               \
    }                                                                                             \
    BENCHMARK(BM_StartupProcess_##movies)                                                         \
        ->Unit(benchmark::kMillisecond)                                                           \
        ->UseManualTime()                                                                         \
        ->Apply(ThreeRuns);                                                                       \
    void BM_StartupProcessCold_##movies(benchmark::State& state) {                                \
        StartupProcess(state, movies, Start::Cold);                                               \
    }                                                                                             \
    BENCHMARK(BM_StartupProcessCold_##movies)                                                     \
        ->Unit(benchmark::kMillisecond)                                                           \
        ->UseManualTime()                                                                         \
        ->Apply(ThreeRuns);                                                                       \
    void BM_StartupProcessX_##movies(benchmark::State& state) {                                   \
        StartupProcess(state, movies, Start::OnX);                                                \
    }                                                                                             \
    BENCHMARK(BM_StartupProcessX_##movies)                                                        \
        ->Unit(benchmark::kMillisecond)                                                           \
        ->UseManualTime()                                                                         \
        ->Apply(ThreeRuns);                                                                       \
    void BM_StartupAfterUpdate_##movies(benchmark::State& state) {                                \
        StartupProcess(state, movies, Start::AfterUpdate);                                        \
    }                                                                                             \
    BENCHMARK(BM_StartupAfterUpdate_##movies)                                                     \
        ->Unit(benchmark::kMillisecond)                                                           \
        ->UseManualTime()                                                                         \
        ->Apply(ThreeRuns);                                                                       \
    const bool kFigures_##movies =                                                                \
        bench::RegisterFigure(                                                                    \
            {"startup-" #movies, "BM_Startup_" #movies, "BM_ShownValuesQuery_" #movies, "ms"}) && \
        bench::RegisterFigure({"startup-process-" #movies, "BM_StartupProcess_" #movies,          \
                               "BM_ShownValuesQuery_" #movies, "ms"}) &&                          \
        bench::RegisterFigure({"startup-process-cold-" #movies, "BM_StartupProcessCold_" #movies, \
                               "BM_ShownValuesQuery_" #movies, "ms"}) &&                          \
        bench::RegisterFigure({"startup-process-x-" #movies, "BM_StartupProcessX_" #movies,       \
                               "BM_ShownValuesQuery_" #movies, "ms"}) &&                          \
        bench::RegisterFigure({"startup-after-update-" #movies, "BM_StartupAfterUpdate_" #movies, \
                               "BM_ShownValuesQuery_" #movies, "ms"})

FLICKSHELF_STARTUP_CASES(30000);
FLICKSHELF_STARTUP_CASES(100000);

// The floor of a start on X: the same program and window with a library of one movie, beside
// the 100,000 movies' query, so that the goal for 100,000 can be set against it.
void BM_StartupProcessX_1(benchmark::State& state) {
    StartupProcess(state, 1, Start::OnX);
}
BENCHMARK(BM_StartupProcessX_1)->Unit(benchmark::kMillisecond)->UseManualTime()->Apply(ThreeRuns);
FLICKSHELF_FIGURE("startup-process-x-1", "BM_StartupProcessX_1", "BM_ShownValuesQuery_100000",
                  "ms");

}  // namespace
}  // namespace flickshelf
