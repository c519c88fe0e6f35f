#include "FiseArhiva.h"
#include "ServerPostgres.h"
#include "archive/Arhiva.h"
#include "archive/server/ClientPostgres.h"
#include "archive/server/ConexiunePostgres.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

// The list of 10,000 evaluations of 8 sections each read from a PostgreSQL server over
// loopback with TLS (ServerPostgres: a server of its own, started for the run), as an
// evaluator of the service sees it through row-level security, against the same list
// read from the local SQLite file; and the move of a service's archive: velmora-arhiva
// --server ... import of 10,000 evaluations (a child process, the whole of it in one
// transaction), against the same file imported into a new SQLite file. Needs root (the
// server runs as the user postgres).

namespace
{

constexpr int kEvaluari = 10000;
// kEvaluari must be a multiple of this, and the series in Multiplica must match the ratio of the
// two: it is written there as a literal and does not follow these constants.
constexpr int kModele = 100;

struct Pregatire {
    QTemporaryDir folder;
    std::unique_ptr<ServerPostgres> server;
    QString conexiune;
    QString sqlite;
    QString json;
    // A server of its own for the import, new as a service's is when it moves to it.
    std::unique_ptr<ServerPostgres> serverNou;
    QString conexiuneNoua;
};
// Does not own what it points to. It is null until main sets it, and the benchmarks read it
// without a check.
Pregatire* g_pregatire = nullptr;

QList<FisaArhivata> Modele()
{
    QList<FisaArhivata> fise;
    for (int i = 0; i < kModele; ++i) {
        FisaArhivata f = FiseArhiva::Completa(QStringLiteral("Nume%1").arg(i));
        f.id = i + 1;
        FiseArhiva::Pas(f, i);
        fise.append(f);
    }
    return fise;
}

// The models, then copied on the server by the evaluator in one statement per table:
// a write of 10,000 evaluations one by one over the network would take the run's time.
void Multiplica(const QString& conexiune)
{
    ClientPostgres bd(conexiune, QString());
    if (!bd.conectat())
        throw std::runtime_error("the server can't be reached");
    const char* const pasi[] = {
        "CREATE TEMP TABLE harta AS SELECT f.id AS vechi, gen_random_uuid() AS uid FROM fise f, "
        "generate_series(2, 100) g",
        "INSERT INTO fise (uid, creata, modificata, stare, inchisa, nume, prenume, varsta, adresa, "
        "tip_handicap, "
        "data_completarii, nume_completator, functia_loc_munca, chestionar_sha256, sectiune_curenta, "
        "intrebare_curenta, anterioara, schimbata, ultima_salvare, ultima_tiparire, rezultate) SELECT h.uid, "
        "f.creata, f.modificata, f.stare, f.inchisa, "
        "f.nume, f.prenume, f.varsta, f.adresa, f.tip_handicap, f.data_completarii, f.nume_completator, "
        "f.functia_loc_munca, f.chestionar_sha256, f.sectiune_curenta, f.intrebare_curenta, f.anterioara, "
        "f.schimbata, f.ultima_salvare, f.ultima_tiparire, f.rezultate FROM harta h JOIN fise f ON f.id = "
        "h.vechi",
        "INSERT INTO sectiuni SELECT n.id, s.nr, s.titlu, s.nr_intrebari, s.punctata, s.punctaj, "
        "s.punctaj_maxim, s.procent, s.intrebare_curenta FROM harta h JOIN fise n ON n.uid = h.uid "
        "JOIN sectiuni s ON s.fisa_id = h.vechi",
        "INSERT INTO raspunsuri SELECT n.id, r.sectiune, r.intrebare, r.varianta FROM harta h JOIN fise n "
        "ON n.uid = h.uid JOIN raspunsuri r ON r.fisa_id = h.vechi",
        "INSERT INTO evenimente SELECT n.id, e.nr, e.tip, e.moment, e.cale, e.imprimanta FROM harta h "
        "JOIN fise n ON n.uid = h.uid JOIN evenimente e ON e.fisa_id = h.vechi"};
    for (const char* sql : pasi)
        if (!bd.executa(QString::fromLatin1(sql)))
            throw std::runtime_error("copying the models failed: SQLSTATE " + bd.cod().toStdString());
}

// The tool as a child process; its exit code.
int Unealta(const QStringList& argumente)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral(VELMORA_ARHIVA_EXE), argumente);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    return p.exitCode();
}

