// Page Down through the information pane of the real window, at the pane's real size, holding
// the longest plot a record keeps (a stored plot is cut to its bound when it is read), written
// by the pane's block writers: the mean time of one key from the top of the text to its end,
// drawing included. The baseline sets the caret straight to the offsets
// the keys reach, one per key, with the same drawing: the scroll and paint that any paging
// needs, so the difference is what finding the target costs (the line lookups of the paging
// and the pane's own page step that follows it).
#include "BenchReport.h"
#include "FixtureHttpServer.h"
#include "QuietStart.h"
#include "model/MovieFields.h"
#include "model/ValueBounds.h"
#include "store/JoinedList.h"
#include "store/SqliteStoreOpening.h"
#include "ui/MainController.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

constexpr int kParagraphSize = 800;
// Paragraphs past the plot's bound, which cuts after the last whole one within it.
constexpr int kPlotParagraphs = kPlotLengthLimit / kParagraphSize + 2;
constexpr qsizetype kShortestPaneText = kPlotLengthLimit - kParagraphSize;
// A pass that has not reached the end after this many keys is stuck.
constexpr int kMostKeysPerPass = 100000;

const QString kMovieKey = u"Long Plot (2001).avi"_s;
const QString kTitle = u"Long Plot"_s;

// Plot summaries of ordinary words, a blank line between them, longer than the plot's bound.
QString LongPlot() {
    QStringList paragraphs;
    for (int k = 0; k < kPlotParagraphs; ++k) {
        QString paragraph;
        for (int word = 0; paragraph.size() < kParagraphSize; ++word) {
            paragraph += u"summary %1 tells scene %2 of the story; "_s.arg(k).arg(word);
        }
        paragraph.truncate(kParagraphSize);
        paragraphs.append(paragraph);
    }
    return paragraphs.join(u"\r\n\r\n"_s);
}

// The window after start-up over a store of one movie with that plot: its plot tab fills the
// pane.
class PagingWindow {
public:
    PagingWindow()
        : opened_(OpenSqliteStore(folder_.path(), ListedValueNames())), settings_(*opened_.store) {
        bench::StoreQuietSettings(settings_, folder_.path());
        settings_.WriteMovieValue(u"title"_s, kMovieKey, kTitle);
        settings_.WriteMovieValue(u"rating"_s, kMovieKey, u"7.1"_s);
        settings_.WriteMovieValue(u"synopsis"_s, kMovieKey, u"A story told at length."_s);
        settings_.WriteMovieValue(u"cast"_s, kMovieKey, u"Someone .... Somebody\r\n"_s);
        settings_.WriteMovieValue(u"plot"_s, kMovieKey, LongPlot());
        settings_.WriteSetting(u"movies"_s, folder_.filePath(kMovieKey));
        controller_ = std::make_unique<MainController>(
            settings_, library_, dialogs_, bench::OfflineOptions(folder_.path(), proxy_));
        controller_->Load();
        QCoreApplication::processEvents();
    }

    RichTextBox& Pane() { return controller_->Window().Pane(); }
    KeyboardNavigator& Keyboard() { return controller_->Keyboard(); }

    bool IsReady() {
        return bench::RanQuietly(dialogs_, proxy_) && Pane().TextLength() >= kShortestPaneText &&
               Pane().Text().startsWith(kTitle + u'\n');
    }

    void GoToTop() {
        Pane().SetSelStart(0);
        QCoreApplication::processEvents();
    }

    bool AtEnd() { return Pane().SelStart() == Pane().TextLength(); }

private:
    QTemporaryDir folder_;
    StoreOpenResult opened_;
    SettingsStore settings_;
    test::FixtureHttpServer proxy_;
    bench::NoDialogs dialogs_;
    MovieLibrary library_;
    std::unique_ptr<MainController> controller_;
};

// One key as the user presses it, and the drawing it causes.
void PressPageDown(PagingWindow& window) {
    QTest::keyClick(&window.Pane(), Qt::Key_PageDown);
    QCoreApplication::processEvents();
}

struct Pass {
    double seconds = 0;
    int keys = 0;
    double firstKeySeconds = 0;
};

// From the top to the end of the text, one `step` after another; nothing when it got stuck.
std::optional<Pass> PageThrough(PagingWindow& window, const std::function<void()>& step) {
    window.GoToTop();
    Pass pass;
    QElapsedTimer timer;
    timer.start();
    while (!window.AtEnd()) {
        if (pass.keys == kMostKeysPerPass) {
            return std::nullopt;
        }
        step();
        if (++pass.keys == 1) {
            pass.firstKeySeconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        }
    }
    pass.seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    return pass;
}

