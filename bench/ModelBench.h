#pragma once

// The model the benchmarks fill in: the largest sheet the model can hold, or a smaller one.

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
    gSectiuni = {};
    gNrSectiuni = qint16(nrSectiuni);
    gNume = QStringLiteral("Popescu");
    gPrenume = QStringLiteral("Ana-Maria");
    gVarsta = QStringLiteral("9");
    gAdresa = QStringLiteral("Str. Lalelelor nr. 3\nBl. A2, ap. 14\nCluj-Napoca");
    gTipHandicap = QStringLiteral("neuromotor, grad accentuat");
    gDataCompletarii = QStringLiteral("12.05.2005");
    gNumeCompletator = QStringLiteral("Ionescu Maria");
    gFunctiaLocMunca = QStringLiteral("psiholog, CJRAE Cluj");
    for (int i = 0; i < nrSectiuni; ++i) {
        Sectiune& s = gSectiuni[i];
        s.nume = Text(lungime, i);
        s.nrIntrebari = qint16(nrIntrebari);
        for (int j = 0; j < nrIntrebari; ++j) {
            Intrebare& q = s.intrebari[j];
            q.text = Text(lungime, j);
            q.nrVariante = qint16(nrVariante);
            q.variantaAleasa = qint16(j % nrVariante);
            for (int k = 0; k < nrVariante; ++k)
                q.variante[k] = {Text(lungime, k), qint16(k)};
        }
        s.punctajMaxim = qint16(nrIntrebari * (nrVariante - 1));
        s.punctaj = qint16(s.punctajMaxim * i / nrSectiuni);
        s.procent = float(100.0 * s.punctaj / s.punctajMaxim);
    }
}

// 11 sections of 21 questions with 8 variants, every text 500 characters long.
inline void UmpleFisaMaxima()
{
    UmpleModelul(kMaxSectiuni, kMaxIntrebari, kMaxVariante, 500);
}

} // namespace ModelBench
