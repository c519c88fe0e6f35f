/*
 * Keeps the links between evaluations, where each record in fise may hold in anterioara the uid of
 * the one it evaluates again. Setting a link, or checking the links of imported records, walks
 * back through that column to refuse circles. Reading goes the other way too: from one record it
 * gathers everything linked to it, in order of evaluation, or the records that share its name but
 * are not linked to it. Links are stored by uid while callers give ids, so ids are translated
 * first.
 */
#include "archive/records/LegaturiArhiva.h"

#include "archive/records/DataEvaluarii.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/ValoriArhiva.h"

#include <QSet>
#include <algorithm>
#include <tuple>

std::optional<QUuid> LegaturiArhiva::uidFisei(qint64 id)
{
    Interogare& q = m_c.interogare("SELECT uid FROM fise WHERE id = ?");
    m_c.executa(q, {id}, "cautarea fisei");
    std::optional<QUuid> uid;
    if (q.next())
        uid = QUuid::fromString(q.value(0).toString());
    q.finish();
    return uid;
}

// A uid with no record gives a null uid, just like the end of a chain, so walks stop at a link
// whose target is not in the archive.
QUuid LegaturiArhiva::anterioaraLui(const QUuid& uid)
{
    Interogare& q = m_c.interogare("SELECT anterioara FROM fise WHERE uid = ?");
    m_c.executa(q, {TextUid(uid)}, "cautarea legaturilor");
    const QUuid anterioara = q.next() ? UidDinValoare(q.value(0)) : QUuid();
    q.finish();
    return anterioara;
}

void LegaturiArhiva::scrieAnterioara(qint64 id, const QUuid& anterioara, const char* ceFacea)
{
    m_c.executa(m_c.interogare("UPDATE fise SET anterioara = ? WHERE id = ?"), {ValoareUid(anterioara), id},
                ceFacea);
}

// With anterioaraId 0 a null uid is written, leaving the record with no earlier evaluation. The
// lookups, the walk and the write share one transaction, so the chain checked is the one the link
// is added to.
void LegaturiArhiva::leaga(qint64 id, qint64 anterioaraId, const std::function<void()>& dupa)
{
    m_c.verificaScriere();
    m_c.inTranzactie([&] {
        const std::optional<QUuid> uid = uidFisei(id);
        if (!uid)
            throw EroareArhiva(QStringLiteral("Fisa %1 nu exista in arhiva '%2'.").arg(id).arg(m_c.cale()));
        QUuid anterioara;
        if (anterioaraId != 0) {
            if (anterioaraId == id)
                throw EroareArhiva(QStringLiteral("Fisa %1 nu poate fi legata de ea insasi.").arg(id));
            const std::optional<QUuid> gasita = uidFisei(anterioaraId);
            if (!gasita)
                throw EroareArhiva(
                    QStringLiteral("Fisa %1 nu exista in arhiva '%2'.").arg(anterioaraId).arg(m_c.cale()));
            anterioara = *gasita;
            // Going back from the earlier one must never come to this one.
            QSet<QUuid> vazute;
            // If 5 follows 4 and 4 follows 3, linking 3 after 5 walks 5, 4, 3 and is refused.
            // vazute ends the walk on a circle already stored that does not pass through this
            // record, which would otherwise go round forever.
            for (QUuid pas = anterioara; !pas.isNull() && !vazute.contains(pas);) {
                if (pas == *uid)
                    throw EroareArhiva(
                        QStringLiteral("Fisa %1 nu poate urma dupa fisa %2: fisa %2 urmeaza deja dupa ea.")
                            .arg(id)
                            .arg(anterioaraId));
                vazute.insert(pas);
                pas = anterioaraLui(pas);
            }
        }
        scrieAnterioara(id, anterioara, "legarea fiselor");
        // Runs inside the same transaction, with the new link already written.
        if (dupa)
            dupa();
    });
}

