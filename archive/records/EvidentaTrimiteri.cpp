/*
 * Keeps the account of what a server has of the local evaluations, by comparing two numbers in
 * each row of trimiteri: schimbare, the change the evaluation is at, and trimisa, the change last
 * sent. The queries sort evaluations into unsent, on the server or in conflict from these and the
 * conflict flag. marcheazaTrimisa and marcheazaConflict move a row between these states. In an
 * archive without the tables the queries answer with nothing instead of failing.
 */
#include "archive/records/EvidentaTrimiteri.h"

#include "archive/records/EroareArhiva.h"
#include "archive/records/JsonArhiva.h"
#include "archive/records/ValoriArhiva.h"

#include <QDateTime>
#include <QJsonDocument>

namespace
{

constexpr int kVersiuneTrimiteri = 5;

// A conflict outweighs the numbers. Otherwise schimbare 7 with trimisa 5 is unsent, and 7 with 7
// is on the server.
StareTrimitere stareDin(qint64 schimbare, qint64 trimisa, bool conflict)
{
    if (conflict)
        return StareTrimitere::InConflict;
    return schimbare > trimisa ? StareTrimitere::Netrimisa : StareTrimitere::PeServer;
}

// Reads columns by position, so the SELECTs of deTrimis and fisa must keep the order uid,
// schimbare, server_id, revizie, versiuni_trimise.
TrimitereFisa trimitereDin(const Interogare& q)
{
    TrimitereFisa t;
    t.uid = QUuid::fromString(q.value(0).toString());
    t.schimbare = q.value(1).toLongLong();
    t.idServer = q.value(2).toLongLong();
    t.revizie = q.value(3).toLongLong();
    t.versiuniTrimise = q.value(4).toInt();
    return t;
}

} // namespace

// The tables are there only from schema version 5, so each query asks this before naming them.
bool EvidentaTrimiteri::areTabela() const
{
    return !m_c.goala() && m_c.versiune() >= kVersiuneTrimiteri;
}

bool EvidentaTrimiteri::inceputa()
{
    if (!areTabela())
        return false;
    Interogare& q = m_c.interogare("SELECT 1 FROM trimitere");
    m_c.executa(q, {}, "citirea trimiterilor");
    const bool da = q.next();
    q.finish();
    return da;
}

void EvidentaTrimiteri::incepe()
{
    m_c.verificaScriere();
    m_c.inTranzactie([&] {
        // Tested inside the transaction that inserts the row, so a second call leaves the marks as
        // they are.
        if (inceputa())
            return;
        m_c.executa(m_c.interogare("INSERT INTO trimitere (inceputa) VALUES (?)"),
                    {TextMoment(QDateTime::currentDateTimeUtc())}, "inceperea trimiterilor");
        // Numbers the evaluations 1, 2, 3... by last change, with id deciding between equal
        // moments; deTrimis later sends in that order. Rows already in trimiteri keep their marks.
        // WHERE true is needed by SQLite's parser, which would otherwise take ON CONFLICT for the
        // ON of a join.
        m_c.executa(m_c.interogare("INSERT INTO trimiteri (uid, schimbare) SELECT uid, "
                                   "row_number() OVER (ORDER BY modificata, id) FROM fise WHERE true "
                                   "ON CONFLICT (uid) DO NOTHING"),
                    {}, "inceperea trimiterilor");
    });
}

std::map<QUuid, StareTrimitere> EvidentaTrimiteri::stari()
{
    std::map<QUuid, StareTrimitere> stari;
    if (!areTabela())
        return stari;
    Interogare& q = m_c.interogare("SELECT uid, schimbare, trimisa, conflict FROM trimiteri");
    m_c.executa(q, {}, "citirea trimiterilor");
    while (q.next())
        stari[QUuid::fromString(q.value(0).toString())] =
            stareDin(q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toInt() != 0);
    q.finish();
    return stari;
}

std::optional<StareTrimitere> EvidentaTrimiteri::stare(const QUuid& uid)
{
    if (!areTabela())
        return std::nullopt;
    Interogare& q = m_c.interogare("SELECT schimbare, trimisa, conflict FROM trimiteri WHERE uid = ?");
    m_c.executa(q, {TextUid(uid)}, "citirea trimiterilor");
    std::optional<StareTrimitere> stare;
    if (q.next())
        stare = stareDin(q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toInt() != 0);
    q.finish();
    return stare;
}

