/*
 * Names the record's person columns and gives the texts under which its state and events are
 * stored.
 */
#include "archive/records/FisaArhivata.h"

const QList<ColoanaPersoana>& ColoanePersoana()
{
    // Built at the first call and kept, so the returned reference stays valid.
    static const QList<ColoanaPersoana> campuri{
        {"nume", &FisaArhivata::nume},
        {"prenume", &FisaArhivata::prenume},
        {"varsta", &FisaArhivata::varsta},
        {"adresa", &FisaArhivata::adresa},
        {"tip_handicap", &FisaArhivata::tipHandicap},
        {"data_completarii", &FisaArhivata::dataCompletarii},
        {"nume_completator", &FisaArhivata::numeCompletator},
        {"functia_loc_munca", &FisaArhivata::functiaLocMunca},
    };
    return campuri;
}

QString TextStare(StareFisa stare)
{
    // Any value other than Salvata is written as neterminata.
    return stare == StareFisa::Salvata ? QStringLiteral("salvata") : QStringLiteral("neterminata");
}

QString TextTipEveniment(TipEveniment tip)
{
    return tip == TipEveniment::Tiparire ? QStringLiteral("tiparire") : QStringLiteral("salvare");
}
