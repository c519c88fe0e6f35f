#include "ArhivaGenerata.h"
#include "ProgramCopil.h"
#include "archive/Arhiva.h"
#include "archive/records/JsonArhiva.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

// velmora-arhiva on an archive of 100,000 evaluations of 8 sections (bench-arhiva-100000.sqlite
// in the current folder, made once and kept): show of one evaluation, export of all of them and
// their import into a new archive. show is measured in this process (what the tool does after
// it starts); export and import run the real tool as a child, whose CPU time and peak memory
// (getrusage of the child) are reported. Beside each, the floor: the same rows read with the
// SQLite C API, no Qt.

namespace
{

constexpr int kEvaluari = 100000;

const QString& CaleArhiva()
{
    static const QString cale = PregatesteArhivaGenerata(kEvaluari, CaleArhivaGenerata(kEvaluari));
    return cale;
}

QString CaleExport()
{
    return QDir::current().filePath(QStringLiteral("bench-export-%1.json").arg(kEvaluari));
}

// Every column of one evaluation's rows, stepped through as show reads them.
qint64 CitesteFisaC(sqlite3* bd, qint64 id)
{
    static const char* const cereri[] = {
        "SELECT * FROM fise WHERE id = ?",
        "SELECT * FROM sectiuni WHERE fisa_id = ? ORDER BY nr",
        "SELECT * FROM raspunsuri WHERE fisa_id = ? ORDER BY sectiune, intrebare",
        "SELECT * FROM evenimente WHERE fisa_id = ? ORDER BY nr",
    };
    qint64 octeti = 0;
    for (const char* sql : cereri) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(bd, sql, -1, &st, nullptr);
        sqlite3_bind_int64(st, 1, id);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                octeti += sqlite3_column_bytes(st, c);
        sqlite3_finalize(st);
    }
    return octeti;
}

void ArataFisa(benchmark::State& state)
{
    const QString cale = CaleArhiva();
    qint64 id = 1;
    for (auto _ : state) {
        Arhiva arhiva(cale, OptiuniArhiva::Citire());
        const std::optional<FisaArhivata> fisa = arhiva.citeste(id);
        benchmark::DoNotOptimize(QJsonDocument(FisaInJson(*fisa)).toJson(QJsonDocument::Indented));
        id = (id + 7919) % kEvaluari + 1;
    }
}
BENCHMARK(ArataFisa)->Unit(benchmark::kMillisecond)->Iterations(50);

void ArataFisaPodea(benchmark::State& state)
{
    const QByteArray cale = QFile::encodeName(CaleArhiva());
    qint64 id = 1;
    for (auto _ : state) {
        sqlite3* bd = nullptr;
        sqlite3_open_v2(cale.constData(), &bd, SQLITE_OPEN_READONLY, nullptr);
        benchmark::DoNotOptimize(CitesteFisaC(bd, id));
        sqlite3_close(bd);
        id = (id + 7919) % kEvaluari + 1;
    }
}
BENCHMARK(ArataFisaPodea)->Unit(benchmark::kMillisecond)->Iterations(50);

// The tool as a child process, its output thrown away.
Copil Unealta(const QStringList& argumente)
{
    return RuleazaCopil(QStringLiteral(VELMORA_ARHIVA_EXE), argumente);
}

void Raporteaza(benchmark::State& state, const Copil& c)
{
    if (c.cod != 0)
        state.SkipWithError("velmora-arhiva failed");
    state.counters["cpu_copil_s"] = c.cpuS;
    state.counters["rss_maxim_MB"] = c.rssMb;
}

void Export(benchmark::State& state)
{
    const QString cale = CaleArhiva();
    for (auto _ : state)
        Raporteaza(state, Unealta({QStringLiteral("--db"), cale, QStringLiteral("export"), CaleExport()}));
    state.counters["fisier_MB"] = double(QFileInfo(CaleExport()).size()) / 1048576.0;
}
BENCHMARK(Export)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// Every row of every evaluation, as the export reads them.
void ExportPodea(benchmark::State& state)
{
    const QByteArray cale = QFile::encodeName(CaleArhiva());
    for (auto _ : state) {
        sqlite3* bd = nullptr;
        sqlite3_open_v2(cale.constData(), &bd, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_exec(bd, "BEGIN", nullptr, nullptr, nullptr);
        qint64 octeti = 0;
        for (qint64 id = 1; id <= kEvaluari; ++id)
            octeti += CitesteFisaC(bd, id);
        sqlite3_exec(bd, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(bd);
        benchmark::DoNotOptimize(octeti);
    }
}
BENCHMARK(ExportPodea)->Unit(benchmark::kSecond)->Iterations(1);

void Import(benchmark::State& state)
{
    if (!QFileInfo::exists(CaleExport()))
        Unealta({QStringLiteral("--db"), CaleArhiva(), QStringLiteral("export"), CaleExport()});
    const QString tinta = QDir::current().filePath(QStringLiteral("bench-import-%1.sqlite").arg(kEvaluari));
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString& sufix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(tinta + sufix);
        state.ResumeTiming();
        Raporteaza(state, Unealta({QStringLiteral("--db"), tinta, QStringLiteral("import"), CaleExport()}));
    }
    for (const QString& sufix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(tinta + sufix);
}
BENCHMARK(Import)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
