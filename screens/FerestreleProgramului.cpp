#include "screens/FerestreleProgramului.h"

#include "app/FluxFisaNoua.h"
#include "shell/frmIB.h"

void InregistreazaFerestre()
{
    frmIB::DecizieDa = DecizieDa;
    frmIB::DecizieNu = DecizieNu;
}
