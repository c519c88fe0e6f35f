/*
 * Works out the status an evaluation's row shows, its wording and rank, and the order of the rows.
 * StareRandului derives the status from the record's moments. TextStare and RangStare then split
 * the unfinished status in two by the same test, TotPunctat, so that wording and rank agree.
 */
#include "archive/records/RandArhiva.h"

#include <algorithm>

QString TextStareRand(StareRand stare)
{
    switch (stare) {
    case StareRand::Salvata:
        return QStringLiteral("salvata");
    case StareRand::Tiparita:
        return QStringLiteral("tiparita");
    case StareRand::DinFisaVeche:
        return QStringLiteral("din fisa veche");
    case StareRand::Neterminata:
        break;
    }
    return QStringLiteral("neterminata");
}

QString NumeCopil(const QString& nume, const QString& prenume)
{
    const QString tot = (nume.simplified() + QLatin1Char(' ') + prenume.simplified()).trimmed();
    return tot.isEmpty() ? QStringLiteral("fara nume") : tot;
}

namespace
{

bool TotPunctat(const QList<RezultatRand>& sectiuni)
{
    // all_of is true for an empty list, so an evaluation without sections is ruled out first and
    // stays "neterminata".
    return !sectiuni.isEmpty() &&
           std::all_of(sectiuni.begin(), sectiuni.end(), [](const RezultatRand& s) { return s.punctata; });
}

} // namespace

QString TextStare(StareRand stare, const QList<RezultatRand>& sectiuni)
{
    if (stare == StareRand::Neterminata && TotPunctat(sectiuni))
        return QStringLiteral("completata, nesalvata");
    return TextStareRand(stare);
}

QString TextStare(const RandArhiva& r)
{
    return TextStare(r.stare, r.sectiuni);
}

int RangStare(const RandArhiva& r)
{
    if (r.stare == StareRand::Neterminata)
        return TotPunctat(r.sectiuni) ? 1 : 0;
    return r.stare == StareRand::Tiparita ? 3 : 2;
}

StareRand StareRandului(StareFisa stare, const QDateTime& schimbata, const QDateTime& modificata,
                        const QDateTime& ultimaSalvare, const QDateTime& ultimaTiparire)
{
    // With schimbata unknown, a record saved at 10:00, printed at 10:02 and last written at 10:05
    // counts as printed: the print is compared with the save, not with the later write.
    QDateTime ultimaSchimbare = schimbata;
    if (!ultimaSchimbare.isValid())
        ultimaSchimbare = stare == StareFisa::Salvata && ultimaSalvare.isValid() ? ultimaSalvare : modificata;
    if (ultimaTiparire.isValid() && ultimaTiparire >= ultimaSchimbare)
        return StareRand::Tiparita;
    return stare == StareFisa::Salvata ? StareRand::Salvata : StareRand::Neterminata;
}

bool InainteInLista(const RandArhiva& a, const RandArhiva& b)
{
    if (a.modificata != b.modificata)
        return a.modificata > b.modificata;
    // At one moment those held here first, the newer first; then those held only on the
    // server, the newer there first.
    if (a.idLocal.has_value() != b.idLocal.has_value())
        return a.idLocal.has_value();
    // Here both rows have a local id or neither has, so *b.idLocal can be read whenever a.idLocal
    // is set.
    return a.idLocal ? *a.idLocal > *b.idLocal : a.idServer.value_or(0) > b.idServer.value_or(0);
}

void SorteazaCaLista(QList<RandArhiva>& randuri)
{
    std::sort(randuri.begin(), randuri.end(), InainteInLista);
}
