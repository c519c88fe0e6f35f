#include "app/FluxArhiva.h"

#include "app/ArhivaProgramului.h"
#include "app/ArhivareEvaluare.h"
#include "app/DenumireFisa.h"
#include "app/Program.h"
#include "app/RanduriArhivei.h"
#include "archive/Arhiva.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/LocatieArhiva.h"
#include "archive/server/LucrariServer.h"
#include "archive/sync/FiseServiciu.h"
#include "evaluare/Evaluare.h"
#include "evaluare/IncarcareChestionar.h"
#include "shell/Ferestre.h"
#include "shell/Mesaje.h"
#include "shell/frmIB.h"

#include <QPointer>
#include <QTimer>

#include <optional>
#include <utility>

namespace
{

const QString kCaptiune = QStringLiteral("Arhiva");

// How long opening an evaluation waits for the server's newer copy of it.
constexpr int kAsteptareActualizare = 2000;

// The first evaluation of the chain of re-evaluations that id belongs to, as the list knows it.
qint64 PrimaDinLant(const RanduriArhivei& model, qint64 id)
{
    std::optional<RandArhiva> r = model.Fisa(id);
    for (int pasi = 0; r && !r->anterioara.isNull() && pasi < model.NumarTotal(); ++pasi) {
        std::optional<RandArhiva> anterioara = model.FisaDupaUid(r->anterioara);
        // One held only on the server is linked there, by whoever may.
        if (!anterioara || !anterioara->idLocal)
            break;
        r = std::move(anterioara);
    }
    return r ? *r->idLocal : id;
}

// No window of the sheet on screen may change the one that takes its place.
void InlocuiesteFisaPeEcran(Program& program)
{
    Ferestre::Inchide(IdFereastra::frmTest);
    Ferestre::Inchide(IdFereastra::frmSalveaza);
    Ferestre::Inchide(IdFereastra::frmPrevizualizare);
    program.Actiunea().SeteazaActiune(Actiune::Niciuna);
}

QList<RandArhiva> Randuri(const QList<qint64>& ids, const RanduriArhivei& model)
{
    QList<RandArhiva> randuri;
    for (qint64 id : ids) {
        if (std::optional<RandArhiva> r = model.Fisa(id))
            randuri.append(std::move(*r));
    }
    return randuri;
}

bool PeEcran(const Program& program, const QList<RandArhiva>& fise)
{
    const ArhivareEvaluare* arhivare = program.Arhivare();
    const QUuid peEcran = arhivare ? arhivare->UidCurent() : QUuid();
    return !peEcran.isNull() &&
           std::any_of(fise.begin(), fise.end(), [&](const RandArhiva& r) { return r.uid == peEcran; });
}

// The first of fise that another running copy of the program works on: it holds the
// evaluation's lock beside the archive. A lock that can't be tried for another reason
// (a folder that can't be written) is left for the delete to report.
std::optional<RandArhiva> InAltaCopie(Program& program, const QList<RandArhiva>& fise)
{
    QString cale;
    if (!ExecutaInArhiva(
            program, [&](Arhiva& arhiva) { cale = arhiva.cale(); },
            QStringLiteral("Evaluarea nu a putut fi stearsa.")))
        return std::nullopt;
    for (const RandArhiva& r : fise) {
        if (DeschisaInAltaCopie(cale, r.uid))
            return r;
    }
    return std::nullopt;
}

// Says why fise can't be deleted now, if they can't: the archive's own refusal names only
// a record's number, which tells the evaluator nothing.
bool SeRefuzaStergerea(Program& program, const QList<RandArhiva>& fise)
{
    if (PeEcran(program, fise)) {
        AfiseazaMesaj(kCaptiune,
                      QStringLiteral("Fisa deschisa acum nu poate fi stearsa. Incepeti o fisa noua sau "
                                     "deschideti alta, apoi stergeti-o."));
        return true;
    }
    if (const std::optional<RandArhiva> deschisa = InAltaCopie(program, fise)) {
        AfiseazaMesaj(kCaptiune,
                      QStringLiteral("Fisa %1%2 este deschisa acum in alta copie a programului si nu "
                                     "poate fi stearsa. Inchideti-o acolo, apoi stergeti-o.")
                          .arg(NumeFisa(deschisa->nume, deschisa->prenume), DinData(*deschisa)));
        return true;
    }
    return false;
}

// A colleague's evaluation, for an evaluator: the server refuses its changes to this login,
// so it is only shown, never changed here in vain.
bool DoarDeCitit(const SesiuneServer& sesiune, const RandArhiva& r)
{
    return sesiune.StareCurenta() == SesiuneServer::Stare::Conectata && !r.inceputaDe.isEmpty() &&
           r.inceputaDe != sesiune.Rol() && !sesiune.Coordonator();
}

// An evaluation of the service's shared archive that the local archive does not hold,
// brought here in the background (and sent back over the server's revision when it is
// corrected): its local id, or nullopt and why not, in the sentence for the user.
struct Adusa {
    std::optional<qint64> id;
    QString motiv;
};
Adusa AduceDinServiciu(const SesiuneServer::Conectare& conectare, qint64 idServer, const QString& caleArhiva,
                       const ScriereLocala& scriere)
{
    try {
        const std::unique_ptr<ConexiunePostgres> server = conectare();
        const std::optional<qint64> id = AduceDeLaServer(*server, caleArhiva, idServer, scriere);
        return {id, id ? QString() : QStringLiteral("Fisa nu mai este in arhiva comuna.")};
    } catch (const EroareArhiva& e) {
        return {std::nullopt, QStringLiteral("Fisa nu poate fi adusa din arhiva comuna.\r%1").arg(e.mesaj())};
    }
}

} // namespace

