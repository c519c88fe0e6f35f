#include "screens/FluxFisaNoua.h"

#include "questionnaire/FunctiiBD.h"
#include "screens/ArhivaProgramului.h"
#include "screens/FluxArhiva.h"
#include "shell/Ferestre.h"
#include "shell/Mesaje.h"
#include "shell/frmIB.h"

namespace
{

// The reset of a new sheet, then the empty data form in place of the main window.
void IncepeFisaNoua()
{
    // No window of the old sheet may change the new one.
    Ferestre::Inchide(IdFereastra::frmTest);
    Ferestre::Inchide(IdFereastra::frmSalveaza);
    // The main window redraws its rows itself when the evaluation is reset.
    ReseteazaFisa();
    Ferestre::Arata(IdFereastra::frmDate);
    Ferestre::Ascunde(IdFereastra::frmMain);
}

} // namespace

void ArataDialogSalvare()
{
    // The registry hands out no dialog when no factory is registered for it.
    if (Ferestre::Ia(IdFereastra::frmSalveaza))
        Ferestre::Arata(IdFereastra::frmSalveaza);
}

bool VerificaCompletare()
{
    if (Evaluare::Instanta().PrimaNepunctata() < 0)
        return true;
    AfiseazaMesaj(QStringLiteral("Salvare"), QStringLiteral("Componentele nu sunt toate completate"));
    return false;
}

void DecizieDa()
{
    if (gActiune == kActiuneStergeDinArhiva || gActiune == kActiuneLeagaInArhiva) {
        RaspunsArhiva(true);
        return;
    }
    if (gActiune == kActiuneContinuaFisa) {
        ContinuaFisaDa();
        return;
    }
    // Three tests in a row, each on what the one before left: one click never goes on
    // from the first question to the save step.
    if (gActiune == kActiuneDatePentruModificare) {
        Ferestre::Inchide(IdFereastra::frmDate);
        Ferestre::Arata(IdFereastra::frmMain);
        Ferestre::Inchide(IdFereastra::frmIB);
    }
    if (gActiune == kActiuneSalvare) {
        if (!VerificaCompletare())
            return;
        ArataDialogSalvare();
        Evaluare::Instanta().SeteazaActiune(kActiuneDatePentruNouaFisa);
        Ferestre::Inchide(IdFereastra::frmIB);
    }
    if (gActiune == kActiuneSigurNouaFisa) {
        Ferestre::Ia<frmIB>(IdFereastra::frmIB)
            ->lblMessage->setText(QStringLiteral("Doriti sa salvati fisa curenta?"));
        Evaluare::Instanta().SeteazaActiune(kActiuneSalvare);
    }
}

void DecizieNu()
{
    if (gActiune == kActiuneStergeDinArhiva || gActiune == kActiuneLeagaInArhiva) {
        RaspunsArhiva(false);
        return;
    }
    if (gActiune == kActiuneContinuaFisa)
        ContinuaFisaNu();
    if (gActiune == kActiuneSalvare)
        IncepeFisaNoua();
}

void RenuntaLaSalvare()
{
    // Left pending, the new sheet would start after any later save, to the user's surprise.
    if (gActiune == kActiuneDatePentruNouaFisa)
        Evaluare::Instanta().SeteazaActiune(QString());
    Ferestre::Inchide(IdFereastra::frmSalveaza);
}

void PasInchidereSalvare()
{
    if (gActiune == kActiuneDatePentruNouaFisa) {
        Evaluare::Instanta().SeteazaActiune(QString());
        IncepeFisaNoua();
    }
    Ferestre::Inchide(IdFereastra::frmSalveaza);
}
