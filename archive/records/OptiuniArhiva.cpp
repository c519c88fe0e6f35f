#include "archive/records/OptiuniArhiva.h"

OptiuniArhiva OptiuniArhiva::Program()
{
    OptiuniArhiva o;
    o.mutaDeteriorata = true;
    o.folderulProgramului = true;
    return o;
}

OptiuniArhiva OptiuniArhiva::Fereastra()
{
    // The program's own writer has the file open: a file found unusable now is
    // reported, never moved from under it.
    OptiuniArhiva o = Program();
    o.mutaDeteriorata = false;
    o.verificaIntegritatea = false;
    return o;
}

OptiuniArhiva OptiuniArhiva::Citire()
{
    OptiuniArhiva o;
    o.doarCitire = true;
    return o;
}

OptiuniArhiva OptiuniArhiva::Scriere()
{
    return OptiuniArhiva();
}

OptiuniArhiva OptiuniArhiva::Verificare()
{
    OptiuniArhiva o = Citire();
    o.verificareIntreaga = true;
    return o;
}
