// CLEAR and a typed letter that matches no title, in the real window over a library of 100,000
// movies rebuilt from a store on disk, each with the event pass that draws its result:
//  - clear: CLEAR answered Yes, from the click to the emptied list drawn. Its baseline is the one
//    durable store write CLEAR makes ("dirs2scan"), alone, on the same store.
//  - letter-no-match: one key in the list after a pause, whose letter starts no title, to the
//    drawing after it. Its baseline is the least any answer reads: the folded first character of
//    every item text, in one array, searched with std::find.
#include "BenchReport.h"
#include "FixtureHttpServer.h"
#include "QuietStart.h"
#include "model/LibraryPersistence.h"
#include "model/MovieFields.h"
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
#include <vector>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

constexpr int kMovies = 100000;
// Event passes enough to free what a CLEAR of kMovies dropped, a slice at each.
constexpr int kSettlingTurns = 200;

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

// A store on disk of kMovies movies, each with a title and a rating, made once; no title starts
// with "q".
class StoredLibrary {
public:
    StoredLibrary() {
        StoreOpenResult opened = OpenSqliteStore(folder_.path(), ListedValueNames());
        SettingsStore settings(*opened.store);
        bench::StoreQuietSettings(settings, folder_.path());
        const KeyValueBatch batch = settings.Batch();
        QStringList paths;
        for (int i = 0; i < kMovies; ++i) {
            const QString movieKey = u"Movie Number %1 (%2).avi"_s.arg(i).arg(1950 + i % 70);
            paths.append(QDir(folder_.path()).filePath(movieKey));
            settings.WriteMovieValue(u"title"_s, movieKey, u"Movie Number %1"_s.arg(i));
            settings.WriteMovieValue(u"rating"_s, movieKey, u"%1.%2"_s.arg(i % 10).arg(i % 7));
        }
        movies_ = JoinList(paths);
        settings.WriteSetting(u"movies"_s, movies_);
    }

    QString Folder() const { return folder_.path(); }
    // The stored list as made, with no folder to rescan: a rescan writes only what it added to
    // "movies", so a start after another case finds the whole list again.
    void Restore(SettingsStore& settings) const {
        settings.WriteSetting(u"movies"_s, movies_);
        settings.WriteSetting(u"dirs2scan"_s, QString());
    }

private:
    QTemporaryDir folder_;
    QString movies_;
};

const StoredLibrary& Stored() {
    static const StoredLibrary stored;
    return stored;
}

// The window after start-up over the stored library.
class LargeLibraryWindow {
public:
    LargeLibraryWindow()
        : opened_(OpenSqliteStore(Stored().Folder(), ListedValueNames())),
          settings_(*opened_.store) {
        Stored().Restore(settings_);
        MainController::Options options = bench::OfflineOptions(Stored().Folder(), proxy_);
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

    bool RanQuietly() const { return dialogs_.Unexpected() == 0 && proxy_.RequestCount() == 0; }

    // The library back as start-up builds it, after a CLEAR, with the memory that CLEAR left
    // to free between events given back: nothing of one step runs inside the next one's time.
    void Refill() {
        if (library_.Count() == kMovies) {
            return;
        }
        for (int turn = 0; turn < kSettlingTurns; ++turn) {
            QCoreApplication::processEvents();
        }
        RebuildLibrary(settings_, library_);
        QCoreApplication::processEvents();
    }

private:
    StoreOpenResult opened_;
    SettingsStore settings_;
    test::FixtureHttpServer proxy_;
    ClearingDialogs dialogs_;
    MovieLibrary library_;
    std::unique_ptr<MainController> controller_;
    qint64 now_ = 0;
};

void BM_Clear(benchmark::State& state) {
    LargeLibraryWindow window;
    for (auto _ : state) {
        state.PauseTiming();
        window.Refill();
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
    LargeLibraryWindow window;
    int written = 0;  // the value changes at every write
    for (auto _ : state) {
        window.Settings().WriteSetting(u"dirs2scan"_s, (written++ % 2) ? u"/media"_s : QString());
    }
}
BENCHMARK(BM_ClearsStoreWrite)->Unit(benchmark::kMillisecond)->Iterations(20);

FLICKSHELF_FIGURE("clear", "BM_Clear", "BM_ClearsStoreWrite", "ms");

void BM_LetterWithoutMatch(benchmark::State& state) {
    LargeLibraryWindow window;
    window.List().setFocus();
    const int selected = window.List().SelectedPosition();
    for (auto _ : state) {
        window.Pause();
        QTest::keyClick(&window.List(), 'q');
        QCoreApplication::processEvents();
    }
    state.counters["items"] = window.List().Count();
    if (window.List().SelectedPosition() != selected || !window.RanQuietly()) {
        state.SkipWithError("the letter moved the selection or asked something");
    }
}
BENCHMARK(BM_LetterWithoutMatch)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_FirstCharacterOfEveryText(benchmark::State& state) {
    LargeLibraryWindow window;
    std::vector<char16_t> firstCharacters;
    for (const QString& text : window.Library().ItemTexts()) {
        firstCharacters.push_back(text.isEmpty() ? u'\0' : text.front().toCaseFolded().unicode());
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(firstCharacters.data());
        benchmark::ClobberMemory();  // the characters are read again at each iteration
        const auto found = std::find(firstCharacters.begin(), firstCharacters.end(), u'q');
        benchmark::DoNotOptimize(found);
    }
    state.counters["texts"] = static_cast<double>(firstCharacters.size());
}
BENCHMARK(BM_FirstCharacterOfEveryText)->Unit(benchmark::kMillisecond)->Iterations(50);

FLICKSHELF_FIGURE("letter-no-match", "BM_LetterWithoutMatch", "BM_FirstCharacterOfEveryText", "ms");

}  // namespace
}  // namespace flickshelf