QHash<qint64, QUuid> EvidentaTrimiteri::copiiServer()
{
    QHash<qint64, QUuid> copii;
    if (!areTabela())
        return copii;
    // The condition is the PeServer case of stareDin written in SQL; the two must change together.
    Interogare& q =
        m_c.interogare("SELECT fise.id, fise.uid FROM fise JOIN trimiteri ON trimiteri.uid = fise.uid "
                       "WHERE trimiteri.schimbare <= trimiteri.trimisa AND trimiteri.conflict = 0");
    m_c.executa(q, {}, "citirea trimiterilor");
    while (q.next())
        copii.insert(q.value(0).toLongLong(), UidDinValoare(q.value(1)));
    q.finish();
    return copii;
}

QList<TrimitereFisa> EvidentaTrimiteri::deTrimis()
{
    QList<TrimitereFisa> fise;
    if (!areTabela())
        return fise;
    // The Netrimisa case of stareDin in SQL. A row without a server id or revision gives 0 for
    // them, which TrimitereFisa reads as not on the server yet.
    Interogare& q = m_c.interogare("SELECT uid, schimbare, coalesce(server_id, 0), coalesce(revizie, 0), "
                                   "versiuni_trimise FROM trimiteri "
                                   "WHERE schimbare > trimisa AND conflict = 0 ORDER BY schimbare");
    m_c.executa(q, {}, "citirea trimiterilor");
    while (q.next())
        fise.append(trimitereDin(q));
    q.finish();
    return fise;
}

std::optional<TrimitereFisa> EvidentaTrimiteri::fisa(const QUuid& uid)
{
    if (!areTabela())
        return std::nullopt;
    Interogare& q = m_c.interogare("SELECT uid, schimbare, coalesce(server_id, 0), coalesce(revizie, 0), "
                                   "versiuni_trimise FROM trimiteri WHERE uid = ?");
    m_c.executa(q, {TextUid(uid)}, "citirea trimiterilor");
    std::optional<TrimitereFisa> t;
    if (q.next())
        t = trimitereDin(q);
    q.finish();
    return t;
}

std::optional<CopieServer> EvidentaTrimiteri::copieServer(const QUuid& uid)
{
    if (!areTabela())
        return std::nullopt;
    // Without a conflict no row matches and the answer is nullopt, just as for an unknown uid.
    Interogare& q = m_c.interogare(
        "SELECT server_id, server_revizie, copie_server FROM trimiteri WHERE uid = ? AND conflict = 1");
    m_c.executa(q, {TextUid(uid)}, "citirea copiei de pe server");
    std::optional<CopieServer> copie;
    if (q.next()) {
        // All three values are taken out before finish, which gives up the row, and finish comes
        // before anything here can throw.
        const QJsonDocument doc = QJsonDocument::fromJson(q.value(2).toString().toUtf8());
        const qint64 id = q.value(0).toLongLong();
        const qint64 revizie = q.value(1).toLongLong();
        q.finish();
        if (!doc.isObject())
            throw EroareArhiva(QStringLiteral("Arhiva '%1': copia de pe server a unei fise este deteriorata.")
                                   .arg(m_c.cale()));
        copie = CopieServer{id, revizie, FisaDinJson(doc.object())};
    }
    q.finish();
    return copie;
}

void EvidentaTrimiteri::marcheazaTrimisa(const QUuid& uid, std::optional<qint64> schimbare, qint64 idServer,
                                         qint64 revizie, int versiuniTrimise)
{
    // Given schimbare 5 while the row has moved on to 7, trimisa becomes 5 and the evaluation
    // stays unsent, so an edit made during the sending is not lost. A nullopt is bound as a typed
    // NULL, and coalesce then takes the row's current schimbare. Any conflict ends here, together
    // with the server copy kept for it.
    m_c.executa(
        m_c.interogare("UPDATE trimiteri SET trimisa = coalesce(?, schimbare), server_id = ?, revizie = ?, "
                       "versiuni_trimise = ?, conflict = 0, server_revizie = NULL, copie_server = NULL "
                       "WHERE uid = ?"),
        {schimbare ? QVariant(*schimbare) : QVariant(QMetaType::fromType<qint64>()), idServer, revizie,
         versiuniTrimise, TextUid(uid)},
        "pastrarea trimiterii");
}

void EvidentaTrimiteri::marcheazaConflict(const QUuid& uid, const CopieServer& copie)
{
    // The server's revision goes into server_revizie, while revizie keeps the one the local copy
    // is based on. The copy is stored as JSON, which copieServer reads back.
    m_c.executa(m_c.interogare("UPDATE trimiteri SET conflict = 1, server_id = ?, server_revizie = ?, "
                               "copie_server = ? WHERE uid = ?"),
                {copie.idServer, copie.revizie,
                 QString::fromUtf8(QJsonDocument(FisaInJson(copie.fisa)).toJson(QJsonDocument::Compact)),
                 TextUid(uid)},
                "pastrarea copiei de pe server");
}
