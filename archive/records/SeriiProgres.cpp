/*
 * Turns a child's evaluations into chart series and captions. CalculeazaProgres sorts them by day,
 * collects the section titles, then fills one series per title; the two caption functions work
 * from its result alone. The child's name and age come from the last evaluation in that order, not
 * the last in the given list.
 */
#include "archive/records/SeriiProgres.h"

#include "archive/records/DataEvaluarii.h"

#include <algorithm>

SeriiProgres CalculeazaProgres(const QList<RandArhiva>& randuri)
{
    struct Loc {
        QDate zi;
        const RandArhiva* rand;
    };
    QList<Loc> ordine;
    // Holds pointers into randuri, which stays unchanged during the call, so sorting moves no
    // whole rows.
    for (const RandArhiva& r : randuri)
        ordine.append({ZiuaEvaluarii(r.dataCompletarii, r.creata), &r});
    // Evaluations with the same day and the same creation moment keep the order they were given
    // in.
    std::stable_sort(ordine.begin(), ordine.end(), [](const Loc& a, const Loc& b) {
        return std::pair(a.zi, a.rand->creata) < std::pair(b.zi, b.rand->creata);
    });

    SeriiProgres serii;
    for (const Loc& l : ordine)
        for (const RezultatRand& s : l.rand->sectiuni)
            if (!serii.sectiuni.contains(s.titlu))
                serii.sectiuni.append(s.titlu);
    serii.valori.resize(serii.sectiuni.size());
    if (!ordine.isEmpty()) {
        const RandArhiva& ultima = *ordine.last().rand;
        serii.copil = (ultima.nume.simplified() + QLatin1Char(' ') + ultima.prenume.simplified()).trimmed();
        serii.varsta = ultima.varsta.simplified();
    }
    for (const Loc& l : ordine) {
        const RandArhiva* r = l.rand;
        const QDate data = l.zi;
        serii.date.append(data);
        serii.etichete.append(data.toString(QStringLiteral("dd.MM.yyyy")));
        for (qsizetype i = 0; i < serii.sectiuni.size(); ++i) {
            const auto s = std::find_if(r->sectiuni.begin(), r->sectiuni.end(), [&](const RezultatRand& sec) {
                return sec.titlu == serii.sectiuni[i];
            });
            // Every evaluation adds one entry to every series, so valori[i][k] belongs to date[k].
            // If A is scored 50 then 60 and B appears only in the second with 70, the series are
            // A: 50, 60 and B: none, 70.
            serii.valori[i].append(s != r->sectiuni.end() && s->punctata ? std::optional<float>(s->procent)
                                                                         : std::nullopt);
        }
    }
    return serii;
}

QString TitluCopil(const SeriiProgres& serii)
{
    const QString copil = serii.copil.isEmpty() ? QStringLiteral("fara nume") : serii.copil;
    if (serii.varsta.isEmpty())
        return copil;
    // A number is years; anything else ("3 ani si 6 luni") is shown as typed.
    bool numar = false;
    // Only the success flag matters here: "8" becomes "8 ani", while "3 ani si 6 luni" does not
    // convert.
    serii.varsta.toInt(&numar);
    return QStringLiteral("%1, %2").arg(copil, numar ? serii.varsta + QStringLiteral(" ani") : serii.varsta);
}

QString TitluEvaluari(const SeriiProgres& serii)
{
    if (serii.etichete.isEmpty())
        return {};
    return (serii.etichete.size() == 1 ? QStringLiteral("Evaluarea din ")
                                       : QStringLiteral("Evaluarile din ")) +
           serii.etichete.join(QStringLiteral(", "));
}
