#include "ModelBench.h"
#include "ModelTest.h"
#include "app/Pornire.h"
#include "app/Program.h"
#include "app/SalvareFisaPDF.h"
#include "screens/FerestreleProgramului.h"
#include "screens/frmPrevizualizare.h"
#include "sheet/SalvareFisaRTF.h"
#include "shell/Ferestre.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>

// The sheet saved as PDF, side by side with LibreOffice converting the same sheet's RTF to PDF
// (skipped when soffice is missing): an ordinary sheet of 8 sections and the largest sheet the
// model holds. And the print preview of the ordinary sheet opened and drawn. And both on a sheet
// whose address holds tens of thousands of typed lines.

namespace
{

using namespace ModelBench;

// 8 sections of 12 questions with 4 variants, texts of 60 characters.
void UmpleFisaObisnuita()
{
    UmpleModelul(8, 12, 4, 60);
}

QTemporaryDir& Dosar()
{
    static QTemporaryDir dosar;
    return dosar;
}

void SalveazaPdf(benchmark::State& state, void (*umple)())
{
    umple();
    const QString cale = Dosar().filePath("fisa.pdf");
    for (auto _ : state) {
        const RezultatScriere rezultat = SalveazaFisaPDF(ModelTest::Evaluarea(), cale);
        if (!rezultat.reusit) {
            state.SkipWithError(qPrintable(rezultat.motiv));
            return;
        }
    }
}

// LibreOffice converting the RTF that the save dialog writes for the same sheet.
void LibreOffice(benchmark::State& state, void (*umple)(), const QString& nume)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty()) {
        state.SkipWithError("soffice lipseste: comparatia cu LibreOffice nu se face");
        return;
    }
    umple();
    const QString rtf = Dosar().filePath(nume + ".rtf");
    if (!SalveazaFisaRTF(ModelTest::Evaluarea(), rtf).reusit) {
        state.SkipWithError("fisa RTF nu a putut fi scrisa");
        return;
    }
    QTemporaryDir profil;
    const QStringList argumente = {"-env:UserInstallation=" + QUrl::fromLocalFile(profil.path()).toString(),
                                   "--headless",
                                   "--convert-to",
                                   "pdf",
                                   "--outdir",
                                   Dosar().filePath("libreoffice"),
                                   rtf};
    auto converteste = [&] {
        QProcess proces;
        proces.start(soffice, argumente);
        return proces.waitForFinished(-1) && proces.exitCode() == 0;
    };
    // The first start builds LibreOffice's user profile; that is not part of a conversion.
    if (!converteste()) {
        state.SkipWithError("LibreOffice nu a putut converti fisa");
        return;
    }
    for (auto _ : state) {
        if (!converteste()) {
            state.SkipWithError("LibreOffice nu a putut converti fisa");
            return;
        }
    }
}

void BM_Pdf_Fisa8Sectiuni(benchmark::State& state)
{
    SalveazaPdf(state, UmpleFisaObisnuita);
}
BENCHMARK(BM_Pdf_Fisa8Sectiuni)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);

void BM_LibreOffice_Fisa8Sectiuni(benchmark::State& state)
{
    LibreOffice(state, UmpleFisaObisnuita, "obisnuita");
}
BENCHMARK(BM_LibreOffice_Fisa8Sectiuni)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Pdf_FisaMaxima(benchmark::State& state)
{
    SalveazaPdf(state, UmpleFisaMaxima);
}
BENCHMARK(BM_Pdf_FisaMaxima)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(1.0)->MinTime(3.0);

void BM_LibreOffice_FisaMaxima(benchmark::State& state)
{
    LibreOffice(state, UmpleFisaMaxima, "maxima");
}
BENCHMARK(BM_LibreOffice_FisaMaxima)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The Print command's preview, from building the sheet to the window drawn with its first page.
void BM_Previzualizare_Fisa8Sectiuni(benchmark::State& state)
{
    UmpleFisaObisnuita();
    for (auto _ : state) {
        ArataPrevizualizare();
        QWidget* fereastra = Ferestre::DacaExista(IdFereastra::frmPrevizualizare);
        if (fereastra == nullptr) {
            state.SkipWithError("previzualizarea nu s-a deschis");
            return;
        }
        benchmark::DoNotOptimize(fereastra->grab());
        state.PauseTiming();
        Ferestre::Inchide(IdFereastra::frmPrevizualizare);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    const auto* previzualizare =
        static_cast<frmPrevizualizare*>(Ferestre::Ia(IdFereastra::frmPrevizualizare));
    ArataPrevizualizare();
    state.counters["pagini"] = previzualizare->NumarPagini();
    Ferestre::Inchide(IdFereastra::frmPrevizualizare);
}
BENCHMARK(BM_Previzualizare_Fisa8Sectiuni)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);

// A sheet whose address holds the given number of typed lines (a pasted document), saved as PDF
// and shown in the preview: both page it as printing does, in time that must grow in step with
// the lines.
void RataPeRanduri(benchmark::State& state, int randuri)
{
    state.counters["ms/1000 randuri"] =
        benchmark::Counter(double(state.iterations()) * randuri * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Pdf_AdresaLunga(benchmark::State& state)
{
    const int randuri = int(state.range(0));
    UmpleCuAdresaLunga(randuri);
    const QString cale = Dosar().filePath("adresa.pdf");
    for (auto _ : state) {
        const RezultatScriere rezultat = SalveazaFisaPDF(ModelTest::Evaluarea(), cale);
        if (!rezultat.reusit) {
            state.SkipWithError(qPrintable(rezultat.motiv));
            return;
        }
    }
    RataPeRanduri(state, randuri);
}
BENCHMARK(BM_Pdf_AdresaLunga)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_Previzualizare_AdresaLunga(benchmark::State& state)
{
    const int randuri = int(state.range(0));
    UmpleCuAdresaLunga(randuri);
    int pagini = 0;
    for (auto _ : state) {
        ArataPrevizualizare();
        auto* previzualizare =
            static_cast<frmPrevizualizare*>(Ferestre::DacaExista(IdFereastra::frmPrevizualizare));
        if (previzualizare == nullptr) {
            state.SkipWithError("previzualizarea nu s-a deschis");
            return;
        }
        benchmark::DoNotOptimize(previzualizare->grab());
        pagini = previzualizare->NumarPagini();
        state.PauseTiming();
        Ferestre::Inchide(IdFereastra::frmPrevizualizare);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    if (pagini < 2)
        state.SkipWithError("previzualizarea nu a aratat fisa");
    state.counters["pagini"] = pagini;
    RataPeRanduri(state, randuri);
}
BENCHMARK(BM_Previzualizare_AdresaLunga)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicatie(argc, argv);
    Program program(ModelTest::Evaluarea());
    InregistreazaFerestre(program);
    // Closing the last window ends nothing here.
    Ferestre::SeteazaLaSfarsit([] {});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
