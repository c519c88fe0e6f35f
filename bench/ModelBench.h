#pragma once

// The model the benchmarks fill in: the largest sheet the model can hold, or a smaller one.

#include "ModelTest.h"
#include "questionnaire/TipulSectiune.h"

#include <QString>

namespace ModelBench
{

// A text of the given length with a few letters outside Windows-1252 and some
// markup characters, as an evaluator or a questionnaire might have them.
inline QString Text(int lungime, int nr)
{
    const QString bucata =
        QStringLiteral("Copilul își leagă șireturile {singur} \\ fără ajutor, nr. %1; ").arg(nr);
    QString text;
    while (text.size() < lungime)
        text += bucata;
    text.truncate(lungime);
    return text;
}

inline void UmpleModelul(int nrSectiuni, int nrIntrebari, int nrVariante, int lungime)
{
    QList<Sectiune> sectiuni;
    QList<QList<int>> alese;
    for (int i = 0; i < nrSectiuni; ++i) {
        QList<ModelTest::DateIntrebare> intrebari;
        alese.append(QList<int>());
        for (int j = 0; j < nrIntrebari; ++j) {
            ModelTest::DateIntrebare q{Text(lungime, j), {}};
            for (int k = 0; k < nrVariante; ++k)
                q.variante.append({Text(lungime, k), qint16(k)});
            intrebari.append(q);
            alese[i].append(j % nrVariante);
        }
        sectiuni.append(ModelTest::SectiuneCuIntrebari(Text(lungime, i), intrebari));
    }
    ModelTest::IncarcaModel(sectiuni);
    ModelTest::RaspundeSiPuncteaza(alese);
    ModelTest::Evaluarea().SeteazaPersoana(
        {QStringLiteral("Popescu"), QStringLiteral("Ana-Maria"), QStringLiteral("9"),
         QStringLiteral("Str. Lalelelor nr. 3\nBl. A2, ap. 14\nCluj-Napoca"),
         QStringLiteral("neuromotor, grad accentuat"), QStringLiteral("Ionescu Maria"),
         QStringLiteral("psiholog, CJRAE Cluj"), QStringLiteral("12.05.2005")});
}

// A small sheet whose address holds the given number of typed lines, as a pasted document would.
inline void UmpleCuAdresaLunga(int randuri)
{
    UmpleModelul(1, 1, 2, 20);
    QString adresa;
    for (int i = 0; i < randuri; ++i)
        adresa += QStringLiteral("Str. Lalelelor nr. %1\r\n").arg(i);
    DatePersoana persoana = ModelTest::Evaluarea().Persoana();
    persoana[int(CampPersoana::Adresa)] = adresa;
    ModelTest::Evaluarea().SeteazaPersoana(persoana);
}

// 11 sections of 21 questions with 8 variants, every text 500 characters long.
inline void UmpleFisaMaxima()
{
    UmpleModelul(kMaxSectiuni, kMaxIntrebari, kMaxVariante, 500);
}

} // namespace ModelBench
