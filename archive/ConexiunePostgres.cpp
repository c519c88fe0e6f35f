#include "archive/ConexiunePostgres.h"

#include "archive/CauzaConectare.h"
#include "archive/EroareArhiva.h"
#include "archive/SchemaArhiva.h"
#include "archive/SchemaPostgres.h"
#include "archive/SetariServer.h"

#include <QAtomicInteger>
#include <QSqlError>
#include <cstring>

namespace
{

QString numeConexiune()
{
    // Qt replaces a connection that is added again under a used name, so the counter keeps two
    // live objects apart: velmora-server-0, then velmora-server-1. The increment is atomic, so
    // threads can't draw the same number.
    static QAtomicInteger<quint64> numar;
    return QStringLiteral("velmora-server-%1").arg(numar.fetchAndAddRelaxed(1));
}

// The statements of the common SQL whose parameters PostgreSQL can't type from where
// they stand, and the import's look for a free id: on a server a new evaluation always
// takes the next id, so that it never lands on one another service holds.
struct FormaServer {
    const char* comuna;
    const char* server;
};
// The two texts of a pair must have the same number of placeholders in the same order, because the
// caller binds its values without knowing which one runs. The second pair returns a row for any id
// that is not null, so an id looked up this way counts as taken.
const FormaServer kForme[] = {
    {"INSERT INTO versiuni (fisa_id, nr, moment, cale, continut) "
     "SELECT ?, coalesce(max(nr), 0) + 1, ?, ?, ? FROM versiuni WHERE fisa_id = ?",
     "INSERT INTO versiuni (fisa_id, nr, moment, cale, continut) "
     "SELECT ?::bigint, coalesce(max(nr), 0) + 1, ?::timestamptz, ?::text, ?::jsonb FROM versiuni "
     "WHERE fisa_id = ?"},
    {"SELECT 1 FROM fise WHERE id = ?", "SELECT 1 WHERE ?::bigint IS NOT NULL"},
};

} // namespace

ConexiunePostgres::ConexiunePostgres(const QString& conninfo, Scop scop, const QString& parola)
    : m_nume(NumeServer(conninfo)), m_scop(scop), m_conexiune(numeConexiune()), m_cuParola(!parola.isEmpty())
{
    if (AreParola(conninfo))
        throw EroareArhiva(
            QStringLiteral("Legatura cu serverul nu poate contine parola (nici password=, nici "
                           "utilizator:parola@ intr-o adresa): parola se pune in fisierul "
                           "~/.pgpass (drepturi 0600) sau se scrie la pornirea programului."));
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        throw EroareArhiva(QStringLiteral("Programul nu are driverul PostgreSQL al bibliotecii Qt (pachetul "
                                          "libqt6sql6-psql)."));
    m_bd = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_conexiune);
    // The driver joins its options to the connection string it gives libpq.
    m_bd.setConnectOptions(conninfo);
    // Given to libpq apart from the connection string, which the messages quote.
    m_bd.setPassword(parola);
    try {
        const bool deschisa = m_bd.open();
        m_bd.setPassword(QString());
        if (!deschisa) {
            const QString mesaj = QStringLiteral("Serverul arhivei nu poate fi folosit (%1): %2.")
                                      .arg(m_nume, motivConectare());
            if (autentificareRefuzata())
                throw EroareAutentificare(mesaj);
            if (SeReincearca(CauzaDin(m_bd.lastError().databaseText())))
                throw EroareNeaccesibil(mesaj);
            throw EroareArhiva(mesaj);
        }
        QSqlQuery q(m_bd);
        // Moments travel as UTC, as the local archive keeps them.
        if (!q.exec(QStringLiteral("SET TIME ZONE 'UTC'")) ||
            // The server's notices are for its administrator, not the user's terminal.
            !q.exec(QStringLiteral("SET client_min_messages = error")))
            esec(q, "pregatirea legaturii");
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
    // The order matters: Qt expects no query or database handle to use a connection when
    // removeDatabase drops it. That is why m_bd is overwritten with an empty handle before the
    // name is removed.
    uitaInterogarile();
    m_bd.close();
    m_bd = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_conexiune);
}

