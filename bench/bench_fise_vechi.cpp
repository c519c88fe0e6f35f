// A service's past years brought in: `velmora-arhiva import-fise` on a folder of 10,000 sheets of
// the bundled questionnaire (8 sections), written by the program's own writer, 300 of them saved
// again by LibreOffice when it is installed, into a new archive. The tool runs as a child process;
// its CPU time (cpu_copil_s) and peak resident memory (rss_maxim_MB, getrusage of the child) are
// reported beside the real time. Targets: under 60 s, under 200 MB.
//
// The folder is made once in the current folder (bench-fise-10000/, about 400 MB) and kept.
#include "ModelTest.h"
#include "ProgramCopil.h"
#include "evaluare/Evaluare.h"
#include "evaluare/IncarcareChestionar.h"
#include "rtf/ScriitorRTF.h"
#include "sheet/SalvareFisaRTF.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace
{

constexpr int kFise = 10000;
constexpr int kRescrise = 300;

QString Folder()
{
    return QDir::current().absoluteFilePath(QStringLiteral("bench-fise-%1").arg(kFise));
}

// Every third child evaluated again a year later: the same names and address.
void ScrieFisa(int i)
{
    const int copil = i / 3;
    ModelTest::Evaluarea().SeteazaPersoana(
        {QStringLiteral("Copil%1").arg(copil), QStringLiteral("Ana"), QString::number(5 + i % 3),
         QStringLiteral("Str. Lunga %1, Brasov").arg(copil), QStringLiteral("neuromotor"),
         QStringLiteral("Ionescu Maria"), QStringLiteral("psiholog"),
         QStringLiteral("12.05.%1").arg(2010 + i % 3)});
    for (int s = 0; s < ModelTest::Evaluarea().NrSectiuni(); ++s) {
        for (int j = 0; j < ModelTest::Evaluarea().Sectiuni()[s].nrIntrebari; ++j)
            ModelTest::Evaluarea().AlegeVarianta(
                s, j,
                (i + j) % std::max<int>(1, ModelTest::Evaluarea().Sectiuni()[s].intrebari[j].nrVariante));
        ModelTest::Evaluarea().PuncteazaSectiune(s);
    }
    const QString cale =
        Folder() + QStringLiteral("/%1/FISA Copil%2 Ana %3.rtf").arg(i / 1000).arg(copil).arg(i % 3);
    QDir().mkpath(QFileInfo(cale).path());
    QFile f(cale);
    const QByteArray octeti = OctetiRTF(ConstruiesteFisaRTF(ModelTest::Evaluarea()));
    if (!f.open(QIODevice::WriteOnly) || f.write(octeti) != octeti.size())
        std::fprintf(stderr, "bench_fise_vechi: %s nu poate fi scris\n", qPrintable(cale));
}

// Some of the sheets replaced by themselves opened and saved again by LibreOffice, in one run of it.
void RescrieCuLibreOffice()
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        return;
    QTemporaryDir lucru;
    QStringList argumente{QStringLiteral("-env:UserInstallation=file://") +
                              lucru.filePath(QStringLiteral("profil")),
                          QStringLiteral("--headless"),
                          QStringLiteral("--convert-to"),
                          QStringLiteral("rtf"),
                          QStringLiteral("--outdir"),
                          lucru.filePath(QStringLiteral("rescrise"))};
    QStringList fise;
    for (int i = 0; i < kRescrise; ++i) {
        const int n = i * (kFise / kRescrise);
        fise.append(Folder() +
                    QStringLiteral("/%1/FISA Copil%2 Ana %3.rtf").arg(n / 1000).arg(n / 3).arg(n % 3));
    }
    QProcess p;
    p.start(QStringLiteral("soffice"), argumente + fise);
    p.waitForFinished(-1);
    for (const QString& fisa : fise) {
        const QString rescrisa = lucru.filePath(QStringLiteral("rescrise/") + QFileInfo(fisa).fileName());
        if (QFile::exists(rescrisa) && QFile::remove(fisa))
            QFile::rename(rescrisa, fisa);
    }
}

void PregatesteFolderul()
{
    // Marked whole beside it, so that the mark is no file of the folder.
    if (QFileInfo::exists(Folder() + QStringLiteral(".gata")))
        return;
    QDir(Folder()).removeRecursively();
    CitesteChestionar(ModelTest::Evaluarea(), QStringLiteral(VELMORA_RESC_DAT));
    for (int i = 0; i < kFise; ++i)
        ScrieFisa(i);
    RescrieCuLibreOffice();
    QFile gata(Folder() + QStringLiteral(".gata"));
    gata.open(QIODevice::WriteOnly);
}

// The tool as a child process, its output thrown away.
Copil Unealta(const QStringList& argumente)
{
    return RuleazaCopil(QStringLiteral(VELMORA_ARHIVA_EXE), argumente);
}

void ImportFise(benchmark::State& state)
{
    PregatesteFolderul();
    const QString arhiva = QDir::current().absoluteFilePath(QStringLiteral("bench-fise-vechi.sqlite"));
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString& sufix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(arhiva + sufix);
        state.ResumeTiming();
        const Copil c = Unealta({QStringLiteral("--db"), arhiva, QStringLiteral("import-fise"),
                                 QStringLiteral("--resc"), QStringLiteral(VELMORA_RESC_DAT), Folder()});
        if (c.cod != 0)
            state.SkipWithError("velmora-arhiva import-fise failed");
        state.counters["cpu_copil_s"] = c.cpuS;
        state.counters["rss_maxim_MB"] = c.rssMb;
    }
    state.counters["fise"] = kFise;
}
BENCHMARK(ImportFise)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
