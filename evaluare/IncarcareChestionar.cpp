#include "evaluare/IncarcareChestionar.h"

#include "evaluare/Evaluare.h"

namespace
{

std::shared_ptr<const EditieChestionar> gEditiaCurenta;

void Instaleaza(Evaluare& evaluare, std::shared_ptr<const EditieChestionar> editie)
{
    gEditiaCurenta = editie;
    evaluare.IncarcaEditia(std::move(editie));
}

} // namespace

void CitesteChestionar(Evaluare& evaluare, const QString& cale)
{
    Instaleaza(evaluare, EditieDinOcteti(CitesteOctetiChestionar(cale), cale));
}

void CitesteChestionarDinOcteti(Evaluare& evaluare, const QByteArray& date, const QString& cale)
{
    Instaleaza(evaluare, EditieDinOcteti(date, cale));
}

std::shared_ptr<const EditieChestionar> EditiaCurenta()
{
    return gEditiaCurenta;
}

bool AltaEditie(const Evaluare& evaluare)
{
    return evaluare.Editie() && gEditiaCurenta && evaluare.Editie()->sha256 != gEditiaCurenta->sha256;
}

void IncarcaEvaluarea(Evaluare& evaluare, const StareEvaluare& stare,
                      std::shared_ptr<const EditieChestionar> editie)
{
    evaluare.IncarcaStare(stare, std::move(editie));
}

void ReseteazaFisa(Evaluare& evaluare, const std::function<void(qint16)>& ascundeRand)
{
    // The reset first: it closes the evaluation as it was, before the questionnaire under it
    // changes.
    evaluare.ReseteazaFisa();
    if (AltaEditie(evaluare))
        evaluare.IncarcaEditia(gEditiaCurenta);
    for (qint16 i = 0; ascundeRand && i < evaluare.NrSectiuni() && i < kMaxSectiuni; ++i)
        ascundeRand(i);
}