// Reads the links from the table, so those of noi must be written before this is called.
void LegaturiArhiva::refuzaCercurile(const QList<Importata>& noi)
{
    // Evaluations known to lead back to no circle: an import of a whole archive walks each
    // child's chain once.
    QSet<QUuid> fara;
    for (const Importata& f : noi) {
        // With A after B after C, checking A puts all three in fara; checking B then stops at its
        // first step, on C.
        QSet<QUuid> vazute{f.uid};
        QUuid pas = anterioaraLui(f.uid);
        for (; !pas.isNull() && !fara.contains(pas); pas = anterioaraLui(pas)) {
            if (pas == f.uid)
                throw EroareImport(
                    QStringLiteral("Fisa %1 din fisier, campul 'anterioara': inchide un cerc de "
                                   "fise care se reevalueaza una pe alta, prin fisele arhivei.")
                        .arg(f.nr));
            if (vazute.contains(pas))
                break; // a circle further back, through another of noi
            vazute.insert(pas);
        }
        // Only a walk that reached an end, or joined one known to, is remembered. After the break
        // above neither holds, so records leading into a circle are not marked as free of one.
        if (pas.isNull() || fara.contains(pas))
            fara.unite(vazute);
    }
}

// Ids with their typed date and beginning (columns 0, 1, 2), in the order of a child's
// evaluations.
QList<qint64> LegaturiArhiva::ordoneaza(Interogare& q)
{
    struct Loc {
        QDate zi;
        QDateTime creata;
        qint64 id;
    };
    QList<Loc> locuri;
    while (q.next()) {
        const QDateTime creata = MomentDinText(q.value(2).toString());
        locuri.append({ZiuaEvaluarii(q.value(1).toString(), creata), creata, q.value(0).toLongLong()});
    }
    q.finish();
    // Day first, then the moment of creation, then the id, so two evaluations of the same day
    // still come out in a fixed order.
    std::sort(locuri.begin(), locuri.end(), [](const Loc& a, const Loc& b) {
        return std::tie(a.zi, a.creata, a.id) < std::tie(b.zi, b.creata, b.id);
    });
    QList<qint64> iduri;
    for (const Loc& l : locuri)
        iduri.append(l.id);
    return iduri;
}

// The result includes the record itself, and is empty when the id does not exist. If 2 and 3 both
// follow 1, starting from 2 reaches 1 and from there 3. UNION without ALL drops uids already
// found; since each link is there in both directions, the recursion would not end without that.
QList<qint64> LegaturiArhiva::evaluariCopil(qint64 id)
{
    if (m_c.goala())
        return {};
    // The links taken both ways, followed from this evaluation as far as they go.
    Interogare& q = m_c.interogare(
        "WITH RECURSIVE muchii (de, la) AS ("
        "  SELECT uid, anterioara FROM fise WHERE anterioara IS NOT NULL"
        "  UNION ALL SELECT anterioara, uid FROM fise WHERE anterioara IS NOT NULL), "
        "lant (uid) AS ("
        "  SELECT uid FROM fise WHERE id = ?"
        "  UNION SELECT muchii.la FROM muchii JOIN lant ON muchii.de = lant.uid) "
        "SELECT fise.id, fise.data_completarii, fise.creata FROM fise JOIN lant ON fise.uid = lant.uid");
    m_c.executa(q, {id}, "cautarea evaluarilor copilului");
    return ordoneaza(q);
}

// Both names must match exactly. A record with both names empty matches nothing, otherwise all
// unnamed records would be taken for one child.
QList<qint64> LegaturiArhiva::aceleasiNume(qint64 id)
{
    if (m_c.goala())
        return {};
    Interogare& q = m_c.interogare(
        "SELECT alta.id, alta.data_completarii, alta.creata FROM fise alta JOIN fise aceasta "
        "ON alta.nume = aceasta.nume AND alta.prenume = aceasta.prenume "
        "WHERE aceasta.id = ? AND alta.id <> aceasta.id AND (aceasta.nume <> '' OR aceasta.prenume <> '')");
    m_c.executa(q, {id}, "cautarea fiselor cu acelasi nume");
    QList<qint64> iduri = ordoneaza(q);
    // Records already linked to this one, directly or through others, are taken out; those left
    // keep their order.
    const QList<qint64> legate = evaluariCopil(id);
    iduri.removeIf([&](qint64 i) { return legate.contains(i); });
    return iduri;
}
