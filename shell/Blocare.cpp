#include "shell/Blocare.h"

#include <initializer_list>

namespace
{

using Id = IdFereastra;

// The other eight windows, in the fixed order of each box.
const std::initializer_list<Id> kBlocheazaMB = {Id::frmTest,  Id::frmMain,   Id::frmSalveaza, Id::frmNF,
                                                Id::frmPrint, Id::frmSplash, Id::frmIB,       Id::frmDate};
const std::initializer_list<Id> kDeblocheazaMB = {Id::frmTest,  Id::frmMain,   Id::frmSalveaza, Id::frmNF,
                                                  Id::frmPrint, Id::frmSplash, Id::frmDate,     Id::frmIB};
const std::initializer_list<Id> kBlocheazaIB = {Id::frmTest,  Id::frmMain,   Id::frmSalveaza, Id::frmNF,
                                                Id::frmPrint, Id::frmSplash, Id::frmMB,       Id::frmDate};
const std::initializer_list<Id> kDeblocheazaIB = {Id::frmTest,  Id::frmMain,   Id::frmSalveaza, Id::frmNF,
                                                  Id::frmPrint, Id::frmSplash, Id::frmDate,     Id::frmMB};

void Seteaza(std::initializer_list<Id> ordine, bool activata)
{
    for (Id id : ordine)
        Ferestre::SeteazaActivata(id, activata);
    // The archive window asks its questions in the boxes too; it is only touched when open,
    // since loading it reads the archive.
    if (QWidget* arhiva = Ferestre::DacaExista(Id::frmArhiva))
        arhiva->setEnabled(activata);
}

} // namespace

void BlocheazaFerestre(IdFereastra cutie)
{
    if (cutie == IdFereastra::frmMB)
        Seteaza(kBlocheazaMB, false);
    else if (cutie == IdFereastra::frmIB)
        Seteaza(kBlocheazaIB, false);
}

void DeblocheazaFerestre(IdFereastra cutie)
{
    if (cutie == IdFereastra::frmMB)
        Seteaza(kDeblocheazaMB, true);
    else if (cutie == IdFereastra::frmIB)
        Seteaza(kDeblocheazaIB, true);
}
