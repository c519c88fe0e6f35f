#include "files/ProtectieProces.h"
#include "screens/Pornire.h"

int main(int argc, char** argv)
{
    // Before anything is read: a crash later must leave no core file with a child's data.
    ProtejeazaProcesul();
    return PornesteVelmora(argc, argv);
}
