#include "ArhivaGenerata.h"
#include "TabelArhiva.h"
#include "archive/Arhiva.h"
#include "archive/formats/ListaText.h"
#include "archive/local/SchemaArhiva.h"
#include "archive/records/CautareArhiva.h"
#include "screens/DelegatProcent.h"
#include "screens/ModelArhiva.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

// The archive's list on archives of 10,000 and 100,000 evaluations of 8 sections, each
// beside its floor measured in the same run: the same rows read with SQLite's own
// interface, no Qt. The 10,000 one is made in the current folder the first time; the
// 100,000 one takes minutes to make and is only used when it is there
// (bench-arhiva-100000.sqlite in the current folder, or the file VELMORA_ARHIVA_100000
// names; bench/README.md says how to make it).

namespace
{

// The rows the window shows before the rest is read, as frmArhiva reads them.
constexpr int kPrimeleRanduri = 200;

QString CaleArhiva(int evaluari)
{
    if (evaluari == 100000 && qEnvironmentVariableIsSet("VELMORA_ARHIVA_100000"))
        return qEnvironmentVariable("VELMORA_ARHIVA_100000");
    return CaleArhivaGenerata(evaluari);
}

// The archive ready to read: made when small, brought to this version (the list's rows
// kept) when made by an older one. Empty when it is missing.
QString Pregateste(int evaluari)
{
    const QString cale = CaleArhiva(evaluari);
    if (evaluari > 10000 && !QFileInfo::exists(cale))
        return QString();
    if (evaluari <= 10000)
        PregatesteArhivaGenerata(evaluari, cale);
    Arhiva(cale, OptiuniArhiva::Scriere());
    return cale;
}

// The archive of state's size, or empty (the run skipped) when it is missing.
QString ArhivaSau(benchmark::State& state)
{
    static QHash<int, QString> gata;
    const int evaluari = int(state.range(0));
    if (!gata.contains(evaluari))
        gata.insert(evaluari, Pregateste(evaluari));
    if (gata[evaluari].isEmpty())
        state.SkipWithError("arhiva de 100000 de fise lipseste (bench/README.md: genereaza_arhiva 100000)");
    return gata[evaluari];
}

OptiuniArhiva FaraVerificare()
{
    OptiuniArhiva o = OptiuniArhiva::Citire();
    o.verificaIntegritatea = false;
    return o;
}

// The floor: the list's columns of every evaluation, stepped through with SQLite's C
// interface, each text touched, nothing made of them.
void Podea(const QString& cale, const char* sql)
{
    sqlite3* bd = nullptr;
    sqlite3_open_v2(QFile::encodeName(cale).constData(), &bd, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(bd, sql, -1, &st, nullptr);
    size_t octeti = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int coloane = sqlite3_column_count(st);
        for (int c = 0; c < coloane; ++c) {
            benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            octeti += size_t(sqlite3_column_bytes(st, c));
        }
    }
    benchmark::DoNotOptimize(octeti);
    sqlite3_finalize(st);
    sqlite3_close(bd);
}

#define COLOANE_LISTA                                                                                        \
    "SELECT id, uid, anterioara, nume, prenume, varsta, data_completarii, nume_completator, "                \
    "functia_loc_munca, tip_handicap, adresa, stare, schimbata, ultima_salvare, ultima_tiparire, creata, "   \
    "modificata, rezultate FROM fise "

void PodeaLista(benchmark::State& state)
{
    const QString cale = ArhivaSau(state);
    if (cale.isEmpty())
        return;
    for (auto _ : state)
        Podea(cale, COLOANE_LISTA "ORDER BY id");
}
BENCHMARK(PodeaLista)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void PodeaPrimulEcran(benchmark::State& state)
{
    const QString cale = ArhivaSau(state);
    if (cale.isEmpty())
        return;
    for (auto _ : state) {
        Podea(cale, "SELECT count(*) FROM fise");
        Podea(cale, COLOANE_LISTA "ORDER BY modificata DESC, id DESC LIMIT 200");
    }
}
BENCHMARK(PodeaPrimulEcran)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The floor of the tool's list: its own statement (the columns it prints, the status told
// by the database) stepped through.
void PodeaListaUnealtei(benchmark::State& state)
{
    const QString cale = ArhivaSau(state);
    if (cale.isEmpty())
        return;
    for (auto _ : state)
        Podea(cale,
              "SELECT id, CASE WHEN ultima_tiparire >= coalesce(schimbata, CASE WHEN stare = 'salvata' AND "
              "ultima_salvare IS NOT NULL THEN ultima_salvare ELSE modificata END) THEN 'tiparita' ELSE "
              "stare END, nume, prenume, data_completarii, modificata, rezultate FROM fise ORDER BY id");
}
BENCHMARK(PodeaListaUnealtei)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// `velmora-arhiva list`'s code path: the archive opened as the tool opens it (without the
// whole file read through, which is not the list's cost) and every line written, here to
// /dev/null.
void ListaUnealtei(benchmark::State& state)
{
    const QString cale = ArhivaSau(state);
    if (cale.isEmpty())
        return;
    for (auto _ : state) {
        Arhiva arhiva(cale, FaraVerificare());
        QFile nul(QStringLiteral("/dev/null"));
        nul.open(QIODevice::WriteOnly);
        ScrieLista(arhiva, nul);
    }
}
BENCHMARK(ListaUnealtei)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Every row read as Arhiva::lista() gives it (search keys made, sorted): what the window's
// background reading does.
void ListaIntreaga(benchmark::State& state)
{
    const QString cale = ArhivaSau(state);
    if (cale.isEmpty())
        return;
    Arhiva arhiva(cale, FaraVerificare());
    for (auto _ : state)
        benchmark::DoNotOptimize(arhiva.lista().size());
}
BENCHMARK(ListaIntreaga)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The window's model with its first screenful, as frmArhiva::IncarcaLista fills it on the
// open archive: the count and the first rows read, put in the model under its table,
// sorted as the window shows them, the reading of the rest started (and stopped when the
// model goes).
void ModelPrimulEcran(benchmark::State& state)
{
    const QString cale = ArhivaSau(state);
    if (cale.isEmpty())
        return;
    Arhiva arhiva(cale, FaraVerificare());
    for (auto _ : state) {
        auto tabel = std::make_unique<TabelArhiva>();
        const qint64 total = arhiva.numarFise();
        tabel->model.SeteazaPrimele(arhiva.primeleDinLista(kPrimeleRanduri), int(total), cale);
        tabel->vedere.horizontalHeader()->setSortIndicator(ModelArhiva::Modificata, Qt::DescendingOrder);
        tabel->vedere.setSortingEnabled(true);
        if (tabel->model.rowCount() != kPrimeleRanduri)
            state.SkipWithError("modelul a asteptat restul listei");
        benchmark::DoNotOptimize(tabel->model.data(tabel->model.index(0, 0)));
        state.PauseTiming();
        tabel.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(ModelPrimulEcran)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The memory the window's table keeps for the whole list: the heap in use (mallinfo2) after
// the rows were read and put in the model, less before, and per row. The list read is the
// window's background reading (Arhiva::lista()) on a connection of its own, closed once the
// list is read, as there: SQLite's page cache (20 MB) is not what the window keeps.
void MemorieModel(benchmark::State& state)
{
    const QString cale = ArhivaSau(state);
    if (cale.isEmpty())
        return;
    double octeti = 0;
    for (auto _ : state) {
        const size_t inainte = mallinfo2().uordblks;
        auto tabel = std::make_unique<TabelArhiva>();
        {
            Arhiva arhiva(cale, FaraVerificare());
            tabel->model.SeteazaRanduri(arhiva.lista());
        }
        octeti = double(mallinfo2().uordblks) - double(inainte);
        benchmark::DoNotOptimize(tabel->model.rowCount());
        state.PauseTiming();
        tabel.reset();
        state.ResumeTiming();
    }
    state.counters["MB"] = octeti / (1024 * 1024);
    state.counters["octeti_rand"] = octeti / double(state.range(0));
}
BENCHMARK(MemorieModel)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// One key typed in the search over every row, the table following: "pop" to "popa" and
// back, each a new search of all rows.
void TastaCautare(benchmark::State& state)
{
    const QString cale = ArhivaSau(state);
    if (cale.isEmpty())
        return;
    TabelArhiva tabel;
    {
        Arhiva arhiva(cale, FaraVerificare());
        tabel.model.SeteazaRanduri(arhiva.lista());
    }
    tabel.vedere.sortByColumn(ModelArhiva::Modificata, Qt::DescendingOrder);
    bool lung = false;
    for (auto _ : state) {
        lung = !lung;
        tabel.model.Cauta(lung ? QStringLiteral("stefan") : QStringLiteral("stef"));
        benchmark::DoNotOptimize(tabel.model.rowCount());
    }
    state.counters["gasite"] = double(tabel.model.rowCount());
}
BENCHMARK(TastaCautare)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The floor of a key: SQLite itself looking for the typed text in every row's names.
void PodeaTastaCautare(benchmark::State& state)
{
    const QString cale = ArhivaSau(state);
    if (cale.isEmpty())
        return;
    bool lung = false;
    for (auto _ : state) {
        lung = !lung;
        Podea(cale, lung ? "SELECT id FROM fise WHERE instr(lower(nume || ' ' || prenume), 'stefan') > 0"
                         : "SELECT id FROM fise WHERE instr(lower(nume || ' ' || prenume), 'stef') > 0");
    }
}
BENCHMARK(PodeaTastaCautare)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The service's list put beside the local one when the server has sent it, on the window's
// thread: as many rows from the server as there are here, half of them the local ones (who
// began each taken over) and half held only there, added to the table.
void ModelCuServiciul(benchmark::State& state)
{
    const QString cale = ArhivaSau(state);
    if (cale.isEmpty())
        return;
    QList<RandArhiva> locale;
    {
        Arhiva arhiva(cale, FaraVerificare());
        locale = arhiva.lista();
    }
    QList<RandArhiva> serviciu = locale;
    for (qsizetype i = 0; i < serviciu.size(); ++i) {
        serviciu[i].idServer = *std::exchange(serviciu[i].idLocal, std::nullopt) + 1000000;
        serviciu[i].inceputaDe = QStringLiteral("evaluator%1").arg(i % 7);
        if (i % 2 == 1)
            serviciu[i].uid = QUuid::createUuid();
    }
    TabelArhiva tabel;
    tabel.vedere.sortByColumn(ModelArhiva::Modificata, Qt::DescendingOrder);
    for (auto _ : state) {
        state.PauseTiming();
        tabel.model.SeteazaRanduri(locale);
        state.ResumeTiming();
        tabel.model.AdaugaServiciul(serviciu);
        benchmark::DoNotOptimize(tabel.model.rowCount());
    }
    state.counters["randuri"] = double(tabel.model.NumarTotal());
}
BENCHMARK(ModelCuServiciul)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// For comparison, the search as it was: each row's key a string of its own, tested in turn.
void CautareRandCuRand(benchmark::State& state)
{
    const QString cale = ArhivaSau(state);
    if (cale.isEmpty())
        return;
    QList<RandArhiva> lista;
    {
        Arhiva arhiva(cale, FaraVerificare());
        lista = arhiva.lista();
    }
    bool lung = false;
    for (auto _ : state) {
        lung = !lung;
        const QString cheie = lung ? QStringLiteral("stefan") : QStringLiteral("stef");
        qsizetype gasite = 0;
        for (const RandArhiva& r : lista)
            gasite += r.cheieCautare.contains(cheie) ? 1 : 0;
        benchmark::DoNotOptimize(gasite);
    }
}
BENCHMARK(CautareRandCuRand)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

// A field of /proc/self/status in megabytes (VmRSS: resident now, VmHWM: the most resident).
double MegaocetiProces(const QByteArray& camp)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linie : status.readAll().split('\n'))
        if (linie.startsWith(camp))
            return linie.mid(camp.size()).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}

// The window's process with the whole list shown, read as the window reads it: its first rows
// at once, the rest in the background (ListaInFundal). What the process holds resident after
// it, and at most meanwhile; run alone (--benchmark_filter=FereastraMemorie), since the other
// benchmarks leave their own memory in the process.
void FereastraMemorie(benchmark::State& state)
{
    const QString cale = ArhivaSau(state);
    if (cale.isEmpty())
        return;
    const double inainte = MegaocetiProces("VmRSS:");
    Arhiva arhiva(cale, FaraVerificare());
    TabelArhiva tabel;
    for (auto _ : state) {
        const qint64 total = arhiva.numarFise();
        tabel.model.SeteazaPrimele(arhiva.primeleDinLista(200), int(total), cale);
        tabel.model.TerminaIncarcarea();
        benchmark::DoNotOptimize(tabel.model.rowCount());
    }
    state.counters["MB_inainte"] = inainte;
    state.counters["MB"] = MegaocetiProces("VmRSS:");
    state.counters["MB_maxim"] = MegaocetiProces("VmHWM:");
}
BENCHMARK(FereastraMemorie)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
