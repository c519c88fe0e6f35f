#include "screens/FluxFisaNoua.h"

#include "questionnaire/FunctiiBD.h"
#include "screens/Pornire.h"
#include "screens/frmMain.h"
#include "shell/Ferestre.h"
#include "shell/frmIB.h"

QString gActiune;

namespace
{

// The reset of a new sheet, then the empty data form in place of the main window.
void IncepeFisaNoua()
{
    auto* principala = Ferestre::Ia<frmMain>(IdFereastra::frmMain);
    ReseteazaFisa([principala](qint16 rand) { principala->AscundeRezultat(rand); });
    Ferestre::Arata(IdFereastra::frmDate);
    Ferestre::Ascunde(IdFereastra::frmMain);
}

} // namespace

void ArataDialogSalvare()
{
    // Nothing to show while the program is built without its save dialog.
    if (Ferestre::Ia(IdFereastra::frmSalveaza))
        Ferestre::Arata(IdFereastra::frmSalveaza);
}

void DecizieDa()
{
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
        gActiune = kActiuneDatePentruNouaFisa;
        Ferestre::Inchide(IdFereastra::frmIB);
    }
    if (gActiune == kActiuneSigurNouaFisa) {
        Ferestre::Ia<frmIB>(IdFereastra::frmIB)
            ->lblMessage->setText(QStringLiteral("Doriti sa salvati fisa curenta?"));
        gActiune = kActiuneSalvare;
    }
}

void DecizieNu()
{
    if (gActiune == kActiuneSalvare)
        IncepeFisaNoua();
}

void PasInchidereSalvare()
{
    if (gActiune == kActiuneDatePentruNouaFisa) {
        gActiune.clear();
        IncepeFisaNoua();
    }
    Ferestre::Inchide(IdFereastra::frmSalveaza);
}