FluxArhiva::FluxArhiva(Program& program, QObject* parinte) : QObject(parinte), m_program(program) {}

FluxArhiva::~FluxArhiva() = default;

// ---- Open and re-evaluate -------------------------------------------------------------

void FluxArhiva::Deschide(const RandArhiva& aleasa)
{
    ArhivareEvaluare* arhivare = m_program.Arhivare();
    if (arhivare == nullptr)
        return;
    if (aleasa.uid == arhivare->UidCurent()) {
        // Already the one on screen.
        Ferestre::Arata(IdFereastra::frmMain);
        Ferestre::Inchide(IdFereastra::frmArhiva);
        return;
    }
    if (!aleasa.idLocal) {
        aduceSiDeschide(aleasa, arhivare->Cale());
        return;
    }
    if (m_program.Trimitere().Stare(aleasa.uid) == StareTrimitere::PeServer) {
        actualizeazaSiDeschide(aleasa, arhivare->Cale());
        return;
    }
    deschide(aleasa, *aleasa.idLocal);
}

// The server's copy, unchanged here, taken first when someone changed it there: opening it
// writes it, and that write would otherwise stand against their change as a conflict. A server
// that does not answer within a moment is not waited for: the copy here opens as it is (the
// late answer then finds it changed here and leaves it).
void FluxArhiva::actualizeazaSiDeschide(const RandArhiva& aleasa, const QString& caleArhiva)
{
    if (m_seAduce)
        return;
    m_seAduce = true;
    const quint64 cerere = ++m_cerere;
    const auto deschideO = [this, aleasa, cerere] {
        if (cerere != m_cerere || !m_seAduce)
            return;
        m_seAduce = false;
        if (m_program.Arhivare() != nullptr && Ferestre::DacaExista(IdFereastra::frmArhiva) != nullptr)
            deschide(aleasa, *aleasa.idLocal);
    };
    QTimer::singleShot(kAsteptareActualizare, this, deschideO);
    // Written through the program's writer, like every write of the local file.
    m_program.Lucrari().Porneste(this,
                                 [deschideO, uid = aleasa.uid, caleArhiva,
                                  scriere = m_program.Arhivare()->ScriereDinAltFir(),
                                  conectare = m_program.Sesiune().ConectareDeAcum(
                                      ConexiunePostgres::Scop::Citire)]() -> LucrariServer::Continuare {
                                     try {
                                         const std::unique_ptr<ConexiunePostgres> server = conectare();
                                         ActualizeazaDeLaServer(*server, caleArhiva, uid, scriere);
                                     } catch (const EroareArhiva&) {
                                         // Not reached, or not readable now: the copy here is opened as it
                                         // is.
                                     }
                                     return deschideO;
                                 });
}

// Brought from the server off the windows' thread: the window answers meanwhile; closed
// meanwhile, the evaluation stays in the local archive, not opened.
void FluxArhiva::aduceSiDeschide(const RandArhiva& aleasa, const QString& caleArhiva)
{
    if (m_seAduce)
        return;
    m_seAduce = true;
    // Written through the program's writer, like every write of the local file.
    m_program.Lucrari().Porneste(
        this,
        [this, aleasa, caleArhiva, scriere = m_program.Arhivare()->ScriereDinAltFir(),
         conectare = m_program.Sesiune().ConectareDeAcum(
             ConexiunePostgres::Scop::Citire)]() -> LucrariServer::Continuare {
            const Adusa adusa = AduceDinServiciu(conectare, *aleasa.idServer, caleArhiva, scriere);
            return [this, aleasa, adusa] {
                m_seAduce = false;
                if (!adusa.id) {
                    AfiseazaMesaj(kCaptiune, adusa.motiv);
                    return;
                }
                m_program.Trimitere().Adusa(aleasa.uid);
                ArhivareEvaluare* arhivare = m_program.Arhivare();
                if (arhivare != nullptr && Ferestre::DacaExista(IdFereastra::frmArhiva) != nullptr)
                    deschide(aleasa, *adusa.id);
            };
        });
}

