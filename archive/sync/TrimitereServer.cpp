#include "archive/sync/TrimitereServer.h"

#include "archive/local/ConexiuneSqlite.h"
#include "archive/records/ChestionareArhiva.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/EvidentaTrimiteri.h"
#include "archive/records/FiseIntregi.h"
#include "archive/records/LegaturiArhiva.h"
#include "archive/records/LucratorFundal.h"
#include "archive/server/ConexiunePostgres.h"
#include "archive/server/LucrariServer.h"

#include <algorithm>
#include <map>

namespace
{

// A failure of the server's part, told apart from the local file's.
class EroareServer : public EroareArhiva
{
public:
    using EroareArhiva::EroareArhiva;
};

template <typename F> auto peServer(F&& lucru)
{
    try {
        return lucru();
    } catch (const EroareServer&) {
        throw;
    } catch (const EroareArhiva& e) {
        throw EroareServer(e.mesaj());
    }
}

// The same evaluation whatever id each archive gave it.
bool aceeasi(FisaArhivata a, FisaArhivata b)
{
    a.id = 0;
    b.id = 0;
    return a == b;
}

} // namespace

// The part that runs in the sender's thread: the connections are made, used and closed
// there.
class LucruTrimitere
{
public:
    LucruTrimitere(TrimitereServer* sus, LucrariServer& lucrari, LucratorFundal& fir, const QString& cale,
                   TrimitereServer::FabricaConexiune fabrica, const TrimitereServer::Pauze& pauze,
                   ScriereLocala scriere)
        : m_sus(sus), m_fir(fir), m_inCurs(lucrari), m_cale(cale), m_fabrica(std::move(fabrica)),
          m_pauze(pauze), m_pauza(pauze.prima), m_scriere(std::move(scriere))
    {
    }

    void porneste()
    {
        programeazaPeriodic();
        trimite();
    }

    // A nudge waits for a pending retry: a server that is down is not asked at every step.
    void trimiteAcum()
    {
        if (m_reincercare != 0) {
            anuntaNetrimise();
            return;
        }
        trimite();
    }

    void pastreaza(const QUuid& uid, bool locala)
    {
        try {
            if (!deschideLocala())
                return;
            EvidentaTrimiteri evidenta(*m_local);
            const std::optional<CopieServer> copie = evidenta.copieServer(uid);
            const std::optional<TrimitereFisa> t = evidenta.fisa(uid);
            if (!copie || !t)
                return;
            const std::optional<CopieLocala> aici = copieLocala(uid, t->versiuniTrimise);
            if (!aici)
                return;
            if (!locala)
                iaCopiaServerului(*t, *aici, *copie);
            else if (deschideServer())
                scrieLaServer(*t, *aici, *copie);
        } catch (const EroareServer& e) {
            laEsecServer(uid, e);
        } catch (const EroareArhiva& e) {
            laEsecLocal(e);
        }
    }

private:
    bool deschideLocala()
    {
        // The archive started again at its place by the program (its file removed or
        // replaced): the new file is the one to send from.
        if (m_local && m_local->mutata())
            m_local.reset();
        if (m_local)
            return true;
        OptiuniArhiva optiuni = OptiuniArhiva::Fereastra();
        optiuni.verificaIntegritatea = false;
        m_local = std::make_unique<ConexiuneSqlite>(m_cale, optiuni);
        // Written once, at an archive's first sending.
        if (!EvidentaTrimiteri(*m_local).inceputa())
            scrieLocal([](ConexiuneArhiva& local) { EvidentaTrimiteri(local).incepe(); });
        return true;
    }

    // A write of the local file: through the program's writer when it has one, else on this
    // thread's own connection.
    void scrieLocal(const std::function<void(ConexiuneArhiva&)>& lucru)
    {
        if (m_scriere && m_scriere(lucru))
            return;
        lucru(*m_local);
    }

