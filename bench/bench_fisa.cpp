#include "questionnaire/TipulSectiune.h"
#include "sheet/SalvareFisaRTF.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// Building and writing the evaluation sheet: the largest sheet the model can hold
// and the sheet of an ordinary questionnaire.

namespace
{

// A text of the given length with a few letters outside Windows-1252 and some
// markup characters, as an evaluator or a questionnaire might have them.
QString Text(int lungime, int nr)
{
    const QString bucata =
        QStringLiteral("Copilul își leagă șireturile {singur} \\ fără ajutor, nr. %1; ").arg(nr);
    QString text;
    while (text.size() < lungime)
        text += bucata;
    text.truncate(lungime);
    return text;
}

void UmpleModelul(int nrSectiuni, int nrIntrebari, int nrVariante, int lungime)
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

void UmpleFisaMaxima()
{
    UmpleModelul(kMaxSectiuni, kMaxIntrebari, kMaxVariante, 500);
}

// Eight sections of twelve questions with four short variants each.
void UmpleFisaObisnuita()
{
    UmpleModelul(8, 12, 4, 60);
}

void RaporteazaMarimea(benchmark::State& state)
{
    state.counters["octeti"] = double(OctetiRTF(gTextRTF).size());
}

void BM_FisaMaxima_Construire(benchmark::State& state)
{
    UmpleFisaMaxima();
    for (auto _ : state) {
        ConstruiesteFisaRTF();
        benchmark::DoNotOptimize(gTextRTF.constData());
    }
    RaporteazaMarimea(state);
}

void BM_FisaMaxima_Octeti(benchmark::State& state)
{
    UmpleFisaMaxima();
    ConstruiesteFisaRTF();
    for (auto _ : state)
        benchmark::DoNotOptimize(OctetiRTF(gTextRTF));
    RaporteazaMarimea(state);
}

void Salvare(benchmark::State& state, void (*umple)())
{
    umple();
    QTemporaryDir dir;
    const QString cale = dir.filePath(QStringLiteral("fisa.rtf"));
    for (auto _ : state) {
        const RezultatScriere rezultat = SalveazaFisaRTF(cale);
        if (!rezultat.reusit) {
            state.SkipWithError(rezultat.motiv.toStdString().c_str());
            break;
        }
    }
    RaporteazaMarimea(state);
}

void BM_FisaMaxima_Salvare(benchmark::State& state)
{
    Salvare(state, UmpleFisaMaxima);
}

void BM_FisaObisnuita_Salvare(benchmark::State& state)
{
    Salvare(state, UmpleFisaObisnuita);
}

} // namespace

BENCHMARK(BM_FisaMaxima_Construire)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FisaMaxima_Octeti)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FisaMaxima_Salvare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FisaObisnuita_Salvare)->Unit(benchmark::kMillisecond);
