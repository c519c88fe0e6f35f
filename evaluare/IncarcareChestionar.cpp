#include "evaluare/IncarcareChestionar.h"

#include "evaluare/Evaluare.h"

void CitesteChestionar(const QString& cale)
{
    const std::unique_ptr<ChestionarCitit> citit = CitesteSectiuni(cale);
    Evaluare::Instanta().IncarcaChestionar(citit->sectiuni, citit->nrSectiuni);
}

void CitesteChestionarDinOcteti(const QByteArray& date, const QString& cale)
{
    const std::unique_ptr<ChestionarCitit> citit = CitesteSectiuniDinOcteti(date, cale);
    Evaluare::Instanta().IncarcaChestionar(citit->sectiuni, citit->nrSectiuni);
}

void ReseteazaFisa(const std::function<void(qint16)>& ascundeRand)
{
    Evaluare::Instanta().ReseteazaFisa();
    for (qint16 i = 0; ascundeRand && i < gNrSectiuni && i < kMaxSectiuni; ++i)
        ascundeRand(i);
}
