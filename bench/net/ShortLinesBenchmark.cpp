// The short-line removal of a 10 MB page beside a plain copy of the same page, the least any pass
// over it costs. The direct reference, which rebuilds the text at every removal, checks the
// result on 1 MB of the same mix; it is quadratic (a 10 MB page takes it minutes), and
// "reference-growth" shows how its time grows.
#include "net/ShortLines.h"

#include "BenchReport.h"
#include "SamplePage.h"
#include "ShortLinesReference.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace flickshelf::bench {
namespace {

constexpr qsizetype kMegabyte = 1024 * 1024;

const QString& Page(int megabytes) {
    static QString pages[11];
    if (pages[megabytes].isEmpty()) {
        pages[megabytes] = QString::fromLatin1(SampleChunkedPage(megabytes * kMegabyte));
    }
    return pages[megabytes];
}

void RunFast(benchmark::State& state, int megabytes) {
    const QString& page = Page(megabytes);
    int pumps = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RemoveShortLines(page, [&] { ++pumps; }));
    }
    state.SetBytesProcessed(state.iterations() * page.size());
}

void RunReference(benchmark::State& state, int megabytes) {
    const QString& page = Page(megabytes);
    for (auto _ : state) {
        benchmark::DoNotOptimize(test::RemoveShortLinesReference(page));
    }
    state.SetBytesProcessed(state.iterations() * page.size());
}

void BM_ShortLines10MB(benchmark::State& state) {
    RunFast(state, 10);
}
void BM_ShortLines1MB(benchmark::State& state) {
    if (RemoveShortLines(Page(1), [] {}) != test::RemoveShortLinesReference(Page(1))) {
        state.SkipWithError("the removal differs from the reference");
        return;
    }
    RunFast(state, 1);
}
void BM_Reference1MB(benchmark::State& state) {
    RunReference(state, 1);
}
void BM_Reference2MB(benchmark::State& state) {
    RunReference(state, 2);
}

// A plain pass over the same 10 MB: one copy of the text.
void BM_Copy10MB(benchmark::State& state) {
    const QString& page = Page(10);
    for (auto _ : state) {
        QString copy(page.constData(), page.size());
        benchmark::DoNotOptimize(copy);
    }
    state.SetBytesProcessed(state.iterations() * page.size());
}

BENCHMARK(BM_ShortLines10MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Copy10MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShortLines1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference2MB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace flickshelf::bench

FLICKSHELF_FIGURE("short-lines", "BM_ShortLines10MB", "BM_Copy10MB", "ms");
FLICKSHELF_FIGURE("reference-growth", "BM_Reference2MB", "BM_Reference1MB", "ms");
