// Opening the units editor on an area of 1,000 units: the window's load reads the areas,
// selects the first and fills the four unit lists (goal: at most 100 ms).
#include "engine/AnalysisState.h"
#include "units/core/UnitsDatabase.h"
#include "units/ui/UnitsRevision.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void OpenUnitsEditorOnAThousandUnits(benchmark::State& bench) {
    QTemporaryDir dir;
    std::vector<vx::UnitRecord> rows;
    for (int i = 0; i < 1000; ++i) {
        vx::UnitRecord r;
        r.area = "Big Area";
        r.units = "unit " + std::to_string(i);
        r.group = i % 2 ? "A" : "B";
        r.description = "description of unit " + std::to_string(i);
        r.multiplier = 1.0 + i * 0.001;
        rows.push_back(r);
    }
    std::string error;
    const std::string path = dir.path().toStdString() + "/units.db";
    if (vx::BuildUnitsDatabaseFile(path, rows, error) != vx::BuildResult::Built) {
        bench.SkipWithError(error.c_str());
        return;
    }
    vx::state().UnitsDatabasePath = path;
    for (auto _ : bench) {
        vx::UnitsRevision* window = vx::LoadUnitsRevision();
        benchmark::DoNotOptimize(window);
        vx::UnloadUnitsRevision();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(OpenUnitsEditorOnAThousandUnits)->Unit(benchmark::kMillisecond);

} // namespace
