// A movie whose every field has the longest value the lookup lets through, shown by a tab switch
// of the real window (the pane's block writers, at the pane's start-up size, drawing included):
// the longest time the window cannot answer while a movie is shown. The baseline lays out and
// draws the same texts as plain text in a bare text box of the pane's size, which every display
// of them needs.
#include "BenchReport.h"
#include "lookup/FieldBounds.h"
#include "model/MovieLibrary.h"
#include "store/SettingsStore.h"
#include "ui/MainWindow.h"

#include "InMemoryKeyValueStore.h"
#include "QuietStart.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextEdit>

#include <functional>
#include <string>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// A text of `size` characters: words (which wrap) or one unbroken run (which the layout has to
// break anywhere, the dearer case).
QString FieldText(qsizetype size, bool words) {
    const QString piece = words ? u"a stranger rides the last tram; "_s : u"x"_s;
    QString text;
    text.reserve(size + piece.size());
    while (text.size() < size) {
        text += piece;
    }
    text.truncate(size);
    return text;
}

// The pane's texts of one movie, every field at its limit. The reviews hold two reviews that
// share the limit.
MovieCache LongestCache(bool words) {
    MovieCache cache;
    cache.title = FieldText(kTitleLengthLimit, words);
    cache.rating = u"9.9"_s;
    cache.synopsis = FieldText(kSynopsisLengthLimit, words);
    cache.cast = FieldText(kCastLengthLimit, words);
    cache.plot = FieldText(kPlotLengthLimit, words);
    const QString review = u"<b>A heading<b>\r\n"_s;
    const qsizetype half = kReviewsLengthLimit / 2 - review.size();
    cache.reviews = review + FieldText(half, words) + review + FieldText(half, words);
    return cache;
}

// What each tab shows of the cache, as one plain text.
QString TabText(const MovieCache& cache, PaneTab tab) {
    const QString head = cache.title + u"\nIMDB Rating: "_s + cache.rating + u"\n\n"_s;
    if (tab == PaneTab::Plot) {
        return head + u"Synopsis: "_s + cache.synopsis + u"\n\nPlot: "_s + cache.plot;
    }
    return head + (tab == PaneTab::Cast ? cache.cast : cache.reviews);
}

// Each tab with the name its figures carry.
const struct {
    PaneTab tab;
    const char* name;
} kTabs[] = {{PaneTab::Plot, "plot"}, {PaneTab::Cast, "cast"}, {PaneTab::Reviews, "reviews"}};

// The window as the program shows it, at its start-up size, with one movie listed.
class PaneWindow {
public:
    PaneWindow() : settings_(backend_), window_(settings_, library_) {
        library_.Append(u"/movies/Long.avi"_s, u"Long.avi"_s);
        window_.show();
        window_.ApplyStoredSettings();
        window_.RunLayout();
        window_.SelectItem(1);
        QCoreApplication::processEvents();
    }
    MainWindow& Window() { return window_; }
    MovieCache& Cache() { return library_.WritableCacheAt(0); }

private:
    test::InMemoryKeyValueStore backend_;
    SettingsStore settings_;
    MovieLibrary library_;
    MainWindow window_;
};

// The time from the start of `work` to the end of the drawing it causes.
double TimedMs(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    QCoreApplication::processEvents();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The slowest tab switch over a movie whose every field is at its limit: the switch writes the
// title, the rating and the tab's blocks in one go, so it is the longest the window cannot
// answer. Words and one unbroken run of characters are both tried.
void BM_TabSwitchLongestFields(benchmark::State& state) {
    PaneWindow pane;
    for (auto _ : state) {
        double slowest = 0;
        for (const bool words : {true, false}) {
            pane.Cache() = LongestCache(words);
            for (const auto& [tab, name] : kTabs) {
                pane.Window().Info().Clear();
                QCoreApplication::processEvents();
                const double ms = TimedMs([&, shown = tab] { pane.Window().TabSwitch(shown); });
                state.counters[name + std::string(words ? "_words_ms" : "_run_ms")] = ms;
                slowest = std::max(slowest, ms);
            }
        }
        state.SetIterationTime(slowest / 1e3);
    }
}
BENCHMARK(BM_TabSwitchLongestFields)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The same tabs' texts as plain text in a bare text box of the pane's size.
void BM_PlainTextLayout(benchmark::State& state) {
    PaneWindow pane;
    QTextEdit box;
    box.resize(pane.Window().Pane().size());
    box.show();
    for (auto _ : state) {
        double slowest = 0;
        for (const bool words : {true, false}) {
            const MovieCache cache = LongestCache(words);
            for (const auto& entry : kTabs) {
                box.clear();
                QCoreApplication::processEvents();
                const QString text = TabText(cache, entry.tab);
                slowest = std::max(slowest, TimedMs([&] { box.setPlainText(text); }));
            }
        }
        state.SetIterationTime(slowest / 1e3);
    }
}
BENCHMARK(BM_PlainTextLayout)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

FLICKSHELF_FIGURE("tab-switch", "BM_TabSwitchLongestFields", "BM_PlainTextLayout", "ms");

}  // namespace
}  // namespace flickshelf
