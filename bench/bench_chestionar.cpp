/*
 * Times the work on a questionnaire from its file to its score: reading a whole file, decoding one
 * text, scoring one section and formatting a percentage. The two file benchmarks share one timed
 * loop, which reads again and again into the single evaluation held by ModelTest. The others work
 * on values built in memory before their loops, so preparation stays out of the measured time.
 */
#include "ModelTest.h"
#include "evaluare/Evaluare.h"
#include "evaluare/IncarcareChestionar.h"
#include "questionnaire/ChestionarJson.h"
#include "questionnaire/TipulSectiune.h"
#include "scoring/Punctaj.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// Reading the questionnaire at start, and scoring a section with its percentage text.

namespace
{

// A 500-character text with some Windows-1252 letters beyond ASCII, storable with every key.
QString Text500(int nr)
{
    const QString bucata = QStringLiteral("Copilul isi leaga singur sireturile (%1), fara ajutor: da/nu? "
                                          "\u00e9\u00e2\u20ac 0-9. ")
                               .arg(nr);
    QString text;
    while (text.size() < 500)
        text += bucata;
    text.truncate(500);
    return text;
}

// The largest file the reader accepts: 11 sections, 21 questions, 8 variants, every
// text 500 characters long (about 1 MB).
const QString& FisierMaxim()
{
    static QTemporaryDir dir;
    // Built on the first call and reused after it, since the library may call a benchmark function
    // several times while it settles the iteration count. The folder is declared first, so it
    // outlives the path and is removed at exit.
    static const QString cale = [] {
        ChestionarFisier c;
        // Runs on through titles, questions and variants, so each of the 11 × (1 + 21 × (1 + 8)) =
        // 2090 texts gets its own number.
        int nr = 0;
        for (int i = 0; i < kMaxSectiuni; ++i) {
            SectiuneFisier s{Text500(nr++), {}};
            for (int j = 0; j < kMaxIntrebari; ++j) {
                IntrebareFisier q{Text500(nr++), {}};
                for (int k = 0; k < kMaxVariante; ++k)
                    q.variante.append({Text500(nr++), k});
                s.intrebari.append(q);
            }
            c.append(s);
        }
        QByteArray octeti;
        QString eroare;
        if (!CodificaChestionar(c, octeti, eroare))
            qFatal("%s", qPrintable(eroare));
        const QString rezultat = dir.filePath(QStringLiteral("resc.dat"));
        QFile f(rezultat);
        if (!f.open(QIODevice::WriteOnly) || f.write(octeti) != octeti.size())
            qFatal("cannot write %s", qPrintable(rezultat));
        return rezultat;
    }();
    return cale;
}

void Citeste(benchmark::State& state, const QString& cale)
{
    // Taken before the loop, so that asking for the size is not timed.
    const qint64 marime = QFile(cale).size();
    for (auto _ : state) {
        CitesteChestionar(ModelTest::Evaluarea(), cale);
        benchmark::DoNotOptimize(ModelTest::Evaluarea().NrSectiuni());
    }
    state.SetBytesProcessed(state.iterations() * marime);
    state.counters["sectiuni"] = ModelTest::Evaluarea().NrSectiuni();
    state.counters["octeti"] = double(marime);
}

void BM_CitesteChestionarMaxim(benchmark::State& state)
{
    Citeste(state, FisierMaxim());
}
BENCHMARK(BM_CitesteChestionarMaxim)->Unit(benchmark::kMillisecond);

void BM_CitesteChestionarInclus(benchmark::State& state)
{
    // The macro must expand to a string literal, so the path is fixed when the program is built.
    Citeste(state, QStringLiteral(VELMORA_RESC_DAT));
}
BENCHMARK(BM_CitesteChestionarInclus)->Unit(benchmark::kMicrosecond);

void BM_DecodeazaText500(benchmark::State& state)
{
    // The text is passed as it is, not encoded first; only the time is of interest.
    const QString text = Text500(7);
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeazaText(text, kCheieIntrebare));
}
BENCHMARK(BM_DecodeazaText500);

void BM_TextProcent(benchmark::State& state)
{
    const QLocale ro(QStringLiteral("ro_RO"));
    float procent = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextProcent(procent, ro));
        // Steps through 0, 0.37, 0.74 and so on to about 100.27, which is formatted too before the
        // restart at 0, so the input varies.
        procent = procent >= 100.0f ? 0.0f : procent + 0.37f;
    }
}
BENCHMARK(BM_TextProcent);

// The largest section: 21 questions of 8 variants, the last variant chosen.
void BM_CalculeazaPunctajSectiune(benchmark::State& state)
{
    Sectiune s;
    s.nume = QStringLiteral("Comunicare");
    s.nrIntrebari = kMaxIntrebari;
    for (Intrebare& q : s.intrebari) {
        q.nrVariante = kMaxVariante;
        q.variantaAleasa = kMaxVariante - 1;
        // Points run 0, 1, 2, 0, 1, 2, 0, 1, so the chosen last variant earns 1 where the best
        // earns 2.
        for (int k = 0; k < kMaxVariante; ++k)
            q.variante[k].puncte = qint16(k % 3);
    }
    for (auto _ : state) {
        CalculeazaPunctajSectiune(s);
        benchmark::DoNotOptimize(s.procent);
    }
}
BENCHMARK(BM_CalculeazaPunctajSectiune);

} // namespace

BENCHMARK_MAIN();
