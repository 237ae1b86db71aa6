#pragma once

#include <string>
#include <vector>

namespace flickshelf::bench {

// One figure of a benchmark program: the real time of `benchmark` beside that of `baseline`,
// both names of Google Benchmark cases registered in the same program.
struct Figure {
    std::string name;       // e.g. "rebuild"
    std::string benchmark;  // e.g. "BM_Rebuild"
    std::string baseline;   // e.g. "BM_SqliteBaseline"
    std::string unit = "ms";
};

// Runs the registered benchmarks, then prints one line per figure:
// "<figure>: <value> <unit> (baseline <value> <unit>, ratio <r>)". Returns the exit code.
int RunAndReport(int argc, char** argv, const std::vector<Figure>& figures);

}  // namespace flickshelf::bench