    bool deschideServer()
    {
        if (m_server)
            return true;
        try {
            std::unique_ptr<ConexiunePostgres> conexiune = m_fabrica();
            if (!conexiune || conexiune->doarCitire())
                throw EroareArhiva(
                    QStringLiteral("Legatura data pentru trimitere nu este la serverul arhivei, "
                                   "pentru scriere."));
            m_server = std::move(conexiune);
        } catch (const EroareArhiva& e) {
            anuntaLegatura(false, e.mesaj());
            reincearca();
            return false;
        }
        anuntaLegatura(true, QString());
        return true;
    }

    // Unsent work is looked for every m_pauze.periodica even without a nudge.
    void programeazaPeriodic()
    {
        m_fir.adaugaLa(LucratorFundal::Ceas::now() + m_pauze.periodica, [this] {
            programeazaPeriodic();
            trimiteAcum();
        });
    }

    void trimite()
    {
        if (m_reincercare != 0)
            m_fir.anuleaza(std::exchange(m_reincercare, 0));
        try {
            if (!deschideLocala() || !deschideServer())
                return;
            anuntaNetrimise();
            for (const TrimitereFisa& t : EvidentaTrimiteri(*m_local).deTrimis()) {
                // The program is closing: the rest is sent at its next start.
                if (m_fir.oprit())
                    return;
                const auto refuz = m_refuzate.find(t.uid);
                if (refuz != m_refuzate.end() && refuz->second == t.schimbare)
                    continue;
                try {
                    trimiteFisa(t);
                } catch (const EroareServer& e) {
                    if (!laEsecServer(t.uid, e))
                        return;
                    m_refuzate[t.uid] = t.schimbare;
                }
            }
            m_pauza = m_pauze.prima;
            spune([n = ramase()](TrimitereServer& sus) { emit sus.runda(n); });
        } catch (const EroareServer& e) {
            laEsecServer(QUuid(), e);
        } catch (const EroareArhiva& e) {
            laEsecLocal(e);
        }
    }

    // The evaluation as the local file has it now, with its versions the server lacks.
    struct CopieLocala {
        FisaArhivata fisa;
        QList<FisaArhivata> versiuniNoi;
        int versiuni = 0;
        std::optional<ChestionarArhivat> editie;
    };
    std::optional<CopieLocala> copieLocala(const QUuid& uid, int versiuniTrimise)
    {
        FiseIntregi fise(*m_local);
        const std::optional<qint64> id = fise.idDupaUid(uid);
        std::optional<FisaArhivata> fisa = id ? fise.citeste(*id) : std::nullopt;
        if (!fisa)
            return std::nullopt;
        CopieLocala copie{
            *fisa, {}, versiuniTrimise, ChestionareArhiva(*m_local).citeste(fisa->sha256Chestionar)};
        // An edition this file keeps under another's name (brought unchecked from a server by an
        // older program) is not sent on: the server would refuse the evaluation with it.
        if (copie.editie && !AreAmprentaSa(*copie.editie))
            copie.editie.reset();
        for (const VersiuneFisa& v : fise.versiuni(*id)) {
            if (v.nr > versiuniTrimise)
                copie.versiuniNoi.append(v.continut);
            copie.versiuni = std::max(copie.versiuni, v.nr);
        }
        return copie;
    }

    void trimiteFisa(const TrimitereFisa& t)
    {
        const std::optional<CopieLocala> locala = copieLocala(t.uid, t.versiuniTrimise);
        if (!locala)
            return;
        qint64 idServer = t.idServer;
        std::optional<qint64> revizie;
        peServer([&] {
            if (idServer == 0)
                idServer = FiseIntregi(*m_server).idDupaUid(t.uid).value_or(0);
            if (idServer != 0)
                revizie = m_server->revizia(idServer);
        });
        if (idServer != 0 && !revizie)
            throw EroareServer(QStringLiteral("Fisa nu mai este pe server (a fost stearsa sau nu mai aveti "
                                              "dreptul sa o vedeti); copia de aici a fost pastrata."));
        // Found on the server without a revision of its own: sent by an earlier round whose
        // mark was lost, or by someone else.
        if (idServer != 0 && (t.idServer == 0 || *revizie != t.revizie)) {
            verificaCopiaServerului(t, *locala, idServer);
            return;
        }
        scrieLaServer(t, *locala, CopieServer{idServer, revizie.value_or(0), {}});
    }

