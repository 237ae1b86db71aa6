// Showing a movie's poster behind the list of the real window, at the window's own size: a
// 5,600 x 5,600 progressive JPEG within the poster bound (8 MiB), a 5,600 x 5,600 PNG of about
// 100 KB, and a poster as a lookup saves one, each shown first and shown again (the movie
// selected once more). The time is how long the window is held up: the click's handling and the
// drawing after it; beside it, when the poster is on the screen (a large one is decoded on a
// thread of its own) and the growth of the peak resident memory until then. The baseline is the
// least any showing does: reading the file's bytes.
#include "BenchReport.h"
#include "FixtureHttpServer.h"
#include "QuietStart.h"
#include "lookup/PosterStore.h"
#include "model/MovieFields.h"
#include "store/SqliteStoreOpening.h"
#include "ui/MainController.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <memory>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

constexpr int kLargeSide = 5600;
constexpr qint64 kPosterBytesBound = 8 * 1024 * 1024;
// A poster not shown by then is not coming.
constexpr int kLongestDecodeMs = 30000;

// A picture with detail everywhere, so that a JPEG of it is large: bands of colour under noise.
QImage Detailed(int side, int noise) {
    QImage image(side, side, QImage::Format_RGB32);
    QRandomGenerator random(42);
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const int grain = static_cast<int>(random.bounded(noise));
            row[x] = qRgb((x / 7 + grain) & 0xFF, (y / 5 + grain) & 0xFF, ((x + y) / 11) & 0xFF);
        }
    }
    return image;
}

// The largest progressive JPEG of the detailed picture that stays within the poster bound.
bool WriteProgressiveJpeg(const QString& path) {
    const QImage image = Detailed(kLargeSide, 24);
    for (int quality = 90; quality >= 30; quality -= 10) {
        QImageWriter writer(path, "jpeg");
        writer.setQuality(quality);
        writer.setProgressiveScanWrite(true);
        if (writer.write(image) && QFileInfo(path).size() <= kPosterBytesBound) {
            return true;
        }
    }
    return false;
}

bool WriteFlatPng(const QString& path) {
    QImage image(kLargeSide, kLargeSide, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, kLargeSide);
    gradient.setColorAt(0, Qt::darkRed);
    gradient.setColorAt(1, Qt::darkYellow);
    painter.fillRect(image.rect(), gradient);
    painter.end();
    return image.save(path, "PNG") && QFileInfo(path).size() <= kPosterBytesBound;
}

bool WriteSavedPoster(const QString& path) {
    return Detailed(214, 64).save(path, "JPG");
}

enum class Poster { LargeJpeg, LargePng, Saved };

qint64 StatusKb(const char* field) {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return 0;
}

// The peak from here on is the current size (the kernel's high-water mark starts again).
void ResetPeakResident() {
    QFile refs(u"/proc/self/clear_refs"_s);
    if (refs.open(QIODevice::WriteOnly)) {
        refs.write("5");
    }
}

// The window after start-up over a store of two movies: the first without a poster, the second
// with the poster of the case.
class PosterWindow {
public:
    explicit PosterWindow(Poster kind)
        : opened_(OpenSqliteStore(folder_.path(), ListedValueNames())), settings_(*opened_.store) {
        bench::StoreQuietSettings(settings_, folder_.path());
        path_ = PosterFolder(folder_.path()) + u"1"_s +
                (kind == Poster::LargePng ? u".png"_s : u".jpg"_s);
        QDir().mkpath(PosterFolder(folder_.path()));
        written_ = kind == Poster::LargeJpeg  ? WriteProgressiveJpeg(path_)
                   : kind == Poster::LargePng ? WriteFlatPng(path_)
                                              : WriteSavedPoster(path_);
        QStringList paths;
        for (const QString& title : {u"Plain"_s, u"Postered"_s}) {
            const QString movieKey = title + u".avi"_s;
            paths.append(QDir(folder_.path()).filePath(movieKey));
            settings_.WriteMovieValue(u"title"_s, movieKey, title);
            settings_.WriteMovieValue(u"plot"_s, movieKey, u"A plot."_s);
        }
        settings_.WriteMovieValue(u"picture"_s, u"Postered.avi"_s, path_);
        settings_.WriteSetting(u"movies"_s, paths.join(u'|'));
        controller_ = std::make_unique<MainController>(
            settings_, library_, dialogs_, bench::OfflineOptions(folder_.path(), proxy_));
        controller_->Load();
        controller_->Window().resize(1024, 768);
        QCoreApplication::processEvents();
    }

