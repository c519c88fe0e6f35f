/*
 * Compares two copies of an evaluation and describes each difference as a line of text.
 * DiferenteFise goes through the personal fields first, then pairs the sections by position and
 * hands each pair to Sectiune, which appends to the same list. Sections are not matched by title,
 * so one inserted in the middle shifts every pair after it.
 */
#include "archive/sync/DiferenteFise.h"

#include <algorithm>
#include <utility>

namespace
{

// The quotes keep an empty field, shown as (gol), apart from a field holding that very word.
QString Valoare(const QString& v)
{
    return v.isEmpty() ? QStringLiteral("(gol)") : QStringLiteral("'%1'").arg(v);
}

// An index past the end is allowed: it stands for a question this copy does not have.
QString Varianta(const QList<qint16>& variante, qsizetype i)
{
    if (i >= variante.size())
        return QStringLiteral("fara raspuns");
    return QStringLiteral("varianta %1").arg(variante[i]);
}

QString Rezultat(const SectiuneArhivata& s)
{
    if (!s.punctata)
        return QStringLiteral("nepunctata");
    return QStringLiteral("%1 din %2 puncte").arg(s.punctaj).arg(s.punctajMaxim);
}

// Either pointer may be null, but not both: the title is read from one of them before the test for
// a missing section. k counts from 0, so an untitled first section is "Sectiunea 1".
void Sectiune(QStringList& linii, qsizetype k, const SectiuneArhivata* aici, const SectiuneArhivata* server)
{
    const QString titlu = (aici ? aici->titlu : server->titlu).isEmpty()
                              ? QStringLiteral("Sectiunea %1").arg(k + 1)
                              : (aici ? aici->titlu : server->titlu);
    if (!aici || !server) {
        linii << QStringLiteral("%1: %2").arg(titlu, aici ? QStringLiteral("lipseste pe server")
                                                          : QStringLiteral("lipseste aici"));
        return;
    }
    if (aici->punctata != server->punctata || aici->punctaj != server->punctaj ||
        aici->punctajMaxim != server->punctajMaxim)
        linii << QStringLiteral("%1: aici %2, pe server %3").arg(titlu, Rezultat(*aici), Rezultat(*server));
    // Runs to the longer list: with 3 answers here and 5 on the server, questions 4 and 5 show
    // "fara raspuns" for this side.
    const qsizetype intrebari = std::max(aici->variante.size(), server->variante.size());
    for (qsizetype i = 0; i < intrebari; ++i) {
        const QString a = Varianta(aici->variante, i);
        const QString b = Varianta(server->variante, i);
        if (a != b)
            linii
                << QStringLiteral("%1, intrebarea %2: aici %3, pe server %4").arg(titlu).arg(i + 1).arg(a, b);
    }
}

} // namespace

QStringList DiferenteFise(const FisaArhivata& aici, const FisaArhivata& server)
{
    QStringList linii;
    // Pointers to members let one loop compare the same field in both copies; the lines come out
    // in this order.
    const std::pair<QString, QString FisaArhivata::*> campuri[] = {
        {QStringLiteral("Nume"), &FisaArhivata::nume},
        {QStringLiteral("Prenume"), &FisaArhivata::prenume},
        {QStringLiteral("Varsta"), &FisaArhivata::varsta},
        {QStringLiteral("Adresa"), &FisaArhivata::adresa},
        {QStringLiteral("Tip si grad de handicap"), &FisaArhivata::tipHandicap},
        {QStringLiteral("Completata de"), &FisaArhivata::numeCompletator},
        {QStringLiteral("Functia, locul de munca"), &FisaArhivata::functiaLocMunca},
        {QStringLiteral("Data completarii"), &FisaArhivata::dataCompletarii},
    };
    for (const auto& [nume, camp] : campuri)
        if (aici.*camp != server.*camp)
            linii << QStringLiteral("%1: aici %2, pe server %3")
                         .arg(nume, Valoare(aici.*camp), Valoare(server.*camp));
    // The larger count ensures that at least one side has section k, as Sectiune requires.
    const qsizetype sectiuni = std::max(aici.sectiuni.size(), server.sectiuni.size());
    for (qsizetype k = 0; k < sectiuni; ++k)
        Sectiune(linii, k, k < aici.sectiuni.size() ? &aici.sectiuni[k] : nullptr,
                 k < server.sectiuni.size() ? &server.sectiuni[k] : nullptr);
    return linii;
}