// A server set up with the evaluator ana in her service; her connection string.
QString ServerCuEvaluator(std::unique_ptr<ServerPostgres>& server)
{
    server = std::make_unique<ServerPostgres>();
    server->login(QStringLiteral("ana"));
    ConexiunePostgres proprietar(server->conexiune(QStringLiteral("proprietar")),
                                 ConexiunePostgres::Scop::Init);
    proprietar.initializeaza();
    proprietar.adaugaInServiciu(QStringLiteral("ana"), QStringLiteral("sec-brasov"), false);
    return server->conexiune(QStringLiteral("ana"));
}

void Pregateste(Pregatire& p)
{
    p.conexiune = ServerCuEvaluator(p.server);
    // The copy's map is a temporary table, a right init gives no login.
    p.server->superuser(QStringLiteral("velmora"),
                        QStringLiteral("GRANT TEMPORARY ON DATABASE velmora TO ana"));
    const QList<FisaArhivata> modele = Modele();
    {
        Arhiva server(std::make_unique<ConexiunePostgres>(p.conexiune, ConexiunePostgres::Scop::Scriere));
        server.importa(modele);
    }
    Multiplica(p.conexiune);
    p.server->superuser(QStringLiteral("velmora"), QStringLiteral("VACUUM ANALYZE"));
    p.sqlite = p.folder.filePath(QStringLiteral("arhiva.sqlite"));
    Arhiva locala(p.sqlite, OptiuniArhiva::Scriere());
    QList<FisaArhivata> toate;
    for (int copie = 0; copie < kEvaluari / kModele; ++copie)
        for (FisaArhivata f : modele) {
            f.uid = QUuid::createUuid();
            f.id = 0;
            toate.append(f);
        }
    locala.importa(toate);
    p.json = p.folder.filePath(QStringLiteral("arhiva.json"));
    if (Unealta({QStringLiteral("--db"), p.sqlite, QStringLiteral("export"), p.json}) != 0)
        throw std::runtime_error("the export of the local archive failed");
}

// The caller opens the archive beforehand, so the time is that of lista alone. A list of the wrong
// length marks the run as failed, so that an incomplete read can't pass for a fast one.
void Lista(benchmark::State& state, Arhiva& arhiva)
{
    for (auto _ : state) {
        const QList<RandArhiva> lista = arhiva.lista();
        if (lista.size() != kEvaluari)
            state.SkipWithError("arhiva nu are toate fisele");
        benchmark::DoNotOptimize(lista.data());
    }
}

void ListaServer(benchmark::State& state)
{
    Arhiva arhiva(
        std::make_unique<ConexiunePostgres>(g_pregatire->conexiune, ConexiunePostgres::Scop::Citire));
    Lista(state, arhiva);
}
BENCHMARK(ListaServer)->Unit(benchmark::kMillisecond);

void ListaSqlite(benchmark::State& state)
{
    Arhiva arhiva(g_pregatire->sqlite, OptiuniArhiva::Citire());
    Lista(state, arhiva);
}
BENCHMARK(ListaSqlite)->Unit(benchmark::kMillisecond);

// Connecting (TLS, scram-sha-256) and reading the list, as a program opening its window.
void ConectareSiListaServer(benchmark::State& state)
{
    // The archive is created and destroyed inside the loop, so each pass pays for a new
    // connection.
    for (auto _ : state) {
        Arhiva arhiva(
            std::make_unique<ConexiunePostgres>(g_pregatire->conexiune, ConexiunePostgres::Scop::Citire));
        benchmark::DoNotOptimize(arhiva.lista().size());
    }
}
BENCHMARK(ConectareSiListaServer)->Unit(benchmark::kMillisecond);

void Import(benchmark::State& state, const QStringList& tinta)
{
    for (auto _ : state) {
        if (Unealta(tinta + QStringList{QStringLiteral("import"), g_pregatire->json}) != 0)
            state.SkipWithError("velmora-arhiva import failed");
    }
    state.counters["fise_pe_s"] =
        benchmark::Counter(double(kEvaluari) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// Last: the new server's password file is the one libpq reads from then on.
void ImportServer(benchmark::State& state)
{
    if (!g_pregatire->serverNou)
        g_pregatire->conexiuneNoua = ServerCuEvaluator(g_pregatire->serverNou);
    Import(state, {QStringLiteral("--server"), g_pregatire->conexiuneNoua});
}
BENCHMARK(ImportServer)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void ImportSqlite(benchmark::State& state)
{
    static int numar = 0;
    Import(state, {QStringLiteral("--db"),
                   g_pregatire->folder.filePath(QStringLiteral("import-%1.sqlite").arg(++numar))});
}
BENCHMARK(ImportSqlite)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Declared after app, so the server and the folder are released while the QCoreApplication
    // still exists.
    Pregatire pregatire;
    Pregateste(pregatire);
    g_pregatire = &pregatire;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