// libpq's sentence names the server and the reason, never a person's data; the usual
// causes are told in the user's words before it.
QString ConexiunePostgres::motivConectare() const
{
    return DescrieCauza(m_bd.lastError().databaseText(), m_cuParola);
}

bool ConexiunePostgres::autentificareRefuzata() const
{
    return CauzaDin(m_bd.lastError().databaseText()) == CauzaConectare::Autentificare;
}

QString ConexiunePostgres::rol()
{
    // session_user is the role that logged in and stays the same after a SET ROLE, unlike
    // current_user.
    QSqlQuery& q = interogare("SELECT session_user");
    executa(q, {}, "citirea utilizatorului");
    const QString rol = q.next() ? q.value(0).toString() : QString();
    q.finish();
    return rol;
}

bool ConexiunePostgres::coordonator()
{
    QSqlQuery& q = interogare("SELECT velmora_coordonator()");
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
            // fromUtf8 makes a string of its own, so the table doesn't depend on the row's buffer
            // once the next row is read.
            cine.insert(r.intreg(0), QString::fromUtf8(r.utf8(1)));
            return true;
        },
        "citirea listei de fise");
    return cine;
}

void ConexiunePostgres::verificaSchema()
{
    const int versiune = VersiunePostgres(m_bd, m_nume);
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
    // lucru must not start a transaction of its own: PostgreSQL doesn't nest them, and the inner
    // COMMIT would end the outer one.
    verificaScriere();
    if (!m_bd.transaction())
        throw EroareArhiva(
            QStringLiteral("Arhiva '%1': inceperea scrierii nu a reusit: %2.").arg(m_nume, motivConectare()));
    try {
        lucru();
        if (!m_bd.commit())
            throw EroareArhiva(QStringLiteral("Arhiva '%1': incheierea scrierii nu a reusit: %2.")
                                   .arg(m_nume, motivConectare()));
    } catch (...) {
        // Reached when lucru throws and when the commit fails. The rollback's own result is
        // ignored so that the first error is the one reported.
        m_bd.rollback();
        throw;
    }
}