    // The server's copy changed since the local one's revision: the same content is
    // taken as sent, another is a conflict.
    void verificaCopiaServerului(const TrimitereFisa& t, const CopieLocala& locala, qint64 idServer)
    {
        CopieServer copie{idServer, 0, {}};
        const bool citita = peServer([&] {
            m_server->citesteRevizia(idServer);
            copie.revizie = m_server->reviziaScrisa(idServer);
            std::optional<FisaArhivata> f = FiseIntregi(*m_server).citeste(idServer);
            if (f)
                copie.fisa = *f;
            return f.has_value();
        });
        if (!citita)
            return;
        const bool aceeasiCopie = aceeasi(locala.fisa, copie.fisa);
        scrieLocal([&](ConexiuneArhiva& local) {
            EvidentaTrimiteri evidenta(local);
            local.inTranzactie([&] {
                if (aceeasiCopie)
                    evidenta.marcheazaTrimisa(t.uid, t.schimbare, idServer, copie.revizie, t.versiuniTrimise);
                else
                    evidenta.marcheazaConflict(t.uid, copie);
            });
        });
        anuntaStare(t.uid);
    }

    // Writes the local copy over the server's at peste.revizie (a new one when
    // peste.idServer is 0); peste.fisa, when it has a uid, is kept there as a version first.
    void scrieLaServer(const TrimitereFisa& t, const CopieLocala& locala, const CopieServer& peste)
    {
        // The server keeps no mark of an edition read from sheets: there its evaluations would
        // look like ones of a questionnaire without points, and be scored again to nothing.
        if (locala.editie && locala.editie->dinFise)
            throw EroareServer(QStringLiteral(
                "a fost adusa dintr-o fisa veche a unui chestionar pe care arhiva nu il are (fara "
                "punctele variantelor), iar serverul nu poate pastra o astfel de editie; ramane doar in "
                "arhiva de aici."));
        QList<FisaArhivata> versiuni = locala.versiuniNoi;
        if (!peste.fisa.uid.isNull())
            versiuni.prepend(peste.fisa);
        FisaArhivata fisa = locala.fisa;
        fisa.id = peste.idServer;
        qint64 revizie = 0;
        try {
            peServer([&] {
                if (peste.idServer != 0)
                    m_server->bazeazaPeRevizia(peste.idServer, peste.revizie);
                const auto editia = [&] {
                    if (locala.editie)
                        ChestionareArhiva(*m_server).pastreaza(*locala.editie);
                };
                FiseIntregi(*m_server).scrie(fisa, false, {}, versiuni, editia, [&](qint64 id) {
                    // The link of an evaluation already there is changed only this way.
                    if (peste.idServer != 0)
                        LegaturiArhiva(*m_server).scrieAnterioara(id, locala.fisa.anterioara,
                                                                  "pastrarea legaturii");
                    // Read before the commit: nobody else's change can be taken for this one.
                    revizie = m_server->reviziaScrisa(id);
                });
            });
        } catch (const EroareServer&) {
            // Changed there between the look and the write: a conflict, not a refusal.
            if (peste.idServer != 0 && traieste() &&
                peServer([&] { return m_server->revizia(peste.idServer); }) != peste.revizie) {
                verificaCopiaServerului(t, locala, peste.idServer);
                return;
            }
            throw;
        }
        scrieLocal([&](ConexiuneArhiva& local) {
            EvidentaTrimiteri evidenta(local);
            local.inTranzactie(
                [&] { evidenta.marcheazaTrimisa(t.uid, t.schimbare, fisa.id, revizie, locala.versiuni); });
        });
        m_refuzate.erase(t.uid);
        anuntaStare(t.uid);
    }