    bool IsReady() const { return written_ && bench::RanQuietly(dialogs_, proxy_); }
    QString PosterPath() const { return path_; }
    qint64 PosterBytes() const { return QFileInfo(path_).size(); }

    // Selects a movie as a click does, and lets the window draw it.
    void Show(int position) {
        controller_->Window().List().Select(position);
        emit controller_->Window().List().ItemClick(position);
        QCoreApplication::processEvents();
    }
    // Lets events run until a poster decoded on its own thread is shown; false when none is.
    bool WaitForPoster() {
        const PosterDisplay& poster = controller_->Window().Poster();
        QElapsedTimer waited;
        waited.start();
        while (poster.IsDecoding() && waited.elapsed() < kLongestDecodeMs) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        }
        QCoreApplication::processEvents();
        return poster.HasPoster();
    }

private:
    QTemporaryDir folder_;
    StoreOpenResult opened_;
    SettingsStore settings_;
    test::FixtureHttpServer proxy_;
    bench::NoDialogs dialogs_;
    MovieLibrary library_;
    std::unique_ptr<MainController> controller_;
    QString path_;
    bool written_ = false;
};

// `again`: the poster was shown just before (the movie selected once more), else a movie without
// a poster was.
void ShowPoster(benchmark::State& state, Poster kind, bool again) {
    PosterWindow window(kind);
    if (!window.IsReady()) {
        state.SkipWithError("the poster could not be made");
        return;
    }
    qint64 peakGrowthKb = 0;
    double shownAfterMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.Show(again ? 2 : 1);
        window.WaitForPoster();
        ResetPeakResident();
        const qint64 before = StatusKb("VmRSS:");
        QElapsedTimer untilShown;
        untilShown.start();
        state.ResumeTiming();
        window.Show(2);
        state.PauseTiming();
        const bool shown = window.WaitForPoster();
        shownAfterMs = std::max(shownAfterMs, static_cast<double>(untilShown.nsecsElapsed()) / 1e6);
        peakGrowthKb = std::max(peakGrowthKb, StatusKb("VmHWM:") - before);
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("no poster shown");
            break;
        }
    }
    state.counters["peak_growth_MB"] = static_cast<double>(peakGrowthKb) / 1024.0;
    state.counters["shown_after_ms"] = shownAfterMs;
    state.counters["file_MB"] = static_cast<double>(window.PosterBytes()) / (1024.0 * 1024.0);
}

void ReadPosterFile(benchmark::State& state, Poster kind) {
    PosterWindow window(kind);
    for (auto _ : state) {
        QFile file(window.PosterPath());
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
    }
}

void BM_ShowLargeJpeg(benchmark::State& state) {
    ShowPoster(state, Poster::LargeJpeg, false);
}
void BM_ShowLargeJpegAgain(benchmark::State& state) {
    ShowPoster(state, Poster::LargeJpeg, true);
}
void BM_ReadLargeJpeg(benchmark::State& state) {
    ReadPosterFile(state, Poster::LargeJpeg);
}
void BM_ShowLargePng(benchmark::State& state) {
    ShowPoster(state, Poster::LargePng, false);
}
void BM_ShowLargePngAgain(benchmark::State& state) {
    ShowPoster(state, Poster::LargePng, true);
}
void BM_ReadLargePng(benchmark::State& state) {
    ReadPosterFile(state, Poster::LargePng);
}
void BM_ShowSavedPoster(benchmark::State& state) {
    ShowPoster(state, Poster::Saved, false);
}
void BM_ReadSavedPoster(benchmark::State& state) {
    ReadPosterFile(state, Poster::Saved);
}
BENCHMARK(BM_ShowLargeJpeg)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ShowLargeJpegAgain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadLargeJpeg)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ShowLargePng)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ShowLargePngAgain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadLargePng)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ShowSavedPoster)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ReadSavedPoster)->Unit(benchmark::kMillisecond)->Iterations(10);

FLICKSHELF_FIGURE("poster-jpeg-5600", "BM_ShowLargeJpeg", "BM_ReadLargeJpeg", "ms");
FLICKSHELF_FIGURE("poster-jpeg-5600-again", "BM_ShowLargeJpegAgain", "BM_ReadLargeJpeg", "ms");
FLICKSHELF_FIGURE("poster-png-5600", "BM_ShowLargePng", "BM_ReadLargePng", "ms");
FLICKSHELF_FIGURE("poster-png-5600-again", "BM_ShowLargePngAgain", "BM_ReadLargePng", "ms");
FLICKSHELF_FIGURE("poster-saved", "BM_ShowSavedPoster", "BM_ReadSavedPoster", "ms");

}  // namespace
}  // namespace flickshelf
