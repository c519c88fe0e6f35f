#include "ModelBench.h"
#include "ModelTest.h"
#include "printing/Imprimare.h"
#include "questionnaire/TipulSectiune.h"
#include "rtf/CititorRTF.h"
#include "sheet/SalvareFisaRTF.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>
#include <benchmark/benchmark.h>

// Printing the largest sheet the model holds (11 sections of 21 questions with 8 variants, every
// text 500 characters long): our RTF reader and page-by-page rendering to a PDF printer, and, for
// comparison, LibreOffice converting the same RTF file to PDF.

namespace
{

using namespace ModelBench;

// The largest sheet written once, as the print command writes it.
struct FisaMaxima {
    QTemporaryDir dosar;
    QString cale;
    QByteArray octeti;

    FisaMaxima()
    {
        UmpleFisaMaxima();
        cale = dosar.filePath("temp.rtf");
        if (!SalveazaFisaRTF(ModelTest::Evaluarea(), cale).reusit)
            return;
        QFile fisier(cale);
        if (fisier.open(QIODevice::ReadOnly))
            octeti = fisier.readAll();
    }
};

FisaMaxima& Fisa()
{
    static FisaMaxima fisa;
    return fisa;
}

void BM_CitesteFisaMaxima(benchmark::State& state)
{
    const QByteArray& octeti = Fisa().octeti;
    for (auto _ : state) {
        QTextDocument document;
        benchmark::DoNotOptimize(CitesteRTF(octeti, document));
    }
    state.counters["octeti"] = double(octeti.size());
}
BENCHMARK(BM_CitesteFisaMaxima)->Unit(benchmark::kMillisecond)->UseRealTime();

// Loading temp.rtf and printing it page by page, as the print command does, on a PDF printer.
void BM_TiparesteFisaMaximaPdf(benchmark::State& state)
{
    const QString iesire = Fisa().dosar.filePath("qt.pdf");
    int pagini = 0;
    for (auto _ : state) {
        QTextDocument document;
        if (!IncarcaFisierRTF(Fisa().cale, document).isEmpty()) {
            state.SkipWithError("temp.rtf nu a putut fi citit");
            return;
        }
        QPrinter imprimanta(QPrinter::HighResolution);
        imprimanta.setOutputFormat(QPrinter::PdfFormat);
        imprimanta.setPageSize(QPageSize(QPageSize::A4));
        imprimanta.setOutputFileName(iesire);
        const RezultatTiparire rezultat =
            TiparesteRTF(document, imprimanta, kMargineStanga, kMargineSus, kMargineDreapta, kMargineJos);
        if (!rezultat.reusit) {
            state.SkipWithError(qPrintable(rezultat.mesaj));
            return;
        }
        pagini = int(rezultat.inceputuriPagini.size());
    }
    state.counters["pagini"] = pagini;
}
// The warm-up loads the fonts at the printer's resolution once, as LibreOffice's first start below.
BENCHMARK(BM_TiparesteFisaMaximaPdf)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinWarmUpTime(1.0)
    ->MinTime(3.0);

// The same temp.rtf converted to PDF by LibreOffice, for comparison; skipped without soffice.
void BM_LibreOfficeFisaMaximaPdf(benchmark::State& state)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty()) {
        state.SkipWithError("soffice lipseste: comparatia cu LibreOffice nu se face");
        return;
    }
    QTemporaryDir profil;
    const QStringList argumente = {"-env:UserInstallation=" + QUrl::fromLocalFile(profil.path()).toString(),
                                   "--headless",
                                   "--convert-to",
                                   "pdf",
                                   "--outdir",
                                   Fisa().dosar.path(),
                                   Fisa().cale};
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
BENCHMARK(BM_LibreOfficeFisaMaximaPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A sheet whose address holds the given number of typed lines (a pasted document), written and
// printed to PDF as the print command does. The time must grow in step with the lines.
void BM_TiparesteAdresaLunga(benchmark::State& state)
{
    const int randuri = int(state.range(0));
    UmpleCuAdresaLunga(randuri);
    QTemporaryDir dosar;
    const QString cale = dosar.filePath("temp.rtf");
    if (!SalveazaFisaRTF(ModelTest::Evaluarea(), cale).reusit) {
        state.SkipWithError("temp.rtf nu a putut fi scris");
        return;
    }
    int pagini = 0;
    for (auto _ : state) {
        QTextDocument document;
        if (!IncarcaFisierRTF(cale, document).isEmpty()) {
            state.SkipWithError("temp.rtf nu a putut fi citit");
            return;
        }
        QPrinter imprimanta(QPrinter::HighResolution);
        imprimanta.setOutputFormat(QPrinter::PdfFormat);
        imprimanta.setPageSize(QPageSize(QPageSize::A4));
        imprimanta.setOutputFileName(dosar.filePath("adresa.pdf"));
        const RezultatTiparire rezultat =
            TiparesteRTF(document, imprimanta, kMargineStanga, kMargineSus, kMargineDreapta, kMargineJos);
        if (!rezultat.reusit) {
            state.SkipWithError(qPrintable(rezultat.mesaj));
            return;
        }
        pagini = int(rezultat.inceputuriPagini.size());
    }
    state.counters["pagini"] = pagini;
    state.counters["ms/1000 randuri"] =
        benchmark::Counter(double(state.iterations()) * randuri * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TiparesteAdresaLunga)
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
    QGuiApplication aplicatie(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
