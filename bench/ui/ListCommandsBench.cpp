// CLEAR and a typed letter that matches no title, in the real window over a library of 100,000
// movies rebuilt from a store on disk, each with the event pass that draws its result:
//  - clear: CLEAR answered Yes, from the click to the emptied list drawn. Its baseline is the one
//    durable store write CLEAR makes ("dirs2scan"), alone, on the same store.
//  - letter-no-match: one key in the list after a pause, whose letter starts no title, to the
//    drawing after it. Its baseline is the least any answer reads: the first character of every
//    item text, compared in a plain loop over the texts in memory.
#include "BenchReport.h"
#include "FixtureHttpServer.h"
#include "QuietStart.h"
#include "model/LibraryPersistence.h"
#include "store/JoinedList.h"
#include "store/SqliteStoreOpening.h"
#include "ui/MainController.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

constexpr int kMovies = 100000;

const QString kClearQuestion = u"Are you sure you want to clear your entire movie database?"_s;

// Dialogs that answer CLEAR's question with Yes and count everything else.
class ClearingDialogs final : public Dialogs {
public:
    int Unexpected() const { return unexpected_; }

    void ShowMessage(const QString&, Icon) override { ++unexpected_; }
    bool AskYesNo(const QString& text, Icon) override {
        unexpected_ += text == kClearQuestion ? 0 : 1;
        return text == kClearQuestion;
    }
    QString InputBox(const QString&, const QString&) override { return Unexpected({}); }
    QString PickFolder(const QString&) override { return Unexpected({}); }
    QString OpenFile(const QString&, const QStringList&, const QString&) override {
        return Unexpected({});
    }

private:
    QString Unexpected(const QString& answer) {
        ++unexpected_;
        return answer;
    }

    int unexpected_ = 0;
};

// The window after start-up over a store on disk of kMovies movies, each with a title and a
// rating; no title starts with "q".
class LargeLibraryWindow {
public:
    LargeLibraryWindow() : opened_(OpenSqliteStore(folder_.path())), settings_(*opened_.store) {
        bench::StoreQuietSettings(settings_, folder_.path());
        const KeyValueBatch batch = settings_.Batch();
        QStringList paths;
        for (int i = 0; i < kMovies; ++i) {
            const QString movieKey = u"Movie Number %1 (%2).avi"_s.arg(i).arg(1950 + i % 70);
            paths.append(QDir(folder_.path()).filePath(movieKey));
            settings_.WriteMovieValue(u"title"_s, movieKey, u"Movie Number %1"_s.arg(i));
            settings_.WriteMovieValue(u"rating"_s, movieKey, u"%1.%2"_s.arg(i % 10).arg(i % 7));
        }
        settings_.WriteSetting(u"movies"_s, JoinList(paths));
        MainController::Options options = bench::OfflineOptions(folder_.path(), proxy_);
        options.clock = [this] { return now_; };
        controller_ = std::make_unique<MainController>(settings_, library_, dialogs_, options);
        controller_->Load();
        QCoreApplication::processEvents();
    }

    MainController& Controller() { return *controller_; }
    MovieListView& List() { return controller_->Window().List(); }
    SettingsStore& Settings() { return settings_; }
    MovieLibrary& Library() { return library_; }
    // Every key after this one comes after a pause: a new text.
    void Pause() { now_ += 10000; }

    bool IsFilled() { return library_.Count() == kMovies && List().Count() == kMovies; }
    bool RanQuietly() const { return dialogs_.Unexpected() == 0 && proxy_.RequestCount() == 0; }

    // The library back as start-up builds it, after a CLEAR.
    void Refill() {
        RebuildLibrary(settings_, library_);
        QCoreApplication::processEvents();
    }

private:
    QTemporaryDir folder_;
    StoreOpenResult opened_;
    SettingsStore settings_;
    test::FixtureHttpServer proxy_;
    ClearingDialogs dialogs_;
    MovieLibrary library_;
    std::unique_ptr<MainController> controller_;
    qint64 now_ = 0;
};

LargeLibraryWindow& Window() {
    static LargeLibraryWindow window;
    return window;
}

void BM_Clear(benchmark::State& state) {
    LargeLibraryWindow& window = Window();
    for (auto _ : state) {
        state.PauseTiming();
        if (!window.IsFilled()) {
            window.Refill();
        }
        state.ResumeTiming();
        emit window.Controller().Window().Labels().clear->Clicked();
        QCoreApplication::processEvents();
        state.PauseTiming();
        const bool cleared = window.List().Count() == 0 && window.Library().Count() == 0;
        state.ResumeTiming();
        if (!cleared) {
            state.SkipWithError("CLEAR did not empty the list");
            break;
        }
    }
    if (!window.RanQuietly()) {
        state.SkipWithError("a dialog or a request that CLEAR does not make");
    }
}
BENCHMARK(BM_Clear)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ClearsStoreWrite(benchmark::State& state) {
    LargeLibraryWindow& window = Window();
    int written = 0;  // the value changes at every write
    for (auto _ : state) {
        window.Settings().WriteSetting(u"dirs2scan"_s, (written++ % 2) ? u"/media"_s : QString());
    }
}
BENCHMARK(BM_ClearsStoreWrite)->Unit(benchmark::kMillisecond)->Iterations(20);

FLICKSHELF_FIGURE("clear", "BM_Clear", "BM_ClearsStoreWrite", "ms");

void BM_LetterWithoutMatch(benchmark::State& state) {
    LargeLibraryWindow& window = Window();
    if (!window.IsFilled()) {
        window.Refill();
    }
    window.List().setFocus();
    const int selected = window.List().SelectedPosition();
    for (auto _ : state) {
        window.Pause();
        QTest::keyClick(&window.List(), 'q');
        QCoreApplication::processEvents();
    }
    if (window.List().SelectedPosition() != selected || !window.RanQuietly()) {
        state.SkipWithError("the letter moved the selection or asked something");
    }
}
BENCHMARK(BM_LetterWithoutMatch)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_FirstCharacterOfEveryText(benchmark::State& state) {
    LargeLibraryWindow& window = Window();
    if (!window.IsFilled()) {
        window.Refill();
    }
    const QStringList texts = window.Library().ItemTexts();
    for (auto _ : state) {
        const bool found = std::any_of(texts.begin(), texts.end(), [](const QString& text) {
            return !text.isEmpty() && text.front().toCaseFolded() == u'q';
        });
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FirstCharacterOfEveryText)->Unit(benchmark::kMillisecond)->Iterations(50);

FLICKSHELF_FIGURE("letter-no-match", "BM_LetterWithoutMatch", "BM_FirstCharacterOfEveryText", "ms");

}  // namespace
}  // namespace flickshelf
