#include "TabelArhiva.h"
#include "archive/records/CautareArhiva.h"
#include "archive/records/RandArhiva.h"
#include "screens/DelegatProcent.h"
#include "screens/ModelArhiva.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <memory>

// The archive window's list with ten thousand evaluations (target under 50 ms each): the
// rows put into the table's model as the window does when it opens (the list already read
// from the archive; reading it is bench_arhiva's), and one keystroke of the search with
// the table following it.

namespace
{

constexpr int kRanduri = 10000;

// Names as the evaluators type them, diacritics and all.
const QStringList kNume = {"Popescu", "Ionescu",  "Popa",       "Radu",       "Dumitru", "Stan",
                           "Stoica",  "Gheorghe", "Matei",      "Ciobanu",    "Rusu",    "Munteanu",
                           "Lungu",   "Tudor",    "Ștefănescu", "Constantin", "Marin",   "Mocanu",
                           "Barbu",   "Nistor",   "Florea",     "Dinu",       "Țurcanu", "Neagu"};
const QStringList kPrenume = {"Ana",    "Maria",     "Ioana",   "Elena",    "Andrei", "Mihai",
                              "Ștefan", "Alexandru", "Gabriel", "Cristina", "Bianca", "Răzvan",
                              "Ionuț",  "Darius",    "Sara",    "Luca"};

QList<RandArhiva> Randuri()
{
    QList<RandArhiva> randuri;
    randuri.reserve(kRanduri);
    const QDateTime acum = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < kRanduri; ++i) {
        RandArhiva r;
        r.idLocal = kRanduri - i;
        r.uid = QUuid::createUuid();
        r.nume = kNume[(i * 7) % kNume.size()] + (i % 3 == 0 ? QString() : QString::number(i % 97));
        r.prenume = kPrenume[(i * 5) % kPrenume.size()];
        r.varsta = QString::number(3 + i % 15);
        r.dataCompletarii = QStringLiteral("%1.%2.%3").arg(1 + i % 28).arg(1 + i % 12).arg(2015 + i % 10);
        r.numeCompletator = QStringLiteral("Ionescu Maria");
        r.functiaLocMunca = QStringLiteral("psiholog, DGASPC");
        r.stare = StareRand(i % 3);
        r.creata = acum.addSecs(-600 * i - 300);
        r.modificata = acum.addSecs(-600 * i);
        for (int s = 0; s < 8; ++s) {
            RezultatRand rez;
            rez.titlu = QStringLiteral("Sectiunea %1").arg(s + 1);
            rez.punctata = (i + s) % 5 != 0;
            rez.punctajMaxim = 60;
            rez.punctaj = qint16((i * 13 + s * 7) % 61);
            rez.procent = float(rez.punctaj) * 100.0f / 60.0f;
            r.sectiuni.append(rez);
        }
        r.cheieCautare = CheieCautare(r.nume + QLatin1Char(' ') + r.prenume);
        randuri.append(r);
    }
    return randuri;
}

void BM_Arhiva_DeschidereLista(benchmark::State& state)
{
    const QList<RandArhiva> randuri = Randuri();
    for (auto _ : state) {
        state.PauseTiming();
        auto tabel = std::make_unique<TabelArhiva>();
        QList<RandArhiva> copie = randuri;
        state.ResumeTiming();
        tabel->model.SeteazaRanduri(std::move(copie));
        tabel->vedere.sortByColumn(ModelArhiva::Modificata, Qt::DescendingOrder);
        tabel->vedere.setSortingEnabled(true);
        benchmark::DoNotOptimize(tabel->model.rowCount());
        state.PauseTiming();
        tabel.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Arhiva_DeschidereLista)->Unit(benchmark::kMillisecond)->UseRealTime();

// One letter typed, and the next: "pop" to "popa" and back, each a new search of all rows.
void BM_Arhiva_TastaCautare(benchmark::State& state)
{
    TabelArhiva tabel;
    tabel.model.SeteazaRanduri(Randuri());
    tabel.vedere.sortByColumn(ModelArhiva::Modificata, Qt::DescendingOrder);
    bool lung = false;
    for (auto _ : state) {
        lung = !lung;
        tabel.model.Cauta(lung ? QStringLiteral("popa") : QStringLiteral("pop"));
        benchmark::DoNotOptimize(tabel.model.rowCount());
    }
}
BENCHMARK(BM_Arhiva_TastaCautare)->Unit(benchmark::kMillisecond)->UseRealTime();

// Sorting by a name column for the first time (its keys made then) and again.
void BM_Arhiva_SortareNume(benchmark::State& state)
{
    const QList<RandArhiva> randuri = Randuri();
    for (auto _ : state) {
        state.PauseTiming();
        auto tabel = std::make_unique<TabelArhiva>();
        tabel->model.SeteazaRanduri(randuri);
        state.ResumeTiming();
        tabel->model.sort(ModelArhiva::Nume, Qt::AscendingOrder);
        tabel->model.sort(ModelArhiva::Nume, Qt::DescendingOrder);
        state.PauseTiming();
        tabel.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Arhiva_SortareNume)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