    // The local copy takes the server's; the local one becomes a version here.
    void iaCopiaServerului(const TrimitereFisa& t, const CopieLocala& locala, const CopieServer& copie)
    {
        FisaArhivata noua = copie.fisa;
        noua.id = locala.fisa.id;
        noua.uid = t.uid;
        scrieLocal([&](ConexiuneArhiva& local) {
            EvidentaTrimiteri evidenta(local);
            FiseIntregi(local).scrie(noua, false, {}, {locala.fisa}, {}, [&](qint64 id) {
                LegaturiArhiva(local).scrieAnterioara(id, copie.fisa.anterioara, "pastrarea legaturii");
                evidenta.marcheazaTrimisa(t.uid, std::nullopt, copie.idServer, copie.revizie,
                                          t.versiuniTrimise);
            });
        });
        anuntaStare(t.uid);
    }

    bool traieste()
    {
        try {
            Interogare& q = m_server->interogare("SELECT 1");
            m_server->executa(q, {}, "verificarea legaturii");
            q.finish();
            return true;
        } catch (const EroareArhiva&) {
            return false;
        }
    }

    // False when the connection is gone (then tried again later); true when the server
    // refused this evaluation (reported).
    bool laEsecServer(const QUuid& uid, const EroareServer& e)
    {
        if (!m_server || !traieste()) {
            m_server.reset();
            anuntaLegatura(false, e.mesaj());
            reincearca();
            return false;
        }
        if (!uid.isNull())
            spune([uid, mesaj = QStringLiteral("Fisa nu a fost trimisa la server: %1").arg(e.mesaj())](
                      TrimitereServer& sus) { emit sus.refuzata(uid, mesaj); });
        return true;
    }

    void laEsecLocal(const EroareArhiva& e)
    {
        // The local file is the program's to report; here it is only tried again.
        m_local.reset();
        Q_UNUSED(e);
        reincearca();
    }

    void reincearca()
    {
        if (m_reincercare != 0)
            m_fir.anuleaza(m_reincercare);
        m_reincercare = m_fir.adaugaLa(LucratorFundal::Ceas::now() + m_pauza, [this] {
            m_reincercare = 0;
            trimite();
        });
        m_pauza = std::min(m_pauza * 2, m_pauze.maxima);
    }

    int ramase()
    {
        int n = 0;
        for (const auto& [uid, stare] : EvidentaTrimiteri(*m_local).stari())
            if (stare != StareTrimitere::PeServer)
                ++n;
        return n;
    }

    void anuntaNetrimise()
    {
        try {
            if (!deschideLocala())
                return;
            for (const TrimitereFisa& t : EvidentaTrimiteri(*m_local).deTrimis())
                anunta(t.uid, StareTrimitere::Netrimisa);
        } catch (const EroareArhiva&) {
            m_local.reset();
        }
    }

    void anuntaStare(const QUuid& uid)
    {
        if (const std::optional<StareTrimitere> stare = EvidentaTrimiteri(*m_local).stare(uid))
            anunta(uid, *stare);
    }

    void anunta(const QUuid& uid, StareTrimitere stare)
    {
        const auto anuntata = m_anuntate.find(uid);
        if (anuntata != m_anuntate.end() && anuntata->second == stare)
            return;
        m_anuntate[uid] = stare;
        spune([uid, stare](TrimitereServer& sus) { emit sus.stareSchimbata(uid, stare); });
    }

    // The signals are given in the caller's thread, where their receivers are; nothing once
    // the sender was left (LucratorFundal::opreste).
    template <typename F> void spune(F semnal)
    {
        m_fir.inapoi([sus = m_sus, semnal = std::move(semnal)] { semnal(*sus); });
    }

    void anuntaLegatura(bool accesibil, const QString& motiv)
    {
        if (m_accesibil == accesibil)
            return;
        m_accesibil = accesibil;
        spune([accesibil, motiv](TrimitereServer& sus) { emit sus.accesLaServer(accesibil, motiv); });
    }