// Runs one pass per iteration and reports the time per step. The first pass after start-up,
// which lays out the text, is reported apart and kept out of the mean.
void RunPasses(benchmark::State& state, PagingWindow& window, const std::function<void()>& step) {
    if (!window.IsReady()) {
        state.SkipWithError("the pane was not filled quietly");
        return;
    }
    const std::optional<Pass> first = PageThrough(window, step);
    if (!first) {
        state.SkipWithError("paging did not reach the end of the text");
        return;
    }
    int keys = 0;
    for (auto _ : state) {
        const std::optional<Pass> pass = PageThrough(window, step);
        if (!pass) {
            state.SkipWithError("paging did not reach the end of the text");
            break;
        }
        state.SetIterationTime(pass->seconds / pass->keys);
        keys = pass->keys;
    }
    state.counters["keys_per_pass"] = keys;
    state.counters["first_key_ms"] = first->firstKeySeconds * 1e3;
    state.counters["first_pass_ms_per_key"] = first->seconds / first->keys * 1e3;
    state.counters["text_chars"] = window.Pane().TextLength();
}

void BM_PageDownKey(benchmark::State& state) {
    PagingWindow window;
    RunPasses(state, window, [&] { PressPageDown(window); });
}
BENCHMARK(BM_PageDownKey)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The paging of the program alone, without the pane's own page step that follows it on a key.
void BM_PagePaneCall(benchmark::State& state) {
    PagingWindow window;
    RunPasses(state, window, [&] {
        window.Keyboard().PagePane(PageDirection::Down);
        QCoreApplication::processEvents();
    });
}
BENCHMARK(BM_PagePaneCall)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The caret set straight to each offset a pass of keys reaches, with the same drawing.
void BM_ScrollToKeyOffsets(benchmark::State& state) {
    PagingWindow window;
    std::vector<int> offsets;
    if (window.IsReady() && PageThrough(window, [&] {
            PressPageDown(window);
            offsets.push_back(window.Pane().SelStart());
        })) {
        size_t next = 0;
        RunPasses(state, window, [&] {
            window.Pane().SetSelStart(offsets.at(next));
            next = (next + 1) % offsets.size();
            QCoreApplication::processEvents();
        });
        // The keys' pass above laid the text out; these would only tell of a second pass.
        state.counters.erase("first_key_ms");
        state.counters.erase("first_pass_ms_per_key");
    } else {
        state.SkipWithError("the pane could not be paged");
    }
}
BENCHMARK(BM_ScrollToKeyOffsets)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

FLICKSHELF_FIGURE("page-down", "BM_PageDownKey", "BM_ScrollToKeyOffsets", "ms");

// The first key after the text appeared, in a fresh window each time: what the user meets when
// paging a movie just shown. The baseline sets the caret straight to the offset that key reaches
// in another fresh window, with the same drawing.
void FirstStep(benchmark::State& state, const std::function<void(PagingWindow&)>& step) {
    int reached = -1;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<PagingWindow>();
        if (!window->IsReady()) {
            state.SkipWithError("the pane was not filled quietly");
            break;
        }
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        step(*window);
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        state.PauseTiming();
        reached = window->Pane().SelStart();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["caret_after"] = reached;
}

// Also tells the baseline where the first key lands.
int g_firstKeyOffset = -1;

void BM_FirstPageDownKey(benchmark::State& state) {
    FirstStep(state, [](PagingWindow& window) {
        PressPageDown(window);
        g_firstKeyOffset = window.Pane().SelStart();
    });
}
BENCHMARK(BM_FirstPageDownKey)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_FirstScrollToKeyOffset(benchmark::State& state) {
    if (g_firstKeyOffset < 0) {
        state.SkipWithError("runs after BM_FirstPageDownKey");
        return;
    }
    FirstStep(state, [](PagingWindow& window) {
        window.Pane().SetSelStart(g_firstKeyOffset);
        QCoreApplication::processEvents();
    });
}
BENCHMARK(BM_FirstScrollToKeyOffset)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

FLICKSHELF_FIGURE("page-down-first", "BM_FirstPageDownKey", "BM_FirstScrollToKeyOffset", "ms");

}  // namespace
}  // namespace flickshelf
