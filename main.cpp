#include "screens/Pornire.h"

int main(int argc, char** argv)
{
    return PornesteVelmora(argc, argv);
}
