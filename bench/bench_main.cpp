// Runs every benchmark once and prints one table: each figure beside a reference measured in the
// same run, since only the ratio carries from one machine to another.
#include "BenchTable.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace qv::bench {
namespace {

std::vector<Comparison>& rows() {
    static std::vector<Comparison> list;
    return list;
}

class Collector : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Rows name a benchmark as it is declared: a fixed count of iterations is no part of it.
            benchmark::BenchmarkName declared = run.run_name;
            declared.iterations.clear();
            const std::string name = declared.str();
            if (run.error_occurred)
                errors[name] = run.error_message;
            else if (run.run_type == Run::RT_Iteration)
                nanos[name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
        }
    }
    std::map<std::string, double> nanos;
    std::map<std::string, std::string> errors;
};

std::string human(double ns) {
    char text[32];
    if (ns >= 1e6)
        std::snprintf(text, sizeof text, "%.2f ms", ns / 1e6);
    else if (ns >= 1e3)
        std::snprintf(text, sizeof text, "%.2f us", ns / 1e3);
    else
        std::snprintf(text, sizeof text, "%.0f ns", ns);
    return text;
}

} // namespace

bool compare(const Comparison& row) {
    rows().push_back(row);
    return true;
}

struct Note {
    const char* name;
    QString (*line)();
};

std::vector<Note>& notes() {
    static std::vector<Note> list;
    return list;
}

bool note(QString (*line)()) {
    notes().push_back({nullptr, line});
    return true;
}

bool note(const char* name, QString (*line)()) {
    notes().push_back({name, line});
    return true;
}

} // namespace qv::bench

int main(int argc, char** argv) {
    using namespace qv::bench;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // the table scene is painted off screen
    QApplication app(argc, argv);
    // The notes take minutes: a run filtered to some rows runs only the notes it names.
    std::optional<std::regex> filter;
    for (int i = 1; i < argc; ++i)
        if (const std::string arg = argv[i]; arg.rfind("--benchmark_filter=", 0) == 0)
            filter.emplace(arg.substr(std::strlen("--benchmark_filter=")));
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    std::printf("%-44s %11s  %-34s %11s %7s  %s\n", "case", "time/op", "reference", "ref/op", "ratio",
                "goal");
    for (const Comparison& row : rows()) {
        for (const char* name : {row.measured, row.reference})
            if (collector.errors.count(name))
                std::printf("%-44s failed: %s\n", name, collector.errors[name].c_str());
        const auto m = collector.nanos.find(row.measured);
        const auto r = collector.nanos.find(row.reference);
        if (m == collector.nanos.end() || r == collector.nanos.end())
            continue;
        std::printf("%-44s %11s  %-34s %11s %7.2f  %s\n", row.measured, human(m->second).c_str(),
                    row.reference, human(r->second).c_str(), m->second / r->second, row.goal);
    }
    for (const Note& note : notes())
        if (!filter || (note.name && std::regex_search(note.name, *filter)))
            std::printf("%s\n", qPrintable(note.line()));
    benchmark::Shutdown();
    return 0;
}
