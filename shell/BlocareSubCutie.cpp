/*
 * Disables or enables the windows around a box with one loop, whose order comes from the place
 * field passed to it: locBlocare or locDeblocare.
 */
#include "shell/BlocareSubCutie.h"

namespace
{

using Ferestre::DescriereFereastra;

void Seteaza(IdFereastra cutie, int DescriereFereastra::*loc, bool activata)
{
    const DescriereFereastra* aCutiei = Ferestre::Descriere(cutie);
    // For a window that is not registered, or has rangCutie 0, nothing changes.
    if (aCutiei == nullptr || aCutiei->rangCutie == 0)
        return;
    for (IdFereastra id : Ferestre::InOrdinea(loc)) {
        if (id == cutie)
            continue;
        switch (Ferestre::Descriere(id)->subCutie) {
        case Ferestre::SubCutie::Libera:
            break;
        case Ferestre::SubCutie::Blocata:
            Ferestre::SeteazaActivata(id, activata);
            break;
        case Ferestre::SubCutie::BlocataDacaEsteIncarcata:
            // A window not loaded yet is skipped, not created just to be disabled.
            if (QWidget* w = Ferestre::DacaExista(id))
                w->setEnabled(activata);
            break;
        }
    }
}

} // namespace

void BlocheazaFerestre(IdFereastra cutie)
{
    Seteaza(cutie, &DescriereFereastra::locBlocare, false);
}

void DeblocheazaFerestre(IdFereastra cutie)
{
    Seteaza(cutie, &DescriereFereastra::locDeblocare, true);
}
