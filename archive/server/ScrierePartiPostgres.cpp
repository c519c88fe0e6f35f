/*
 * Stores an evaluation's answers, sections and events in PostgreSQL, one INSERT per kind of row.
 * Each method flattens its list into text parameters that the server unpacks into rows, and runs
 * the statement through m_c; an empty list sends nothing. A row's key is the evaluation's id plus
 * its position in the list, counted from 0, so writing the same list again updates the rows in
 * place. Nothing is deleted here, and no transaction is opened.
 */
#include "archive/server/ScrierePartiPostgres.h"

#include "archive/records/ValoriArhiva.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <vector>

namespace
{

// An array of integers as the server reads it in text.
QString TablouIntregi(const std::vector<int>& numere)
{
    // Gives {3,-1,7} for 3, -1, 7 and {} for no numbers. Digits, signs and commas need no quoting
    // in an array literal.
    QByteArray text = "{";
    for (size_t i = 0; i < numere.size(); ++i) {
        if (i > 0)
            text += ',';
        text += QByteArray::number(numere[i]);
    }
    return QString::fromLatin1(text + '}');
}

} // namespace

// One statement for all of them: an evaluation's answers are most of its rows.
void ScrierePartiPostgres::scrieRaspunsurile(qint64 id, const QList<QList<qint16>>& variante)
{
    // Parallel arrays: one index in all three is one answer. {{2,0},{1}} becomes {0,0,1}, {0,1,0}
    // and {2,0,1}. The lengths must stay equal, since unnest fills a shorter array with NULL.
    std::vector<int> sectiuni, intrebari, alese;
    for (int s = 0; s < variante.size(); ++s)
        for (int i = 0; i < variante[s].size(); ++i) {
            sectiuni.push_back(s);
            intrebari.push_back(i);
            alese.push_back(variante[s][i]);
        }
    // Tested after flattening: sections without questions make a list that is not empty yet gives
    // no rows.
    if (alese.empty())
        return;
    // ON CONFLICT DO UPDATE fails when one statement holds the same key twice; positions taken
    // from the loops can't repeat.
    m_c.executa(
        m_c.interogare(
            "INSERT INTO raspunsuri (fisa_id, sectiune, intrebare, varianta) SELECT ?::bigint, s, i, v "
            "FROM unnest(?::integer[], ?::integer[], ?::integer[]) AS t(s, i, v) "
            "ON CONFLICT (fisa_id, sectiune, intrebare) DO UPDATE SET varianta = excluded.varianta"),
        {id, TablouIntregi(sectiuni), TablouIntregi(intrebari), TablouIntregi(alese)},
        "scrierea raspunsurilor");
}

// The rows as one JSON array of objects, which the server reads back as rows
// (jsonb_to_recordset): one statement for all of them, their texts escaped by the JSON.
void ScrierePartiPostgres::scrieSectiunile(qint64 id, const QList<SectiuneArhivata>& sectiuni)
{
    QJsonArray randuri;
    for (int s = 0; s < sectiuni.size(); ++s) {
        const SectiuneArhivata& sec = sectiuni[s];
        // The server matches these keys by name to the columns after AS t; a key missing there is
        // dropped, and a column without its key reads as NULL.
        randuri.append(QJsonObject{{QStringLiteral("nr"), s},
                                   {QStringLiteral("titlu"), ValoareText(sec.titlu).toString()},
                                   {QStringLiteral("nr_intrebari"), int(sec.variante.size())},
                                   {QStringLiteral("punctata"), int(sec.punctata)},
                                   {QStringLiteral("punctaj"), int(sec.punctaj)},
                                   {QStringLiteral("punctaj_maxim"), int(sec.punctajMaxim)},
                                   {QStringLiteral("procent"), double(sec.procent)},
                                   {QStringLiteral("intrebare_curenta"), int(sec.intrebareCurenta)}});
    }
    if (randuri.isEmpty())
        return;
    // INSERT pairs its columns with the SELECT list by position, so a new column takes the same
    // place in both.
    m_c.executa(
        m_c.interogare(
            "INSERT INTO sectiuni (fisa_id, nr, titlu, nr_intrebari, punctata, punctaj, punctaj_maxim, "
            "procent, intrebare_curenta) SELECT ?::bigint, nr, titlu, nr_intrebari, punctata, punctaj, "
            "punctaj_maxim, procent, intrebare_curenta FROM jsonb_to_recordset(?::jsonb) AS t(nr "
            "integer, titlu text, nr_intrebari integer, punctata smallint, punctaj integer, "
            "punctaj_maxim integer, procent real, intrebare_curenta integer) "
            "ON CONFLICT (fisa_id, nr) DO UPDATE SET titlu = excluded.titlu, nr_intrebari = "
            "excluded.nr_intrebari, punctata = excluded.punctata, punctaj = excluded.punctaj, "
            "punctaj_maxim = excluded.punctaj_maxim, procent = excluded.procent, "
            "intrebare_curenta = excluded.intrebare_curenta"),
        {id, QString::fromUtf8(QJsonDocument(randuri).toJson(QJsonDocument::Compact))},
        "scrierea sectiunilor");
}

void ScrierePartiPostgres::scrieEvenimentele(qint64 id, const QList<EvenimentFisa>& evenimente)
{
    QJsonArray randuri;
    for (int e = 0; e < evenimente.size(); ++e) {
        const EvenimentFisa& ev = evenimente[e];
        // The position is the event's number, so a list passed without its oldest event would
        // overwrite row 0 with the next one.
        randuri.append(QJsonObject{{QStringLiteral("nr"), e},
                                   {QStringLiteral("tip"), TextTipEveniment(ev.tip)},
                                   {QStringLiteral("moment"), TextMoment(ev.moment)},
                                   {QStringLiteral("cale"), ValoareText(ev.cale).toString()},
                                   {QStringLiteral("imprimanta"), ValoareText(ev.imprimanta).toString()}});
    }
    if (randuri.isEmpty())
        return;
    m_c.executa(
        m_c.interogare(
            "INSERT INTO evenimente (fisa_id, nr, tip, moment, cale, imprimanta) SELECT ?::bigint, nr, "
            "tip, moment, cale, imprimanta FROM jsonb_to_recordset(?::jsonb) AS t(nr integer, tip text, "
            "moment timestamptz, cale text, imprimanta text) "
            "ON CONFLICT (fisa_id, nr) DO UPDATE SET tip = excluded.tip, moment = excluded.moment, "
            "cale = excluded.cale, imprimanta = excluded.imprimanta"),
        {id, QString::fromUtf8(QJsonDocument(randuri).toJson(QJsonDocument::Compact))},
        "scrierea evenimentelor");
}
