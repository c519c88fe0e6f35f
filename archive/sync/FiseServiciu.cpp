#include "archive/sync/FiseServiciu.h"

#include "archive/Arhiva.h"
#include "archive/local/ConexiuneSqlite.h"
#include "archive/records/ChestionareArhiva.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/EvidentaTrimiteri.h"
#include "archive/records/FisaCuVersiuni.h"
#include "archive/records/FiseIntregi.h"
#include "archive/records/LegaturiArhiva.h"

#include <algorithm>

QList<RandArhiva> ListaServiciului(std::unique_ptr<ConexiunePostgres> server,
                                   const std::function<bool()>& oprit)
{
    // A database whose owner has not set it up yet holds nothing.
    if (server->goala())
        return {};
    ConexiunePostgres& postgres = *server;
    Arhiva arhiva(std::move(server));
    QList<RandArhiva> randuri;
    bool oprita = false;
    arhiva.parcurgeLista(
        [&](RandArhiva&& r) {
            randuri.append(std::move(r));
            if (randuri.size() % 512 != 0)
                return true;
            oprita = oprit && oprit();
            return !oprita;
        },
        true);
    if (oprita)
        return {};
    // An evaluation added between the two reads has no name yet: it shows none.
    const QHash<qint64, QString> inceputeDe = postgres.inceputeDe();
    // Read from the server, each row's id is the server's: none of them is the local archive's.
    for (RandArhiva& r : randuri) {
        r.idServer = std::exchange(r.idLocal, std::nullopt);
        r.inceputaDe = inceputeDe.value(*r.idServer);
    }
    SorteazaCaLista(randuri);
    return randuri;
}

namespace
{

struct CopieDeAdus {
    FisaCuVersiuni fisa;
    qint64 revizie = 0;
    std::optional<ChestionarArhivat> editie;
};

std::optional<CopieDeAdus> CitesteDeLaServer(ConexiunePostgres& server, qint64 idServer)
{
    std::optional<CopieDeAdus> copie;
    // The revision, the record and its versions as one moment of the server saw them.
    server.inCitire([&] {
        const std::optional<qint64> revizie = server.revizia(idServer);
        if (!revizie)
            return;
        FiseIntregi fise(server);
        std::optional<FisaArhivata> fisa = fise.citeste(idServer);
        if (!fisa)
            return;
        copie = CopieDeAdus{{*fisa, fise.versiuni(idServer)}, *revizie, std::nullopt};
        copie->editie = ChestionareArhiva(server).citeste(fisa->sha256Chestionar);
    });
    // An edition is kept once and read by every later evaluation made with it: one that is not
    // what its name says (put on a server that did not check it) would make them unopenable here.
    if (copie && copie->editie) {
        try {
            VerificaChestionarArhivat(*copie->editie,
                                      QStringLiteral("Chestionarul pastrat pe server pentru aceasta fisa"));
        } catch (const EroareArhiva& e) {
            throw EroareArhiva(e.mesaj() +
                               QStringLiteral(" Fisa nu a fost adusa de pe server; proprietarul bazei "
                                              "de date trebuie sa ruleze 'velmora-arhiva --server ... "
                                              "init', care scoate editiile false."));
        }
    }
    return copie;
}

// A write of the local file at cale: through scriere when it answers, else on a connection of
// its own.
void ScrieLocal(const QString& cale, const ScriereLocala& scriere,
                const std::function<void(ConexiuneArhiva&)>& lucru)
{
    if (scriere && scriere(lucru))
        return;
    OptiuniArhiva optiuni = OptiuniArhiva::Fereastra();
    optiuni.verificaIntegritatea = false;
    ConexiuneSqlite local(cale, optiuni);
    lucru(local);
}

} // namespace

