#include "ModelTest.h"
#include "ServerPostgres.h"
#include "app/ArhivareEvaluare.h"
#include "app/Pornire.h"
#include "app/Program.h"
#include "app/SesiuneServer.h"
#include "app/TrimitereProgramului.h"
#include "archive/server/ConexiunePostgres.h"
#include "archive/server/SetariServer.h"
#include "evaluare/Evaluare.h"
#include "evaluare/IncarcareChestionar.h"
#include "questionnaire/TipulSectiune.h"
#include "screens/FerestreleProgramului.h"
#include "screens/frmMain.h"
#include "screens/frmTest.h"
#include "shell/Ferestre.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

// A Next click on the questionnaire screen with the shared archive on: logged in to a
// PostgreSQL server over loopback with TLS (ServerPostgres, started for the run), each
// step written locally and then sent by the program's sender. Measured as
// bench_clic_next measures it (the click as the evaluator feels it, and until the local
// write is synced), so the two can be set side by side: the sending must not show in the
// click. Needs root (the server runs as the user postgres).

namespace
{

double Percentila(std::vector<double> durate, int p)
{
    std::sort(durate.begin(), durate.end());
    return durate[std::min(durate.size() - 1, durate.size() * p / 100)];
}

void ClicNextCuServer(benchmark::State& state)
{
    ServerPostgres server;
    server.login(QStringLiteral("ana"));
    ConexiunePostgres proprietar(server.conexiune(QStringLiteral("proprietar")),
                                 ConexiunePostgres::Scop::Init);
    proprietar.initializeaza();
    proprietar.adaugaInServiciu(QStringLiteral("ana"), QStringLiteral("sec-brasov"), false);
    Program program(ModelTest::Evaluarea());
    SesiuneServer& legatura = program.Sesiune();
    // The settings in memory only: nothing is written to the user's server.conf.
    legatura.Configureaza(CitesteConexiune(server.conexiune(QStringLiteral("ana"))));
    legatura.Conectata(*legatura.Setari(), QString(),
                       SesiuneServer::Incearca(legatura.Conexiune(), QString()));

    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench-arhiva-XXXXXX"));
    InregistreazaFerestre(program);
    CitesteChestionar(ModelTest::Evaluarea(), QStringLiteral(VELMORA_RESC_DAT));
    PregatesteSectiuni(ModelTest::Evaluarea());
    ArhivareEvaluare& arhivare = program.PornesteArhivarea();
    if (!arhivare.Deschide(dir.filePath(QStringLiteral("arhiva.sqlite")), QStringLiteral(VELMORA_RESC_DAT))
             .isEmpty())
        state.SkipWithError("the archive could not be opened");
    program.Trimitere().Porneste();
    if (!program.Trimitere().Activa())
        state.SkipWithError("the sender did not start");
    ModelTest::Evaluarea().SeteazaPersoana(
        {QStringLiteral("Popescu"), QStringLiteral("Ana"), QStringLiteral("7")});
    auto* principala = Ferestre::Ia<frmMain>(IdFereastra::frmMain);
    QTest::mouseClick(principala->imgTest[0], Qt::LeftButton);
    auto* test = Ferestre::Ia<frmTest>(IdFereastra::frmTest);
    const int ultima = ModelTest::Evaluarea().Sectiuni()[0].nrIntrebari - 1;

    std::vector<double> clic, cuScriere;
    int pas = 0;
    for (auto _ : state) {
        if (ModelTest::Evaluarea().IntrebareCurenta() >= ultima)
            ModelTest::Evaluarea().SeteazaIntrebareCurenta(0);
        QTest::mouseClick(test->optVariante[pas++ % 3], Qt::LeftButton);
        arhivare.Goleste();
        // The sender's signals of the step before are delivered, as between two real clicks.
        QCoreApplication::processEvents();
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
    legatura.Configureaza(std::nullopt);
}
BENCHMARK(ClicNextCuServer)->Unit(benchmark::kMillisecond)->Iterations(300);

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
