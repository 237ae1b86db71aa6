#pragma once

#include <string>

namespace flickshelf::bench {

// One figure of a benchmark program: the real time of the Google Benchmark case `benchmark`
// beside that of `baseline`, both registered in the same program. After all cases ran, the
// shared main prints one line per figure:
//   "<figure>: <value> <unit> (baseline <value> <unit>, ratio <r>)"
struct Figure {
    std::string name;       // e.g. "rebuild"
    std::string benchmark;  // e.g. "BM_Rebuild"
    std::string baseline;   // e.g. "BM_SqliteBaseline"
    std::string unit = "ms";
};

// Registers a figure at static initialisation; use through FLICKSHELF_FIGURE.
bool RegisterFigure(Figure figure);

}  // namespace flickshelf::bench

#define FLICKSHELF_FIGURE_CAT2(a, b) a##b
#define FLICKSHELF_FIGURE_CAT(a, b) FLICKSHELF_FIGURE_CAT2(a, b)
// FLICKSHELF_FIGURE("rebuild", "BM_Rebuild", "BM_SqliteBaseline", "ms");
#define FLICKSHELF_FIGURE(...)                                              \
    static const bool FLICKSHELF_FIGURE_CAT(flickshelf_figure_, __LINE__) = \
        ::flickshelf::bench::RegisterFigure({__VA_ARGS__})
