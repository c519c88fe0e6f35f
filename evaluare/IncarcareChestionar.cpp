/*
 * Connects questionnaire files and their editions to an evaluation: reads and installs one,
 * compares editions, loads a saved evaluation, and starts a new sheet on the current edition.
 */
#include "evaluare/IncarcareChestionar.h"

#include "evaluare/Evaluare.h"

void CitesteChestionar(Evaluare& evaluare, const QString& cale)
{
    evaluare.IncarcaEditiaCurenta(EditieDinOcteti(CitesteOctetiChestionar(cale), cale));
}

void CitesteChestionarDinOcteti(Evaluare& evaluare, const QByteArray& date, const QString& cale)
{
    evaluare.IncarcaEditiaCurenta(EditieDinOcteti(date, cale));
}

bool AltaEditie(const Evaluare& evaluare)
{
    const std::shared_ptr<const EditieChestionar>& curenta = evaluare.EditiaCurenta();
    // Compared by digest, not by pointer, so the same bytes read twice count as one edition. False
    // when either edition is null.
    return evaluare.Editie() && curenta && evaluare.Editie()->sha256 != curenta->sha256;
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
        evaluare.IncarcaEditia(evaluare.EditiaCurenta());
    // Runs over the sections of the questionnaire now installed; an empty function skips the loop.
    for (qint16 i = 0; ascundeRand && i < evaluare.NrSectiuni() && i < kMaxSectiuni; ++i)
        ascundeRand(i);
}
