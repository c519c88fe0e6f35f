#include "ArhivaGenerata.h"
#include "archive/Arhiva.h"
#include "archive/records/CautareArhiva.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

// The archive window's work on an archive of 10,000 evaluations of 8 sections each:
// reading the list when the window opens, and filtering it at each key the evaluator
// types in the search box. The archive is made once, in the current folder, and kept
// for later runs.

namespace
{

constexpr int kEvaluari = 10000;

QString CaleArhiva()
{
    return CaleArhivaGenerata(kEvaluari);
}

void PregatesteArhiva()
{
    PregatesteArhivaGenerata(kEvaluari, CaleArhiva());
}

void ListaArhivei(benchmark::State& state)
{
    Arhiva arhiva(CaleArhiva(), OptiuniArhiva::Citire());
    for (auto _ : state) {
        const QList<RandArhiva> lista = arhiva.lista();
        if (lista.size() != kEvaluari)
            state.SkipWithError("arhiva nu are toate fisele");
        benchmark::DoNotOptimize(lista.data());
    }
}
BENCHMARK(ListaArhivei)->Unit(benchmark::kMillisecond);

// The window opening: the archive opened as the window opens it (without reading the
// whole file through, which the program's start has done) and its list read.
void DeschidereSiLista(benchmark::State& state)
{
    OptiuniArhiva fereastra = OptiuniArhiva::Fereastra();
    fereastra.folderulProgramului = false; // the benchmark's folder is not the program's
    for (auto _ : state) {
        Arhiva arhiva(CaleArhiva(), fereastra);
        benchmark::DoNotOptimize(arhiva.lista().size());
    }
}
BENCHMARK(DeschidereSiLista)->Unit(benchmark::kMillisecond);

// The same as a tool that only reads opens it (the file read through for damage only when
// the files beside it show a killed writer).
void DeschidereUnealtaSiLista(benchmark::State& state)
{
    for (auto _ : state) {
        Arhiva arhiva(CaleArhiva(), OptiuniArhiva::Citire());
        benchmark::DoNotOptimize(arhiva.lista().size());
    }
}
BENCHMARK(DeschidereUnealtaSiLista)->Unit(benchmark::kMillisecond);

// One key typed: the typed text made a key and every row tested against it.
void CautareLaOTasta(benchmark::State& state)
{
    Arhiva arhiva(CaleArhiva(), OptiuniArhiva::Citire());
    const QList<RandArhiva> lista = arhiva.lista();
    const QString tastat = QStringLiteral("ștefan ana");
    int tasta = 0;
    qsizetype gasite = 0;
    for (auto _ : state) {
        const QString cheie = CheieCautare(tastat.left(tasta % tastat.size() + 1));
        gasite = 0;
        for (const RandArhiva& r : lista)
            gasite += PotrivesteCautarea(r, cheie) ? 1 : 0;
        benchmark::DoNotOptimize(gasite);
        ++tasta;
    }
    state.counters["randuri"] = double(lista.size());
}
BENCHMARK(CautareLaOTasta)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    PregatesteArhiva();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
