#include "FiseArhiva.h"
#include "archive/Arhiva.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

// One step of an evaluation written to the archive: the whole evaluation in one
// committed transaction, synced to the disk, as the program does after each answer.
// The archive is on the local disk (the current folder), not on a tmpfs.

namespace
{

void ScrieUnPas(benchmark::State& state)
{
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench-arhiva-XXXXXX"));
    Arhiva arhiva(dir.filePath(QStringLiteral("arhiva.sqlite")), OptiuniArhiva::Program());
    FisaArhivata fisa = FiseArhiva::Completa();
    arhiva.scrie(fisa);
    std::vector<double> durate;
    int pas = 0;
    for (auto _ : state) {
        const auto inceput = std::chrono::steady_clock::now();
        FiseArhiva::Pas(fisa, pas++);
        arhiva.scrie(fisa);
        durate.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inceput).count());
    }
    std::sort(durate.begin(), durate.end());
    state.counters["p50_ms"] = durate[durate.size() / 2];
    state.counters["p99_ms"] = durate[std::min(durate.size() - 1, durate.size() * 99 / 100)];
}
BENCHMARK(ScrieUnPas)->Unit(benchmark::kMillisecond)->Iterations(500);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
