#include "BenchReport.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <map>
#include <vector>

namespace flickshelf::bench {
namespace {

// Keeps each case's real time beside the console output: the median of its repetitions when it
// has several, else their mean, else the mean over its iterations.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    // Without colour codes, so the figure lines stand alone for grep and for the eye.
    CollectingReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const int rank = Rank(run);
            const std::string& name = run.run_name.function_name;
            if (rank > 0 && rank >= ranks_[name]) {
                ranks_[name] = rank;
                seconds_[name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Seconds(const std::string& name) const {
        const auto found = seconds_.find(name);
        return found == seconds_.end() ? -1.0 : found->second;
    }

private:
    static int Rank(const Run& run) {
        if (run.run_type == Run::RT_Iteration) {
            return 1;
        }
        return run.aggregate_name == "median" ? 3 : run.aggregate_name == "mean" ? 2 : 0;
    }

    std::map<std::string, double> seconds_;
    std::map<std::string, int> ranks_;
};

std::vector<Figure>& Figures() {
    static std::vector<Figure> figures;
    return figures;
}

double InUnit(double seconds, const std::string& unit) {
    if (unit == "ms")
        return seconds * 1e3;
    if (unit == "us")
        return seconds * 1e6;
    return seconds;
}

}  // namespace

bool RegisterFigure(Figure figure) {
    Figures().push_back(std::move(figure));
    return true;
}

}  // namespace flickshelf::bench

// Shared main: a QApplication on the offscreen platform (benchmarks may need widgets and an
// event loop), the registered cases, then the figure lines.
int main(int argc, char** argv) {
    using namespace flickshelf::bench;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Flickshelf"));
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const Figure& figure : Figures()) {
        if (reporter.Seconds(figure.benchmark) < 0 || reporter.Seconds(figure.baseline) < 0) {
            continue;  // left out by --benchmark_filter
        }
        const double value = InUnit(reporter.Seconds(figure.benchmark), figure.unit);
        const double baseline = InUnit(reporter.Seconds(figure.baseline), figure.unit);
        std::printf("%s: %.3f %s (baseline %.3f %s, ratio %.2f)\n", figure.name.c_str(), value,
                    figure.unit.c_str(), baseline, figure.unit.c_str(),
                    baseline > 0 ? value / baseline : 0.0);
    }
    return 0;
}
