/*
 * Copies evaluations between the archive's record and the evaluation's own state. One table pairs
 * each person field with its column, and both directions walk it, so a pair added there is both
 * loaded and written.
 */
#include "archive/records/EvaluareDinFisa.h"

namespace
{

// Evaluare's person texts and the archive's columns, field by field.
struct Pereche {
    CampPersoana camp;
    // A pointer to member: fisa.*coloana reaches that text in whichever record is given.
    QString FisaArhivata::*coloana;
};
constexpr Pereche kPersoana[] = {
    {CampPersoana::Nume, &FisaArhivata::nume},
    {CampPersoana::Prenume, &FisaArhivata::prenume},
    {CampPersoana::Varsta, &FisaArhivata::varsta},
    {CampPersoana::Adresa, &FisaArhivata::adresa},
    {CampPersoana::TipHandicap, &FisaArhivata::tipHandicap},
    {CampPersoana::NumeCompletator, &FisaArhivata::numeCompletator},
    {CampPersoana::FunctiaLocMunca, &FisaArhivata::functiaLocMunca},
    {CampPersoana::DataCompletarii, &FisaArhivata::dataCompletarii},
};

} // namespace

StareEvaluare StareDinFisa(const FisaArhivata& fisa)
{
    StareEvaluare stare;
    for (const Pereche& p : kPersoana)
        stare.persoana[static_cast<size_t>(p.camp)] = fisa.*p.coloana;
    // Bounded by the record and by the fixed array: sections past kMaxSectiuni are dropped, and
    // places the record does not fill keep the defaults of StareEvaluare. The answers below follow
    // the same rule with kMaxIntrebari.
    for (int i = 0; i < fisa.sectiuni.size() && i < kMaxSectiuni; ++i) {
        const SectiuneArhivata& s = fisa.sectiuni[i];
        StareSectiune& t = stare.sectiuni[i];
        for (int j = 0; j < s.variante.size() && j < kMaxIntrebari; ++j)
            t.raspunsuri[j] = s.variante[j];
        t.punctata = s.punctata;
        t.punctaj = s.punctaj;
        t.punctajMaxim = s.punctajMaxim;
        t.procent = s.procent;
        t.intrebareCurenta = s.intrebareCurenta;
    }
    stare.sectiuneCurenta = fisa.sectiuneCurenta;
    return stare;
}

void PunePersoanaInFisa(const DatePersoana& persoana, FisaArhivata& fisa)
{
    for (const Pereche& p : kPersoana)
        fisa.*p.coloana = persoana[static_cast<size_t>(p.camp)];
}

void IncarcaFisa(Evaluare& evaluare, const FisaArhivata& fisa, std::shared_ptr<const EditieChestionar> editie)
{
    evaluare.IncarcaStare(StareDinFisa(fisa), std::move(editie));
}
