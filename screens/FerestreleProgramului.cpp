#include "screens/FerestreleProgramului.h"

#include "app/FluxFisaNoua.h"
#include "screens/frmArhiva.h"
#include "screens/frmMain.h"
#include "screens/frmSplash.h"
#include "shell/Ferestre.h"
#include "shell/frmIB.h"

void InregistreazaFerestre(Program& program)
{
    Ferestre::Inregistreaza(IdFereastra::frmSplash, [&program] { return new frmSplash(program); });
    Ferestre::Inregistreaza(IdFereastra::frmMain, [&program] { return new frmMain(program); });
    Ferestre::Inregistreaza(IdFereastra::frmArhiva, [&program] { return new frmArhiva(program); });

    frmIB::DecizieDa = DecizieDa;
    frmIB::DecizieNu = DecizieNu;
}
