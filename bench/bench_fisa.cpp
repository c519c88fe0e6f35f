/*
 * Times composing the sheet's text, turning it into bytes and saving it to disk as separate
 * benchmarks. They share the global questionnaire model and gTextRTF, so each one fills the model
 * itself before its timed loop instead of relying on what ran earlier.
 */
#include "ModelBench.h"
#include "questionnaire/TipulSectiune.h"
#include "sheet/SalvareFisaRTF.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// Building and writing the evaluation sheet: the largest sheet the model can hold
// and the sheet of an ordinary questionnaire.

namespace
{

using namespace ModelBench;

// Eight sections of twelve questions with four short variants each.
void UmpleFisaObisnuita()
{
    // 8 * 12 * 4 = 384 variants in all.
    UmpleModelul(8, 12, 4, 60);
}

void RaporteazaMarimea(benchmark::State& state)
{
    // Encodes gTextRTF once more, outside the timed loop, so the sheet must already be built when
    // this runs.
    state.counters["octeti"] = double(OctetiRTF(gTextRTF).size());
}

void BM_FisaMaxima_Construire(benchmark::State& state)
{
    UmpleFisaMaxima();
    for (auto _ : state) {
        ConstruiesteFisaRTF();
        benchmark::DoNotOptimize(gTextRTF.constData());
    }
    RaporteazaMarimea(state);
}

void BM_FisaMaxima_Octeti(benchmark::State& state)
{
    UmpleFisaMaxima();
    // Built once before the loop, so only the conversion to bytes is timed.
    ConstruiesteFisaRTF();
    for (auto _ : state)
        benchmark::DoNotOptimize(OctetiRTF(gTextRTF));
    RaporteazaMarimea(state);
}

void Salvare(benchmark::State& state, void (*umple)())
{
    umple();
    QTemporaryDir dir;
    const QString cale = dir.filePath(QStringLiteral("fisa.rtf"));
    for (auto _ : state) {
        const RezultatScriere rezultat = SalveazaFisaRTF(cale);
        if (!rezultat.reusit) {
            // SkipWithError only marks the run as failed; the break is what leaves the loop.
            state.SkipWithError(rezultat.motiv.toStdString().c_str());
            break;
        }
    }
    RaporteazaMarimea(state);
}

void BM_FisaMaxima_Salvare(benchmark::State& state)
{
    Salvare(state, UmpleFisaMaxima);
}

void BM_FisaObisnuita_Salvare(benchmark::State& state)
{
    Salvare(state, UmpleFisaObisnuita);
}

} // namespace

BENCHMARK(BM_FisaMaxima_Construire)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FisaMaxima_Octeti)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FisaMaxima_Salvare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FisaObisnuita_Salvare)->Unit(benchmark::kMillisecond);
