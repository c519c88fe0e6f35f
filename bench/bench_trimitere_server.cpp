#include "FiseArhiva.h"
#include "ServerPostgres.h"
#include "archive/Arhiva.h"
#include "archive/local/ConexiuneSqlite.h"
#include "archive/records/EvidentaTrimiteri.h"
#include "archive/server/ConexiunePostgres.h"
#include "archive/server/LucrariServer.h"
#include "archive/sync/TrimitereServer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

// One evaluation (8 sections of 21 questions) sent whole by TrimitereServer to a
// PostgreSQL server over loopback with TLS (ServerPostgres: a server of its own, started
// for the run), from the local write to the sender's word that it is on the server; and
// a step written into the local archive with and without the marks of what is not sent.
// Needs root (the server runs as the user postgres).

namespace
{

struct Pregatire {
    QTemporaryDir folder;
    std::unique_ptr<ServerPostgres> server;
    QString conexiune;
};
Pregatire* g_pregatire = nullptr;

void Pregateste(Pregatire& p)
{
    p.server = std::make_unique<ServerPostgres>();
    p.server->login(QStringLiteral("ana"));
    ConexiunePostgres proprietar(p.server->conexiune(QStringLiteral("proprietar")),
                                 ConexiunePostgres::Scop::Init);
    proprietar.initializeaza();
    proprietar.adaugaInServiciu(QStringLiteral("ana"), QStringLiteral("sec-brasov"), false);
    p.conexiune = p.server->conexiune(QStringLiteral("ana"));
}

// Waits for the sender to say uid is on the server.
bool PeServer(TrimitereServer& t, const QUuid& uid)
{
    QEventLoop bucla;
    bool ajunsa = false;
    const auto legatura =
        QObject::connect(&t, &TrimitereServer::stareSchimbata, &bucla, [&](const QUuid& u, StareTrimitere s) {
            if (u == uid && s == StareTrimitere::PeServer) {
                ajunsa = true;
                bucla.quit();
            }
        });
    QTimer::singleShot(60000, &bucla, &QEventLoop::quit);
    bucla.exec();
    QObject::disconnect(legatura);
    return ajunsa;
}

// The local write of one step, then the send of the whole evaluation over its
// revision; new: a new evaluation each time, added with its uid.
void Trimitere(benchmark::State& state, bool noua)
{
    static int numar = 0;
    const QString cale = g_pregatire->folder.filePath(QStringLiteral("trimitere-%1.sqlite").arg(++numar));
    Arhiva locala(cale, OptiuniArhiva::Program());
    FisaArhivata fisa = FiseArhiva::Completa(QStringLiteral("Trimisa"));
    fisa.id = 0;
    locala.scrie(fisa);
    const QString conexiune = g_pregatire->conexiune;
    LucrariServer lucrari;
    TrimitereServer t(lucrari, cale, [conexiune] {
        return std::make_unique<ConexiunePostgres>(conexiune, ConexiunePostgres::Scop::Scriere);
    });
    if (!PeServer(t, fisa.uid)) {
        state.SkipWithError("fisa nu a ajuns pe server");
        return;
    }
    int pas = 0;
    for (auto _ : state) {
        if (noua) {
            fisa = FiseArhiva::Completa(QStringLiteral("Trimisa"));
            fisa.id = 0;
        }
        FiseArhiva::Pas(fisa, pas++);
        locala.scrie(fisa);
        t.trimiteAcum();
        if (!PeServer(t, fisa.uid)) {
            state.SkipWithError("fisa nu a ajuns pe server");
            return;
        }
    }
}

void TrimitereSchimbata(benchmark::State& state)
{
    Trimitere(state, false);
}
BENCHMARK(TrimitereSchimbata)->Unit(benchmark::kMillisecond);

void TrimitereNoua(benchmark::State& state)
{
    Trimitere(state, true);
}
BENCHMARK(TrimitereNoua)->Unit(benchmark::kMillisecond);

// The same evaluation written straight to the server by a program working on it there,
// what the send's own part adds to: one write of the whole evaluation over its revision.
void ScriereServer(benchmark::State& state)
{
    Arhiva server(
        std::make_unique<ConexiunePostgres>(g_pregatire->conexiune, ConexiunePostgres::Scop::Scriere));
    FisaArhivata fisa = FiseArhiva::Completa(QStringLiteral("Direct"));
    fisa.id = 0;
    server.scrie(fisa);
    int pas = 0;
    for (auto _ : state) {
        FiseArhiva::Pas(fisa, pas++);
        server.scrie(fisa);
    }
}
BENCHMARK(ScriereServer)->Unit(benchmark::kMillisecond);

// A step written into an archive of 1,000 evaluations, sent (its marks kept by the write)
// or never sent.
void PasLocal(benchmark::State& state)
{
    const bool trimisa = state.range(0) != 0;
    static int numar = 0;
    const QString cale = g_pregatire->folder.filePath(QStringLiteral("pas-%1.sqlite").arg(++numar));
    Arhiva locala(cale, OptiuniArhiva::Program());
    QList<FisaArhivata> fise;
    for (int i = 0; i < 1000; ++i) {
        FisaArhivata f = FiseArhiva::Completa(QStringLiteral("Nume%1").arg(i));
        f.id = 0;
        fise.append(f);
    }
    locala.importa(fise);
    if (trimisa) {
        ConexiuneSqlite conexiune(cale, OptiuniArhiva::Scriere());
        EvidentaTrimiteri(conexiune).incepe();
    }
    FisaArhivata fisa = locala.toate().value(500);
    int pas = 0;
    for (auto _ : state) {
        FiseArhiva::Pas(fisa, pas++);
        locala.scrie(fisa);
    }
}
BENCHMARK(PasLocal)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Pregatire pregatire;
    Pregateste(pregatire);
    g_pregatire = &pregatire;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