void FluxArhiva::deschide(const RandArhiva& aleasa, qint64 id)
{
    ArhivareEvaluare* arhivare = m_program.Arhivare();
    if (arhivare == nullptr)
        return;
    std::optional<FisaArhivata> fisa;
    if (!ExecutaInArhiva(
            m_program, [&](Arhiva& arhiva) { fisa = arhiva.citeste(id); },
            QStringLiteral("Fisa nu poate fi citita din arhiva.")))
        return;
    if (!fisa) {
        AfiseazaMesaj(kCaptiune, QStringLiteral("Fisa nu mai este in arhiva."));
        emit arhivaSchimbata();
        return;
    }
    puneFisaPeEcran(aleasa, *fisa, DoarDeCitit(m_program.Sesiune(), aleasa));
}

void FluxArhiva::DeschideVersiunea(const RandArhiva& aleasa, const VersiuneFisa& versiune)
{
    FisaArhivata fisa = versiune.continut;
    fisa.id = aleasa.idLocal.value_or(0);
    fisa.uid = aleasa.uid;
    puneFisaPeEcran(aleasa, fisa, true);
}

void FluxArhiva::puneFisaPeEcran(const RandArhiva& aleasa, const FisaArhivata& fisa, bool doarCitire)
{
    ArhivareEvaluare* arhivare = m_program.Arhivare();
    if (arhivare == nullptr)
        return;
    const bool altaPeEcran = !arhivare->UidCurent().isNull() && arhivare->UidCurent() != fisa.uid;
    const QString deDinainte = NumeFisa(m_program.Evaluarea().Persoana(CampPersoana::Nume),
                                        m_program.Evaluarea().Persoana(CampPersoana::Prenume));
    // Every step of the one on screen is on the disk before another takes its place.
    arhivare->Goleste();
    try {
        arhivare->Continua(fisa, doarCitire);
    } catch (const EroareEvaluare& e) {
        AfiseazaMesaj(kCaptiune,
                      QStringLiteral("Fisa nu poate fi deschisa; a ramas in arhiva.\r%1").arg(e.mesaj()));
        return;
    } catch (const EroareArhiva& e) {
        AfiseazaMesaj(kCaptiune, QStringLiteral("Fisa nu poate fi deschisa.\r%1").arg(e.mesaj()));
        return;
    }
    arhivare->Goleste();
    InlocuiesteFisaPeEcran(m_program);
    Ferestre::Arata(IdFereastra::frmMain);
    Ferestre::Inchide(IdFereastra::frmDate);
    Ferestre::Inchide(IdFereastra::frmArhiva);
    if (altaPeEcran) {
        AfiseazaMesaj(kCaptiune,
                      QStringLiteral("Fisa %1 a ramas in arhiva.\rAcum este deschisa fisa %2%3.")
                          .arg(deDinainte, NumeFisa(aleasa.nume, aleasa.prenume), DinData(aleasa)));
    }
}

bool FluxArhiva::Reevalueaza(const RandArhiva& anterioara)
{
    ArhivareEvaluare* arhivare = m_program.Arhivare();
    if (arhivare == nullptr)
        return false;
    arhivare->Goleste();
    InlocuiesteFisaPeEcran(m_program);
    // The reset closes the evaluation on screen in the archive; the next one begun is linked.
    ReseteazaFisa(m_program.Evaluarea());
    arhivare->Reevalueaza(anterioara.uid);
    DatePersoana date;
    date[size_t(CampPersoana::Nume)] = anterioara.nume;
    date[size_t(CampPersoana::Prenume)] = anterioara.prenume;
    date[size_t(CampPersoana::Varsta)] = anterioara.varsta;
    date[size_t(CampPersoana::Adresa)] = anterioara.adresa;
    date[size_t(CampPersoana::TipHandicap)] = anterioara.tipHandicap;
    date[size_t(CampPersoana::NumeCompletator)] = anterioara.numeCompletator;
    date[size_t(CampPersoana::FunctiaLocMunca)] = anterioara.functiaLocMunca;
    // A new evaluation is made today.
    date[size_t(CampPersoana::DataCompletarii)] = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    m_program.Evaluarea().SeteazaPersoana(date);
    arhivare->Goleste();
    return true;
}

