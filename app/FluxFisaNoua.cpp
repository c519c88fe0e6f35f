#include "app/FluxFisaNoua.h"

#include "app/ArhivaProgramului.h"
#include "app/FluxArhiva.h"
#include "app/Program.h"
#include "evaluare/Evaluare.h"
#include "evaluare/IncarcareChestionar.h"
#include "shell/Ferestre.h"
#include "shell/Mesaje.h"
#include "shell/frmIB.h"

namespace
{

// The reset of a new sheet, then the empty data form in place of the main window.
void IncepeFisaNoua(Evaluare& evaluare)
{
    // No window of the old sheet may change the new one.
    Ferestre::Inchide(IdFereastra::frmTest);
    Ferestre::Inchide(IdFereastra::frmSalveaza);
    // The main window redraws its rows itself when the evaluation is reset.
    ReseteazaFisa(evaluare);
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

bool VerificaCompletare(const Evaluare& evaluare)
{
    if (evaluare.PrimaNepunctata() < 0)
        return true;
    AfiseazaMesaj(QStringLiteral("Salvare"), QStringLiteral("Componentele nu sunt toate completate"));
    return false;
}

void DecizieDa(Program& program)
{
    // Each answer acts on the question asked, once: one click never goes on from the first
    // question of a new sheet to the save step.
    switch (program.Actiunea().Valoare()) {
    case Actiune::StergeDinArhiva:
    case Actiune::LeagaInArhiva:
        RaspunsArhiva(program, true);
        return;
    case Actiune::ContinuaFisa:
        ContinuaFisaDa(program);
        return;
    case Actiune::FolosesteCopia:
        FolosesteCopiaDa(program);
        return;
    case Actiune::DatePentruModificare:
        Ferestre::Inchide(IdFereastra::frmDate);
        Ferestre::Arata(IdFereastra::frmMain);
        Ferestre::Inchide(IdFereastra::frmIB);
        return;
    case Actiune::Salvare:
        if (!VerificaCompletare(program.Evaluarea()))
            return;
        ArataDialogSalvare();
        program.Actiunea().SeteazaActiune(Actiune::DatePentruNouaFisa);
        Ferestre::Inchide(IdFereastra::frmIB);
        return;
    case Actiune::SigurNouaFisa:
        Ferestre::Ia<frmIB>(IdFereastra::frmIB)
            ->lblMessage->setText(QStringLiteral("Doriti sa salvati fisa curenta?"));
        program.Actiunea().SeteazaActiune(Actiune::Salvare);
        return;
    case Actiune::Niciuna:
    case Actiune::DatePentruNouaFisa:
        return;
    }
}

void DecizieNu(Program& program)
{
    switch (program.Actiunea().Valoare()) {
    case Actiune::StergeDinArhiva:
    case Actiune::LeagaInArhiva:
        RaspunsArhiva(program, false);
        return;
    case Actiune::ContinuaFisa:
        ContinuaFisaNu(program);
        return;
    case Actiune::FolosesteCopia:
        FolosesteCopiaNu(program);
        return;
    case Actiune::Salvare:
        IncepeFisaNoua(program.Evaluarea());
        return;
    case Actiune::Niciuna:
    case Actiune::SigurNouaFisa:
    case Actiune::DatePentruNouaFisa:
    case Actiune::DatePentruModificare:
        return;
    }
}

void RenuntaLaSalvare(Program& program)
{
    // Left pending, the new sheet would start after any later save, to the user's surprise.
    if (program.Actiunea().Valoare() == Actiune::DatePentruNouaFisa)
        program.Actiunea().SeteazaActiune(Actiune::Niciuna);
    Ferestre::Inchide(IdFereastra::frmSalveaza);
}

void PasInchidereSalvare(Program& program)
{
    if (program.Actiunea().Valoare() == Actiune::DatePentruNouaFisa) {
        program.Actiunea().SeteazaActiune(Actiune::Niciuna);
        IncepeFisaNoua(program.Evaluarea());
    }
    Ferestre::Inchide(IdFereastra::frmSalveaza);
}