void ConexiunePostgres::inCitire(const std::function<void()>& lucru)
{
    QSqlQuery q(m_bd);
    // Begun by hand to set the isolation: the queries in lucru share one snapshot, so a list and
    // its details agree even if another program commits in between. A write to the tables inside
    // is refused.
    if (!q.exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")))
        esec(q, "citirea listei de fise");
    try {
        lucru();
        if (!q.exec(QStringLiteral("COMMIT")))
            esec(q, "citirea listei de fise");
    } catch (...) {
        // After an error PostgreSQL rejects further statements until the transaction ends, so
        // without this the connection would stay unusable.
        QSqlQuery(m_bd).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

// Taken before the evaluation is read: a change made between the two makes a later
// write of this program refused, never lost.
void ConexiunePostgres::citesteRevizia(qint64 id)
{
    // An empty database has no fise table to ask.
    if (m_goala)
        return;
    // The revision is kept in a session setting named after the id: revision 7 of evaluation 42
    // becomes velmora.r42 = '7', and a row that isn't found stores ''. The last argument, false,
    // makes it outlive the current transaction.
    QSqlQuery& q = interogare("SELECT set_config('velmora.r' || ?::bigint, coalesce((SELECT revizie FROM "
                              "fise WHERE id = ?)::text, ''), false)");
    executa(q, {id, id}, "citirea reviziei");
    q.finish();
}

std::optional<qint64> ConexiunePostgres::revizia(qint64 id)
{
    // Asks the table itself and leaves the session setting alone, so looking doesn't change what a
    // later write is compared with.
    QSqlQuery& q = interogare("SELECT revizie FROM fise WHERE id = ?::bigint");
    executa(q, {id}, "citirea reviziei");
    std::optional<qint64> revizie;
    if (q.next())
        revizie = q.value(0).toLongLong();
    q.finish();
    return revizie;
}

void ConexiunePostgres::bazeazaPeRevizia(qint64 id, qint64 revizie)
{
    // Overwrites the setting that citesteRevizia fills, with the caller's number instead of the
    // one in the table.
    QSqlQuery& q = interogare("SELECT set_config('velmora.r' || ?::bigint, ?::bigint::text, false)");
    executa(q, {id, revizie}, "citirea reviziei");
    q.finish();
}

qint64 ConexiunePostgres::reviziaScrisa(qint64 id)
{
    // The argument true gives NULL instead of an error for a setting never made, so an unknown or
    // empty revision comes back as 0.
    QSqlQuery& q = interogare("SELECT coalesce(current_setting('velmora.r' || ?::bigint, true), '')");
    executa(q, {id}, "citirea reviziei");
    const qint64 revizie = q.next() ? q.value(0).toString().toLongLong() : 0;
    q.finish();
    return revizie;
}

bool ConexiunePostgres::iaFisa(qint64 id)
{
    QSqlQuery& q = interogare("SELECT velmora_deschide(?::bigint)");
    executa(q, {id}, "deschiderea fisei");
    const bool luata = q.next() && q.value(0).toBool();
    q.finish();
    return luata;
}

void ConexiunePostgres::lasaFisa(qint64 id)
{
    QSqlQuery& q = interogare("SELECT velmora_inchide(?::bigint)");
    executa(q, {id}, "inchiderea fisei");
    q.finish();
}

bool ConexiunePostgres::stergeFise(const QList<qint64>& ids)
{
    // One transaction for the whole list: if the third id is refused, the first two deletions are
    // undone as well. Failure is told by exception, so the method returns only true.
    inTranzactie([&] {
        for (qint64 id : ids) {
            QSqlQuery& voie =
                interogare("SELECT evaluator = session_user OR velmora_coordonator() FROM fise WHERE id = ?");
            executa(voie, {id}, "cautarea fisei");
            const bool vazuta = voie.next();
            const bool permisa = vazuta && voie.value(0).toBool();
            voie.finish();
            // An id that is gone or hidden from this role is skipped, not an error. In the list 5,
            // 5, 9 the second 5 finds no row and 9 is still deleted.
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
    return true;
}

void ConexiunePostgres::initializeaza()
{
    InitializeazaPostgres(m_bd, m_nume);
    // Reads the version again, so that m_goala and m_versiune describe the schema just set up.
    verificaSchema();
}

QString ConexiunePostgres::adaugaInServiciu(const QString& rol, const QString& serviciu, bool coordonator)
{
    return AdaugaInServiciu(m_bd, m_nume, rol, serviciu, coordonator);
}

QString ConexiunePostgres::motiv(const QSqlQuery& q)
{
    const QSqlError e = q.lastError();
    // Only the code: the server's text may quote the data being written.
    const QString cod = e.nativeErrorCode();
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
    // The prefix 57P covers codes such as 57P01, a server shutting down, but not 57014, a
    // cancelled query, which gets the general sentence below. An empty code means the error
    // carried no answer from the server.
    if (cod.startsWith(QLatin1String("08")) || cod.startsWith(QLatin1String("57P")) || cod.isEmpty())
        return QStringLiteral("legatura cu serverul s-a pierdut");
    return QStringLiteral("serverul a raspuns cu codul %1").arg(cod);
}

QString ConexiunePostgres::formaSql(const char* sql) const
{
    // Compares the whole text, so a common statement changed by a single space no longer finds its
    // pair and is sent as it stands.
    for (const FormaServer& f : kForme)
        if (std::strcmp(f.comuna, sql) == 0)
            return QString::fromLatin1(f.server);
    return QString::fromLatin1(sql);
}

// The new row's id came from the sequence, in this session's last call to it.
qint64 ConexiunePostgres::idNou(QSqlQuery&)
{
    QSqlQuery& q = interogare("SELECT velmora_id_nou()");
    executa(q, {}, "citirea numarului fisei");
    const qint64 id = q.next() ? q.value(0).toLongLong() : 0;
    q.finish();
    return id;
}
