/*
 * Fills the window registry with one factory per window id; no window is built here, only when its
 * factory runs, and each run makes a new one.
 */
#include "screens/FerestreleProgramului.h"

#include "app/FluxFisaNoua.h"
#include "screens/frmArhiva.h"
#include "screens/frmDate.h"
#include "screens/frmMain.h"
#include "screens/frmPrevizualizare.h"
#include "screens/frmSalveaza.h"
#include "screens/frmSplash.h"
#include "screens/frmTest.h"
#include "shell/Ferestre.h"
#include "shell/frmIB.h"

void InregistreazaFerestre(Program& program)
{
    // The factories hold a reference to program, not a copy, so it must still exist whenever one
    // of them runs.
    Ferestre::Inregistreaza(IdFereastra::frmSplash, [&program] { return new frmSplash(program); });
    Ferestre::Inregistreaza(IdFereastra::frmMain, [&program] { return new frmMain(program); });
    Ferestre::Inregistreaza(IdFereastra::frmArhiva, [&program] { return new frmArhiva(program); });
    Ferestre::Inregistreaza(IdFereastra::frmTest, [&program] { return new frmTest(program); });
    Ferestre::Inregistreaza(IdFereastra::frmDate, [&program] { return new frmDate(program); });
    Ferestre::Inregistreaza(IdFereastra::frmSalveaza, [&program] { return new frmSalveaza(program); });
    Ferestre::Inregistreaza(IdFereastra::frmPrevizualizare,
                            [&program] { return new frmPrevizualizare(program); });
    // The question box's yes and no act on the program's pending action.
    Ferestre::Inregistreaza(IdFereastra::frmIB, [&program] {
        // frmIB is built without program, so its answers reach the program through these two
        // callbacks, both set before the box is handed out.
        auto* cutie = new frmIB;
        cutie->DecizieDa = [&program] { DecizieDa(program); };
        cutie->DecizieNu = [&program] { DecizieNu(program); };
        return cutie;
    });
}
