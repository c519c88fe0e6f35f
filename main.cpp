#include "app/Pornire.h"
#include "files/ProtectieProces.h"
#include "screens/FerestreleProgramului.h"

int main(int argc, char** argv)
{
    // Before anything is read: a crash later must leave no core file with a child's data.
    ProtejeazaProcesul();
    return PornesteVelmora(argc, argv, InregistreazaFerestre);
}
