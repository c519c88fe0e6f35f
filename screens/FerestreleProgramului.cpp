#include "screens/FerestreleProgramului.h"

#include "app/FluxFisaNoua.h"
#include "screens/frmArhiva.h"
#include "screens/frmDate.h"
#include "screens/frmMain.h"
#include "screens/frmNF.h"
#include "screens/frmPrevizualizare.h"
#include "screens/frmPrint.h"
#include "screens/frmSalveaza.h"
#include "screens/frmSplash.h"
#include "screens/frmTest.h"
#include "shell/Ferestre.h"
#include "shell/frmIB.h"
#include "shell/frmMB.h"

void InregistreazaFerestre()
{
    Ferestre::Inregistreaza(IdFereastra::frmSplash, [] { return new frmSplash; });
    Ferestre::Inregistreaza(IdFereastra::frmDate, [] { return new frmDate; });
    Ferestre::Inregistreaza(IdFereastra::frmMain, [] { return new frmMain; });
    Ferestre::Inregistreaza(IdFereastra::frmTest, [] { return new frmTest; });
    Ferestre::Inregistreaza(IdFereastra::frmSalveaza, [] { return new frmSalveaza; });
    Ferestre::Inregistreaza(IdFereastra::frmNF, [] { return new frmNF; });
    Ferestre::Inregistreaza(IdFereastra::frmMB, [] { return new frmMB; });
    Ferestre::Inregistreaza(IdFereastra::frmIB, [] { return new frmIB; });
    Ferestre::Inregistreaza(IdFereastra::frmPrint, [] { return new frmPrint; });
    Ferestre::Inregistreaza(IdFereastra::frmPrevizualizare, [] { return new frmPrevizualizare; });
    Ferestre::Inregistreaza(IdFereastra::frmArhiva, [] { return new frmArhiva; });

    frmIB::DecizieDa = DecizieDa;
    frmIB::DecizieNu = DecizieNu;
}
