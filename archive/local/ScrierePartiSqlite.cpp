/*
 * Writes an evaluation's sections, answers and events as rows keyed by the evaluation's id and
 * their zero-based position in the lists given. Writing a position again updates its row, and no
 * row is deleted here, so those past the end of a shorter list stay. Sections must be written
 * before answers, whose foreign key needs the section's row.
 */
#include "archive/local/ScrierePartiSqlite.h"

#include "archive/records/ValoriArhiva.h"

#include <QByteArray>

void ScrierePartiSqlite::scrieSectiunile(qint64 id, const QList<SectiuneArhivata>& sectiuni)
{
    // An upsert changes the row in place; INSERT OR REPLACE would delete it first, and the cascade
    // would take the section's answers along.
    Interogare& sectiune = m_c.interogare(
        "INSERT INTO sectiuni (fisa_id, nr, titlu, nr_intrebari, punctata, punctaj, punctaj_maxim, procent, "
        "intrebare_curenta) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (fisa_id, nr) DO UPDATE SET "
        "titlu = excluded.titlu, nr_intrebari = excluded.nr_intrebari, punctata = excluded.punctata, "
        "punctaj = excluded.punctaj, punctaj_maxim = excluded.punctaj_maxim, procent = excluded.procent, "
        "intrebare_curenta = excluded.intrebare_curenta");
    for (int s = 0; s < sectiuni.size(); ++s) {
        const SectiuneArhivata& sec = sectiuni[s];
        m_c.executa(sectiune,
                    {id, s, ValoareText(sec.titlu), int(sec.variante.size()), int(sec.punctata),
                     int(sec.punctaj), int(sec.punctajMaxim), double(sec.procent), int(sec.intrebareCurenta)},
                    "scrierea unei sectiuni");
    }
}

// A section's answers in one statement, its variants as a JSON array that SQLite walks
// itself: they are most of an evaluation's rows, and a statement for each costs more than
// its row.
void ScrierePartiSqlite::scrieRaspunsurile(qint64 id, const QList<QList<qint16>>& variante)
{
    // WHERE true is needed by SQLite's parser, which would otherwise read the ON after a SELECT as
    // a join condition.
    Interogare& q = m_c.interogare(
        "INSERT INTO raspunsuri (fisa_id, sectiune, intrebare, varianta) SELECT ?, ?, key, value "
        "FROM json_each(?) WHERE true "
        "ON CONFLICT (fisa_id, sectiune, intrebare) DO UPDATE SET varianta = excluded.varianta");
    QByteArray alese;
    for (int s = 0; s < variante.size(); ++s) {
        // With no answers there is no comma to replace below: the opening bracket itself would be
        // overwritten, leaving invalid JSON.
        if (variante[s].isEmpty())
            continue;
        alese = "[";
        for (qint16 v : variante[s]) {
            alese += QByteArray::number(v);
            alese += ',';
        }
        // The last comma becomes the bracket: 2, 0, 1 gives "[2,0,1," and then "[2,0,1]", stored
        // as questions 0, 1 and 2.
        alese.back() = ']';
        m_c.executa(q, {id, s, QString::fromLatin1(alese)}, "scrierea raspunsurilor");
    }
}

void ScrierePartiSqlite::scrieEvenimentele(qint64 id, const QList<EvenimentFisa>& evenimente)
{
    Interogare& q = m_c.interogare(
        "INSERT INTO evenimente (fisa_id, nr, tip, moment, cale, imprimanta) VALUES (?, ?, ?, ?, ?, ?) "
        "ON CONFLICT (fisa_id, nr) DO UPDATE SET tip = excluded.tip, moment = excluded.moment, "
        "cale = excluded.cale, imprimanta = excluded.imprimanta");
    // The position becomes nr, so the list must start from the evaluation's first event: passing
    // only new ones would overwrite the oldest.
    for (int e = 0; e < evenimente.size(); ++e) {
        const EvenimentFisa& ev = evenimente[e];
        m_c.executa(q,
                    {id, e, TextTipEveniment(ev.tip), TextMoment(ev.moment), ValoareText(ev.cale),
                     ValoareText(ev.imprimanta)},
                    "scrierea unui eveniment");
    }
}
