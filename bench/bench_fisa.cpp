#include "ModelBench.h"
#include "ModelTest.h"
#include "evaluare/Evaluare.h"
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
    state.counters["octeti"] = double(OctetiRTF(ConstruiesteFisaRTF(ModelTest::Evaluarea())).size());
}

// One writer for every sheet, as a program that builds sheet after sheet would keep it.
void BM_FisaMaxima_Construire(benchmark::State& state)
{
    UmpleFisaMaxima();
    ScriitorRTF scriitor;
    for (auto _ : state) {
        ConstruiesteFisaRTF(scriitor, ModelTest::Evaluarea());
        benchmark::DoNotOptimize(scriitor.Text().constData());
    }
    RaporteazaMarimea(state);
}

void BM_FisaMaxima_Octeti(benchmark::State& state)
{
    UmpleFisaMaxima();
    const QString text = ConstruiesteFisaRTF(ModelTest::Evaluarea());
    for (auto _ : state)
        benchmark::DoNotOptimize(OctetiRTF(text));
    RaporteazaMarimea(state);
}

void Salvare(benchmark::State& state, void (*umple)())
{
    umple();
    QTemporaryDir dir;
    const QString cale = dir.filePath(QStringLiteral("fisa.rtf"));
    for (auto _ : state) {
        const RezultatScriere rezultat = SalveazaFisaRTF(ModelTest::Evaluarea(), cale);
        if (!rezultat.reusit) {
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
