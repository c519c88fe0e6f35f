#include "ArhivaGenerata.h"
#include "ModelTest.h"
#include "app/ArhivareEvaluare.h"
#include "app/Pornire.h"
#include "app/Program.h"
#include "evaluare/Evaluare.h"
#include "evaluare/IncarcareChestionar.h"
#include "questionnaire/TipulSectiune.h"
#include "screens/FerestreleProgramului.h"
#include "screens/frmMain.h"
#include "screens/frmTest.h"
#include "shell/Ferestre.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

// A Next click on the questionnaire screen, with the archive following the evaluation:
// the click as the evaluator feels it (the screen moves on and the step is queued for
// the writing thread), and the click until its write is committed and synced. The
// archive is on the local disk (the current folder). With VELMORA_BENCH_EVALUARI=N set
// (100000, say), the click is measured with a copy of a generated archive of N
// evaluations in place (ArhivaGenerata, made once in the current folder and kept).

namespace
{

double Percentila(std::vector<double> durate, int p)
{
    std::sort(durate.begin(), durate.end());
    return durate[std::min(durate.size() - 1, durate.size() * p / 100)];
}

void ClicNext(benchmark::State& state)
{
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench-arhiva-XXXXXX"));
    if (const int evaluari = qEnvironmentVariableIntValue("VELMORA_BENCH_EVALUARI"); evaluari > 0) {
        const QString mare = PregatesteArhivaGenerata(evaluari, CaleArhivaGenerata(evaluari));
        if (!QFile::copy(mare, dir.filePath(QStringLiteral("arhiva.sqlite"))))
            state.SkipWithError("the large archive could not be copied");
        state.counters["evaluari"] = evaluari;
    }
    Program program(ModelTest::Evaluarea());
    InregistreazaFerestre(program);
    CitesteChestionar(ModelTest::Evaluarea(), QStringLiteral(VELMORA_RESC_DAT));
    PregatesteSectiuni(ModelTest::Evaluarea());
    ArhivareEvaluare& arhivare = program.PornesteArhivarea();
    if (!arhivare.Deschide(dir.filePath(QStringLiteral("arhiva.sqlite")), QStringLiteral(VELMORA_RESC_DAT))
             .isEmpty())
        state.SkipWithError("the archive could not be opened");
    ModelTest::Evaluarea().SeteazaPersoana(
        {QStringLiteral("Popescu"), QStringLiteral("Ana"), QStringLiteral("7")});
    auto* principala = Ferestre::Ia<frmMain>(IdFereastra::frmMain);
    QTest::mouseClick(principala->imgTest[0], Qt::LeftButton);
    auto* test = Ferestre::Ia<frmTest>(IdFereastra::frmTest);
    const int ultima = ModelTest::Evaluarea().Sectiuni()[0].nrIntrebari - 1;

    std::vector<double> clic, cuScriere;
    int pas = 0;
    for (auto _ : state) {
        // Back to the first question before the last, so every click moves to a question.
        if (ModelTest::Evaluarea().IntrebareCurenta() >= ultima)
            ModelTest::Evaluarea().SeteazaIntrebareCurenta(0);
        QTest::mouseClick(test->optVariante[pas++ % 3], Qt::LeftButton);
        arhivare.Goleste();
        const auto inceput = std::chrono::steady_clock::now();
        QTest::mouseClick(test->imgNext, Qt::LeftButton);
        const auto dupaClic = std::chrono::steady_clock::now();
        arhivare.Goleste();
        const auto dupaScriere = std::chrono::steady_clock::now();
        clic.push_back(std::chrono::duration<double, std::milli>(dupaClic - inceput).count());
        cuScriere.push_back(std::chrono::duration<double, std::milli>(dupaScriere - inceput).count());
    }
    state.counters["clic_p50_ms"] = Percentila(clic, 50);
    state.counters["clic_p99_ms"] = Percentila(clic, 99);
    state.counters["scris_p50_ms"] = Percentila(cuScriere, 50);
    state.counters["scris_p99_ms"] = Percentila(cuScriere, 99);
    Ferestre::InchideToate();
}
BENCHMARK(ClicNext)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
