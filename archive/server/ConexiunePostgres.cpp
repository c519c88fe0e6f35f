#include "archive/server/ConexiunePostgres.h"

#include "archive/local/SchemaArhiva.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/ValoriArhiva.h"
#include "archive/server/CauzaConectare.h"
#include "archive/server/InterogarePostgres.h"
#include "archive/server/SchemaPostgres.h"
#include "archive/server/SetariServer.h"

#include <libpq-fe.h>

namespace
{

// A row of a result read row by row, straight from libpq's buffers.
class RandPostgres final : public RandCitit
{
public:
    explicit RandPostgres(const InterogarePostgres& q) : m_q(q) {}
    bool nul(int coloana) const override { return m_q.isNull(coloana); }
    qint64 intreg(int coloana) const override { return m_q.intreg(coloana); }
    QByteArrayView utf8(int coloana) const override { return m_q.text(coloana); }

private:
    const InterogarePostgres& m_q;
};

} // namespace

ConexiunePostgres::ConexiunePostgres(const QString& conninfo, Scop scop, const QString& parola)
    : m_nume(NumeServer(conninfo)), m_scop(scop), m_cuParola(!parola.isEmpty())
{
    if (AreParola(conninfo))
        throw EroareArhiva(
            QStringLiteral("Legatura cu serverul nu poate contine parola (nici password=, nici "
                           "utilizator:parola@ intr-o adresa): parola se pune in fisierul "
                           "~/.pgpass (drepturi 0600) sau se scrie la pornirea programului."));
    try {
        // The password goes to libpq apart from the connection string, which the messages quote.
        m_pg = std::make_unique<ClientPostgres>(conninfo, parola);
        if (!m_pg->conectat()) {
            const QString mesaj = QStringLiteral("Serverul arhivei nu poate fi folosit (%1): %2.")
                                      .arg(m_nume, motivConectare());
            if (autentificareRefuzata())
                throw EroareAutentificare(mesaj);
            if (SeReincearca(CauzaDin(m_pg->mesaj())))
                throw EroareNeaccesibil(mesaj);
            throw EroareArhiva(mesaj);
        }
        // Moments travel as UTC, written as the archive reads them back.
        if (!m_pg->executa(QStringLiteral("SET TIME ZONE 'UTC'")) ||
            !m_pg->executa(QStringLiteral("SET DateStyle = ISO")) ||
            // Every statement planned for the tables as they are when it runs: a plan kept
            // from when they were small (a new server, a long import in one transaction)
            // would go through whole tables for each row, its cost growing with them.
            !m_pg->executa(QStringLiteral("SET plan_cache_mode = force_custom_plan")) ||
            // The server's notices are for its administrator, not the user's terminal.
            !m_pg->executa(QStringLiteral("SET client_min_messages = error")))
            throw EroareArhiva(QStringLiteral("Arhiva '%1': pregatirea legaturii nu a reusit: %2.")
                                   .arg(m_nume, motivCerere()));
        verificaSchema();
    } catch (...) {
        inchide();
        throw;
    }
}

ConexiunePostgres::~ConexiunePostgres()
{
    inchide();
}

void ConexiunePostgres::inchide()
{
    uitaInterogarile();
    m_pg.reset();
}

// libpq's sentence names the server and the reason, never a person's data; the usual
// causes are told in the user's words before it.
QString ConexiunePostgres::motivConectare() const
{
    return DescrieCauza(m_pg ? m_pg->mesaj() : QString(), m_cuParola);
}

bool ConexiunePostgres::autentificareRefuzata() const
{
    return m_pg && CauzaDin(m_pg->mesaj()) == CauzaConectare::Autentificare;
}

QString ConexiunePostgres::rol()
{
    Interogare& q = interogare("SELECT session_user");
    executa(q, {}, "citirea utilizatorului");
    const QString rol = q.next() ? q.value(0).toString() : QString();
    q.finish();
    return rol;
}

bool ConexiunePostgres::coordonator()
{
    Interogare& q = interogare("SELECT velmora_coordonator()");
    executa(q, {}, "citirea drepturilor");
    const bool da = q.next() && q.value(0).toBool();
    q.finish();
    return da;
}

QHash<qint64, QString> ConexiunePostgres::inceputeDe()
{
    QHash<qint64, QString> cine;
    parcurge(
        "SELECT id, evaluator FROM fise", {},
        [&](const RandCitit& r) {
            cine.insert(r.intreg(0), QString::fromUtf8(r.utf8(1)));
            return true;
        },
        "citirea listei de fise");
    return cine;
}

void ConexiunePostgres::verificaSchema()
{
    const int versiune = VersiunePostgres(*m_pg, m_nume);
    if (versiune > kVersiunePostgres)
        throw EroareArhiva(QStringLiteral("Arhiva '%1' a fost facuta de o versiune mai noua a programului; "
                                          "aceasta versiune nu o poate folosi si nu o modifica.")
                               .arg(m_nume));
    m_goala = versiune == 0;
    // The common SQL asks the local archive's version: an older server is read as the
    // local archive of the same tables (the local versions after it add only the file's
    // own bookkeeping: what was sent, the file's identity).
    static_assert(kVersiuneLocalaPentruServer <= kVersiuneSchema);
    m_versiune = m_goala ? kVersiuneSchema : VersiuneLocalaPentruServer(versiune);
    if (m_scop == Scop::Scriere && versiune < kVersiunePostgres)
        throw EroareArhiva(QStringLiteral("Arhiva '%1' nu este pregatita pentru aceasta versiune a "
                                          "programului: proprietarul bazei de date trebuie sa ruleze "
                                          "'velmora-arhiva --server ... init'.")
                               .arg(m_nume));
}

