#include "evaluare/IncarcareChestionar.h"

#include "evaluare/Evaluare.h"

namespace
{

std::shared_ptr<const EditieChestionar> gEditiaCurenta;
std::shared_ptr<const EditieChestionar> gEditiaPeEcran;

void Instaleaza(std::shared_ptr<const EditieChestionar> editie)
{
    gEditiaCurenta = editie;
    gEditiaPeEcran = editie;
    Evaluare::Instanta().IncarcaChestionar(editie->chestionar->sectiuni, editie->chestionar->nrSectiuni);
}

} // namespace

void CitesteChestionar(const QString& cale)
{
    Instaleaza(EditieDinOcteti(CitesteOctetiChestionar(cale), cale));
}

void CitesteChestionarDinOcteti(const QByteArray& date, const QString& cale)
{
    Instaleaza(EditieDinOcteti(date, cale));
}

std::shared_ptr<const EditieChestionar> EditiaCurenta()
{
    return gEditiaCurenta;
}

std::shared_ptr<const EditieChestionar> EditiaPeEcran()
{
    return gEditiaPeEcran;
}

bool AltaEditiePeEcran()
{
    return gEditiaPeEcran && gEditiaCurenta && gEditiaPeEcran->sha256 != gEditiaCurenta->sha256;
}

void IncarcaEvaluarea(const StareEvaluare& stare, std::shared_ptr<const EditieChestionar> editie)
{
    // Named before the windows redraw, so that they show which edition is on screen.
    const std::shared_ptr<const EditieChestionar> anterioara = std::exchange(gEditiaPeEcran, editie);
    try {
        Evaluare::Instanta().IncarcaStare(stare, editie->chestionar->sectiuni, editie->chestionar->nrSectiuni,
                                          editie->dinFise);
    } catch (...) {
        gEditiaPeEcran = anterioara;
        throw;
    }
}

void ReseteazaFisa(const std::function<void(qint16)>& ascundeRand)
{
    // The reset first: it closes the evaluation on screen as it was, before the questionnaire
    // under it changes.
    Evaluare::Instanta().ReseteazaFisa();
    if (AltaEditiePeEcran()) {
        gEditiaPeEcran = gEditiaCurenta;
        Evaluare::Instanta().IncarcaChestionar(gEditiaCurenta->chestionar->sectiuni,
                                               gEditiaCurenta->chestionar->nrSectiuni);
    }
    for (qint16 i = 0; ascundeRand && i < Evaluare::Instanta().NrSectiuni() && i < kMaxSectiuni; ++i)
        ascundeRand(i);
}