// ---- Link ----------------------------------------------------------------------------

void FluxArhiva::IntreabaLegarea(const RandArhiva& aleasa, const QList<qint64>& aceleasiNume,
                                 const RanduriArhivei& model)
{
    if (aceleasiNume.isEmpty())
        return;
    QStringList care;
    QList<qint64> inceputuri;
    for (qint64 id : aceleasiNume) {
        if (const std::optional<RandArhiva> altul = model.Fisa(id))
            care << QStringLiteral("- %1%2").arg(NumeFisa(altul->nume, altul->prenume), DinData(*altul));
        const qint64 inceput = PrimaDinLant(model, id);
        if (!inceputuri.contains(inceput))
            inceputuri.append(inceput);
    }
    m_legataDe = aleasa.idLocal.value_or(0);
    m_deLegat = inceputuri;
    intreaba(Actiune::LeagaInArhiva,
             QStringLiteral("Legati de evaluarile acestui copil evaluarile cu acelasi nume si prenume?\r%1")
                 .arg(care.join(QLatin1Char('\r'))));
}

// Links already there are kept: each chain joins through its first evaluation.
void FluxArhiva::leaga()
{
    const qint64 aleasa = std::exchange(m_legataDe, 0);
    const QList<qint64> inceputuri = std::exchange(m_deLegat, {});
    if (aleasa == 0)
        return;
    ExecutaInArhiva(
        m_program,
        [&](Arhiva& arhiva) {
            for (qint64 id : inceputuri)
                arhiva.leaga(id, aleasa);
        },
        QStringLiteral("Evaluarile nu pot fi legate."));
    emit arhivaSchimbata();
}

// ---- Delete --------------------------------------------------------------------------

void FluxArhiva::IntreabaStergerea(const QList<qint64>& ids, const QString& intrebare,
                                   const RanduriArhivei& model)
{
    const QList<RandArhiva> fise = Randuri(ids, model);
    if (SeRefuzaStergerea(m_program, fise))
        return;
    m_deSters = ids;
    m_fise = fise;
    intreaba(Actiune::StergeDinArhiva, intrebare + QStringLiteral("\rNu mai poate fi recuperata."));
}

void FluxArhiva::sterge()
{
    const QList<qint64> deSters = std::exchange(m_deSters, {});
    const QList<RandArhiva> fise = std::exchange(m_fise, {});
    // Another copy may have opened one of them while the question waited.
    if (deSters.isEmpty() || SeRefuzaStergerea(m_program, fise))
        return;
    if (ExecutaInArhiva(
            m_program, [&](Arhiva& arhiva) { arhiva.sterge(deSters); },
            QStringLiteral("Evaluarea nu a putut fi stearsa.")))
        emit arhivaSchimbata();
}

// ---- The question --------------------------------------------------------------------

void FluxArhiva::intreaba(Actiune actiune, const QString& intrebare)
{
    m_program.IntrebatorArhiva() = this;
    m_program.Actiunea().SeteazaActiune(actiune);
    auto* ib = Ferestre::Ia<frmIB>(IdFereastra::frmIB);
    ib->lblCaption->setText(QStringLiteral("ATENTIE"));
    ib->lblMessage->setText(intrebare);
    if (actiune == Actiune::StergeDinArhiva)
        ib->IncadreazaNu();
    Ferestre::Arata(IdFereastra::frmIB);
}

void FluxArhiva::Raspuns(bool da)
{
    const Actiune actiune = m_program.Actiunea().Valoare();
    m_program.Actiunea().SeteazaActiune(Actiune::Niciuna);
    if (m_program.IntrebatorArhiva() == this)
        m_program.IntrebatorArhiva() = nullptr;
    if (!da) {
        m_deSters.clear();
        m_fise.clear();
        m_deLegat.clear();
        m_legataDe = 0;
        return;
    }
    if (actiune == Actiune::LeagaInArhiva)
        leaga();
    else if (actiune == Actiune::StergeDinArhiva)
        sterge();
}

void RaspunsArhiva(Program& program, bool da)
{
    // "No" closes the box itself.
    if (da)
        Ferestre::Inchide(IdFereastra::frmIB);
    // A window closed meanwhile takes no answer, even before it is gone.
    FluxArhiva* flux = program.IntrebatorArhiva();
    if (flux != nullptr && Ferestre::DacaExista(IdFereastra::frmArhiva) != nullptr)
        flux->Raspuns(da);
    else
        program.Actiunea().SeteazaActiune(Actiune::Niciuna);
}