std::optional<qint64> AduceDeLaServer(ConexiunePostgres& server, const QString& caleArhiva, qint64 idServer,
                                      const ScriereLocala& scriere)
{
    std::optional<CopieDeAdus> copie = CitesteDeLaServer(server, idServer);
    if (!copie)
        return std::nullopt;
    std::optional<qint64> id;
    ScrieLocal(caleArhiva, scriere, [&](ConexiuneArhiva& local) {
        EvidentaTrimiteri evidenta(local);
        evidenta.incepe();
        FiseIntregi fise(local);
        FisaArhivata noua = copie->fisa.fisa;
        id = fise.idDupaUid(noua.uid);
        if (id)
            return;
        noua.id = 0;
        // Kept here closed: the start offers to go on with this computer's own unfinished work only.
        noua.inchisa = true;
        int versiuni = 0;
        for (const VersiuneFisa& v : std::as_const(copie->fisa.versiuni))
            versiuni = std::max(versiuni, v.nr);
        fise.scrie(
            noua, false, copie->fisa.versiuni, {},
            [&] {
                if (copie->editie)
                    ChestionareArhiva(local).pastreaza(*copie->editie);
            },
            [&](qint64) {
                evidenta.marcheazaTrimisa(noua.uid, std::nullopt, idServer, copie->revizie, versiuni);
            });
        id = noua.id;
    });
    return id;
}

namespace
{

// The local copy changed while the server's was read: left as it is.
class SchimbataAici : public EroareArhiva
{
public:
    using EroareArhiva::EroareArhiva;
};

bool neschimbataAici(EvidentaTrimiteri& evidenta, const QUuid& uid)
{
    return evidenta.stare(uid) == StareTrimitere::PeServer;
}

} // namespace

bool ActualizeazaDeLaServer(ConexiunePostgres& server, const QString& caleArhiva, const QUuid& uid,
                            const ScriereLocala& scriere)
{
    // Read on a connection of this thread's; the write goes through scriere and looks again.
    OptiuniArhiva optiuni = OptiuniArhiva::Fereastra();
    optiuni.verificaIntegritatea = false;
    ConexiuneSqlite citire(caleArhiva, optiuni);
    EvidentaTrimiteri evidenta(citire);
    const std::optional<TrimitereFisa> t = evidenta.fisa(uid);
    FiseIntregi fise(citire);
    const std::optional<qint64> id = fise.idDupaUid(uid);
    if (!t || t->idServer == 0 || !id || !neschimbataAici(evidenta, uid))
        return false;
    const std::optional<qint64> revizie = server.revizia(t->idServer);
    if (!revizie || *revizie == t->revizie)
        return false;
    std::optional<CopieDeAdus> copie = CitesteDeLaServer(server, t->idServer);
    const std::optional<FisaArhivata> aici = fise.citeste(*id);
    if (!copie || !aici)
        return false;
    FisaArhivata noua = copie->fisa.fisa;
    noua.id = *id;
    noua.uid = uid;
    // Closed or open here as it was: only the server's content is taken.
    noua.inchisa = aici->inchisa;
    try {
        ScrieLocal(caleArhiva, scriere, [&](ConexiuneArhiva& local) {
            EvidentaTrimiteri evidentaLocala(local);
            FiseIntregi(local).scrie(
                noua, false, {}, {},
                [&] {
                    if (!neschimbataAici(evidentaLocala, uid))
                        throw SchimbataAici(QStringLiteral("Fisa a fost schimbata aici intre timp."));
                    if (copie->editie)
                        ChestionareArhiva(local).pastreaza(*copie->editie);
                },
                [&](qint64 idLocal) {
                    LegaturiArhiva(local).scrieAnterioara(idLocal, copie->fisa.fisa.anterioara,
                                                          "pastrarea legaturii");
                    evidentaLocala.marcheazaTrimisa(uid, std::nullopt, t->idServer, copie->revizie,
                                                    t->versiuniTrimise);
                });
        });
    } catch (const SchimbataAici&) {
        return false;
    }
    return true;
}