QString ConexiunePostgres::reporneste()
{
    throw EroareArhiva(QStringLiteral("Arhiva '%1' nu poate fi inceputa din nou de program.").arg(m_nume));
}

void ConexiunePostgres::inTranzactie(const std::function<void()>& lucru)
{
    verificaScriere();
    if (!m_pg->executa(QStringLiteral("BEGIN")))
        throw EroareArhiva(
            QStringLiteral("Arhiva '%1': inceperea scrierii nu a reusit: %2.").arg(m_nume, motivCerere()));
    try {
        lucru();
        if (!m_pg->executa(QStringLiteral("COMMIT")))
            throw EroareArhiva(QStringLiteral("Arhiva '%1': incheierea scrierii nu a reusit: %2.")
                                   .arg(m_nume, motivCerere()));
    } catch (...) {
        m_pg->executa(QStringLiteral("ROLLBACK"));
        throw;
    }
}

void ConexiunePostgres::inCitire(const std::function<void()>& lucru)
{
    if (!m_pg->executa(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")))
        throw EroareArhiva(QStringLiteral("Arhiva '%1': citirea listei de fise nu a reusit: %2.")
                               .arg(m_nume, motivCerere()));
    try {
        lucru();
        if (!m_pg->executa(QStringLiteral("COMMIT")))
            throw EroareArhiva(QStringLiteral("Arhiva '%1': citirea listei de fise nu a reusit: %2.")
                                   .arg(m_nume, motivCerere()));
    } catch (...) {
        m_pg->executa(QStringLiteral("ROLLBACK"));
        throw;
    }
}

void ConexiunePostgres::parcurge(const char* sql, std::initializer_list<QVariant> valori,
                                 const std::function<bool(const RandCitit&)>& rand, const char* ceFacea)
{
    // Every statement of this connection is one of pregateste()'s.
    auto& q = static_cast<InterogarePostgres&>(interogare(sql));
    if (!q.trimite(valori))
        esec(q, ceFacea);
    const RandPostgres citit(q);
    try {
        while (q.next())
            if (!rand(citit))
                break;
    } catch (...) {
        q.finish();
        throw;
    }
    const bool esuata = q.esuata();
    q.finish();
    if (esuata)
        esec(q, ceFacea);
}

void ConexiunePostgres::executa(Interogare& q, std::initializer_list<QVariant> valori, const char* ceFacea)
{
    if (!m_inSerie) {
        ConexiuneArhiva::executa(q, valori, ceFacea);
        return;
    }
    auto& pg = static_cast<InterogarePostgres&>(q);
    const int rezultate = pg.trimiteInSerie(valori);
    if (rezultate == 0) {
        m_pg->cod(QString());
        esec(q, ceFacea);
    }
    if (rezultate == 2)
        m_asteptate.push_back({ceFacea, &pg});
    m_asteptate.push_back({ceFacea, nullptr});
}

void ConexiunePostgres::inSerie(const std::function<void()>& lucru)
{
    if (m_inSerie || PQenterPipelineMode(m_pg->pg()) != 1) {
        lucru();
        return;
    }
    m_inSerie = true;
    try {
        lucru();
    } catch (...) {
        incheieSeria();
        throw;
    }
    if (const char* esuata = incheieSeria())
        throw EroareArhiva(QStringLiteral("Arhiva '%1': %2 nu a reusit: %3.")
                               .arg(m_nume, QString::fromLatin1(esuata), motivCerere()));
}

// Reads every result awaited, up to the pipeline's sync, and leaves pipeline mode: what
// the first statement that failed was doing (its SQLSTATE kept), or nullptr. After it the
// server passed over the rest, which the transaction's end rolls back.
const char* ConexiunePostgres::incheieSeria()
{
    m_inSerie = false;
    PGconn* pg = m_pg->pg();
    const char* esuata = nullptr;
    bool legatura = PQpipelineSync(pg) == 1;
    for (const Asteptat& a : m_asteptate) {
        const RezultatPostgres r(legatura ? PQgetResult(pg) : nullptr);
        legatura = legatura && r;
        if (!r.reusit()) {
            if (!esuata) {
                esuata = a.ceFacea;
                m_pg->cod(r.cod());
            }
            if (a.pregatita)
                a.pregatita->uitaPregatirea();
        }
        // The end of this statement's results.
        while (legatura)
            if (PGresult* rest = PQgetResult(pg))
                PQclear(rest);
            else
                break;
    }
    m_asteptate.clear();
    const RezultatPostgres sync(legatura ? PQgetResult(pg) : nullptr);
    if (!sync || PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC) {
        if (!esuata) {
            esuata = "scrierea";
            m_pg->cod(QString());
        }
    }
    PQexitPipelineMode(pg);
    return esuata;
}

// Taken before the evaluation is read: a change made between the two makes a later
// write of this program refused, never lost.
void ConexiunePostgres::citesteRevizia(qint64 id)
{
    if (m_goala)
        return;
    Interogare& q = interogare("SELECT set_config('velmora.r' || ?::bigint, coalesce((SELECT revizie FROM "
                               "fise WHERE id = ?)::text, ''), false)");
    executa(q, {id, id}, "citirea reviziei");
    q.finish();
}

std::optional<qint64> ConexiunePostgres::revizia(qint64 id)
{
    Interogare& q = interogare("SELECT revizie FROM fise WHERE id = ?::bigint");
    executa(q, {id}, "citirea reviziei");
    std::optional<qint64> revizie;
    if (q.next())
        revizie = q.value(0).toLongLong();
    q.finish();
    return revizie;
}

void ConexiunePostgres::bazeazaPeRevizia(qint64 id, qint64 revizie)
{
    Interogare& q = interogare("SELECT set_config('velmora.r' || ?::bigint, ?::bigint::text, false)");
    executa(q, {id, revizie}, "citirea reviziei");
    q.finish();
}

qint64 ConexiunePostgres::reviziaScrisa(qint64 id)
{
    // A row this transaction added has the revision its insert gave it, set by no update.
    Interogare& q = interogare("SELECT coalesce(nullif(current_setting('velmora.r' || ?::bigint, true), ''), "
                               "(SELECT revizie FROM fise WHERE id = ?)::text, '')");
    executa(q, {id, id}, "citirea reviziei");
    const qint64 revizie = q.next() ? q.value(0).toString().toLongLong() : 0;
    q.finish();
    return revizie;
}

void ConexiunePostgres::stergeFise(const QList<qint64>& ids)
{
    inTranzactie([&] {
        for (qint64 id : ids) {
            Interogare& voie =
                interogare("SELECT evaluator = session_user OR velmora_coordonator() FROM fise WHERE id = ?");
            executa(voie, {id}, "cautarea fisei");
            const bool vazuta = voie.next();
            const bool permisa = vazuta && voie.value(0).toBool();
            voie.finish();
            if (!vazuta)
                continue;
            if (!permisa)
                throw EroareArhiva(QStringLiteral("Fisa %1 a fost inceputa de alt evaluator; numai el sau "
                                                  "coordonatorul serviciului o pot sterge. Nicio fisa nu a "
                                                  "fost stearsa.")
                                       .arg(id));
            // The server relinks the child's chain and writes the deletion to its journal.
            executa(interogare("DELETE FROM fise WHERE id = ?"), {id}, "stergerea fisei");
        }
    });
}

QString ConexiunePostgres::initializeaza()
{
    InitializeazaPostgres(*m_pg, m_nume);
    verificaSchema();
    return AvertismentJurnal(*m_pg, m_nume);
}

QString ConexiunePostgres::adaugaInServiciu(const QString& rol, const QString& serviciu, bool coordonator)
{
    return AdaugaInServiciu(*m_pg, m_nume, rol, serviciu, coordonator);
}

QString ConexiunePostgres::motiv(const Interogare&)
{
    return motivCerere();
}

// Only the code: the server's text may quote the data being written.
QString ConexiunePostgres::motivCerere() const
{
    const QString& cod = m_pg->cod();
    if (cod == QLatin1String(kStareRevizie))
        return QStringLiteral("fisa a fost corectata in alt program dupa ce a fost deschisa aici; corectura "
                              "de aici nu a fost scrisa. Deschideti fisa din nou");
    if (cod == QLatin1String(kStareDeschisa))
        return QStringLiteral("fisa este deschisa in alt program");
    if (cod == QLatin1String("42501"))
        return QStringLiteral("serverul nu va da dreptul sa faceti asta");
    if (cod == QLatin1String("23503"))
        return QStringLiteral("fisa nu mai exista pe server (a fost stearsa)");
    if (cod == QLatin1String("23505"))
        return QStringLiteral("fisa exista deja pe server");
    if (cod.startsWith(QLatin1String("08")) || cod.startsWith(QLatin1String("57P")) || cod.isEmpty())
        return QStringLiteral("legatura cu serverul s-a pierdut");
    return QStringLiteral("serverul a raspuns cu codul %1").arg(cod);
}

std::unique_ptr<Interogare> ConexiunePostgres::pregateste(const char* sql)
{
    return std::make_unique<InterogarePostgres>(*m_pg, sql);
}

// On a server every imported evaluation takes the next id: never one another service holds.
bool ConexiunePostgres::pastreazaIdul(qint64)
{
    return false;
}

// The new row's id came from the sequence, in this session's last call to it.
qint64 ConexiunePostgres::idNou(Interogare&)
{
    Interogare& q = interogare("SELECT velmora_id_nou()");
    executa(q, {}, "citirea numarului fisei");
    const qint64 id = q.next() ? q.value(0).toLongLong() : 0;
    q.finish();
    return id;
}
