/*
 * Gives a list row its status, from the moments of its last change, save and print, and its place
 * in the list's order.
 */
#include "archive/RandArhiva.h"

#include <algorithm>

QString TextStareRand(StareRand stare)
{
    switch (stare) {
    case StareRand::Salvata:
        return QStringLiteral("salvata");
    case StareRand::Tiparita:
        return QStringLiteral("tiparita");
    case StareRand::Neterminata:
        break;
    }
    return QStringLiteral("neterminata");
}

StareRand StareRandului(StareFisa stare, const QDateTime& schimbata, const QDateTime& modificata,
                        const QDateTime& ultimaSalvare, const QDateTime& ultimaTiparire)
{
    QDateTime ultimaSchimbare = schimbata;
    // Example without schimbata: a record saved at 10:00, printed at 10:05 and last written at
    // 10:07 counts as changed at 10:00, so it shows as printed; measured against modificata it
    // would show as only saved.
    if (!ultimaSchimbare.isValid())
        ultimaSchimbare = stare == StareFisa::Salvata && ultimaSalvare.isValid() ? ultimaSalvare : modificata;
    if (ultimaTiparire.isValid() && ultimaTiparire >= ultimaSchimbare)
        return StareRand::Tiparita;
    return stare == StareFisa::Salvata ? StareRand::Salvata : StareRand::Neterminata;
}

bool InainteInLista(const RandArhiva& a, const RandArhiva& b)
{
    // std::sort does not keep the order of equal rows, so the id decides between rows of the same
    // moment.
    return a.modificata != b.modificata ? a.modificata > b.modificata : a.id > b.id;
}

void SorteazaCaLista(QList<RandArhiva>& randuri)
{
    std::sort(randuri.begin(), randuri.end(), InainteInLista);
}