    TrimitereServer* m_sus;
    LucratorFundal& m_fir;
    // Counted for the program's end from its start to its deletion, in its thread.
    LucrariServer::InCurs m_inCurs;
    QString m_cale;
    TrimitereServer::FabricaConexiune m_fabrica;
    TrimitereServer::Pauze m_pauze;
    std::chrono::milliseconds m_pauza;
    // The try again waiting in m_fir's queue, 0 when none is.
    quint64 m_reincercare = 0;
    std::unique_ptr<ConexiuneSqlite> m_local;
    ScriereLocala m_scriere;
    std::unique_ptr<ConexiunePostgres> m_server;
    // The change of each evaluation the server refused, not tried again until it changes.
    std::map<QUuid, qint64> m_refuzate;
    std::map<QUuid, StareTrimitere> m_anuntate;
    std::optional<bool> m_accesibil;
};

TrimitereServer::TrimitereServer(LucrariServer& lucrari, const QString& caleArhiva, FabricaConexiune fabrica,
                                 QObject* parinte)
    : TrimitereServer(lucrari, caleArhiva, std::move(fabrica), Pauze{}, parinte)
{
}

TrimitereServer::TrimitereServer(LucrariServer& lucrari, const QString& caleArhiva, FabricaConexiune fabrica,
                                 const Pauze& pauze, QObject* parinte)
    : TrimitereServer(lucrari, caleArhiva, std::move(fabrica), pauze, ScriereLocala(), parinte)
{
}

TrimitereServer::TrimitereServer(LucrariServer& lucrari, const QString& caleArhiva, FabricaConexiune fabrica,
                                 const Pauze& pauze, ScriereLocala scriere, QObject* parinte)
    : QObject(parinte), m_lucrari(lucrari)
{
    qRegisterMetaType<StareTrimitere>();
    m_fir = std::make_unique<LucratorFundal>(QStringLiteral("trimitere-server"));
    m_lucru =
        new LucruTrimitere(this, lucrari, *m_fir, caleArhiva, std::move(fabrica), pauze, std::move(scriere));
    // The connections are closed in the thread they were made in.
    m_fir->laSfarsit([lucru = m_lucru] { delete lucru; });
    m_fir->adauga([lucru = m_lucru] { lucru->porneste(); });
}

TrimitereServer::~TrimitereServer()
{
    // Waiting for a server that does not answer: left to end by itself when it does (or its
    // connection is given up), kept until then.
    if (!m_fir->opreste(m_lucrari.Termen()))
        m_lucrari.Lasa(std::move(m_fir));
}

void TrimitereServer::trimiteAcum()
{
    m_fir->adauga([lucru = m_lucru] { lucru->trimiteAcum(); });
}

void TrimitereServer::pastreazaLocala(const QUuid& uid)
{
    m_fir->adauga([lucru = m_lucru, uid] { lucru->pastreaza(uid, true); });
}

void TrimitereServer::pastreazaServer(const QUuid& uid)
{
    m_fir->adauga([lucru = m_lucru, uid] { lucru->pastreaza(uid, false); });
}

std::optional<TrimitereServer::CopiiConflict> TrimitereServer::CitesteCopiile(const QString& caleArhiva,
                                                                              const QUuid& uid)
{
    OptiuniArhiva optiuni = OptiuniArhiva::Citire();
    optiuni.verificaIntegritatea = false;
    ConexiuneSqlite conexiune(caleArhiva, optiuni);
    std::optional<CopiiConflict> copii;
    conexiune.inCitire([&] {
        const std::optional<CopieServer> server = EvidentaTrimiteri(conexiune).copieServer(uid);
        FiseIntregi fise(conexiune);
        const std::optional<qint64> id = fise.idDupaUid(uid);
        std::optional<FisaArhivata> locala = id ? fise.citeste(*id) : std::nullopt;
        if (server && locala)
            copii = CopiiConflict{*locala, server->fisa};
    });
    return copii;
}
