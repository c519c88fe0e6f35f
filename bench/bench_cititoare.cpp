#include "ModelTest.h"
#include "evaluare/Evaluare.h"
#include "evaluare/IncarcareChestionar.h"
#include "questionnaire/TipulSectiune.h"
#include "rtf/CititorRTF.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <functional>

// The two readers of outside files on inputs of 1, 4 and 16 MB of the shapes that cost them most.
// The time per megabyte ("ms/MB") must stay within a factor of 2 from 1 to 16 MB: a reader whose
// time grows faster than its input would let a hostile file freeze the program.

namespace
{

constexpr qsizetype kMegaoctet = 1024 * 1024;

// The pattern repeated until the input holds megaocteti MB, between a head and a tail.
QByteArray Umple(const QByteArray& inceput, const std::function<QByteArray(int)>& bucata,
                 const QByteArray& sfarsit, int megaocteti)
{
    QByteArray rezultat = inceput;
    const qsizetype tinta = megaocteti * kMegaoctet - sfarsit.size();
    rezultat.reserve(megaocteti * kMegaoctet + 64);
    for (int i = 0; rezultat.size() < tinta; ++i)
        rezultat += bucata(i);
    return rezultat + sfarsit;
}

const QByteArray kAntet =
    R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fnil Arial;}{\f1\fnil Courier New;}})";

// Each shape of RTF input, made for a size.
QByteArray RtfParagrafeMici(int mb)
{
    return Umple(
        kAntet, [](int) { return QByteArray(R"(a\par )"); }, "}", mb);
}

QByteArray RtfFormate(int mb)
{
    return Umple(
        kAntet, [](int i) { return i % 2 ? QByteArray(R"(\b\i\fs20 a)") : QByteArray(R"(\b0\i0\fs22 b)"); },
        "}", mb);
}

QByteArray RtfFonturi(int mb)
{
    return Umple(
        kAntet, [](int i) { return i % 2 ? QByteArray(R"(\f1 a)") : QByteArray(R"(\f0 b)"); }, "}", mb);
}

// A font table of as many families as the size holds, each family used in turn: a document's text
// formats that differ only in their family cost Qt a comparison with each other.
QByteArray RtfFonturiDistincte(int mb)
{
    const qsizetype jumatate = mb * kMegaoctet / 2;
    QByteArray tabel = R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fnil Arial;})";
    int fonturi = 1;
    for (; tabel.size() < jumatate; ++fonturi)
        tabel +=
            R"({\f)" + QByteArray::number(fonturi) + R"(\fnil Familia )" + QByteArray::number(fonturi) + ";}";
    tabel += "}";
    return Umple(
        tabel, [fonturi](int i) { return R"(\f)" + QByteArray::number(i % fonturi) + " a"; }, "}", mb);
}

// Every size the reader accepts, in each combination of bold, italic, underline and strike-out.
QByteArray RtfFormateDistincte(int mb)
{
    return Umple(
        kAntet,
        [](int i) {
            const int stil = i % 16;
            return R"(\fs)" + QByteArray::number(2 + (i / 16) % 3275) + (stil & 1 ? R"(\b)" : R"(\b0)") +
                   (stil & 2 ? R"(\i)" : R"(\i0)") + (stil & 4 ? R"(\ul)" : R"(\ulnone)") +
                   (stil & 8 ? R"(\strike)" : R"(\strike0)") + " a";
        },
        "}", mb);
}

QByteArray RtfAliniere(int mb)
{
    return Umple(
        kAntet, [](int i) { return i % 2 ? QByteArray(R"(\qc a\par)") : QByteArray(R"(\qr b\par)"); }, "}",
        mb);
}

// Groups nested as deep as the reader follows them, again and again.
QByteArray RtfGrupuriAdanci(int mb)
{
    const QByteArray grup = QByteArray(1000, '{') + R"(\b x)" + QByteArray(1000, '}');
    return Umple(
        kAntet, [&grup](int) { return grup; }, "}", mb);
}

// Groups nested far deeper than the reader follows them.
QByteArray RtfImbricareExcesiva(int mb)
{
    const qsizetype jumatate = mb * kMegaoctet / 2 - kAntet.size();
    return kAntet + QByteArray(jumatate, '{') + QByteArray(jumatate, '}') + "}";
}

QByteArray RtfEscapeuri(int mb)
{
    return Umple(
        kAntet, [](int i) { return i % 2 ? QByteArray(R"(\u537?)") : QByteArray(R"(\'e2)"); }, "}", mb);
}

QByteArray RtfRanduri(int mb)
{
    return Umple(
        kAntet, [](int) { return QByteArray(R"(a\line )"); }, "}", mb);
}

QByteArray RtfPaginiDeCod(int mb)
{
    return Umple(
        kAntet, [](int i) { return R"(\ansicpg)" + QByteArray::number(i) + R"(\'e2)"; }, "}", mb);
}

void CitesteRtf(benchmark::State& state, QByteArray (*forma)(int))
{
    const int mb = int(state.range(0));
    const QByteArray rtf = forma(mb);
    for (auto _ : state) {
        QTextDocument document;
        benchmark::DoNotOptimize(CitesteRTF(rtf, document));
    }
    state.counters["ms/MB"] = benchmark::Counter(double(state.iterations()) * 1e-3 * double(mb),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The questionnaire file: a full questionnaire padded out to the size with what the reader
// skips (blanks before each field, bytes after a closing quote, leading zeros of numbers).
QByteArray Chestionar(int mb, const std::function<QByteArray(const QByteArray&)>& camp)
{
    auto text = [](char c, qint16 cheie) { return '"' + QByteArray(1, char(c - cheie)) + '"'; };
    QByteArray rezultat;
    const int campuri = kMaxSectiuni * (2 + kMaxIntrebari * (2 + 2 * kMaxVariante));
    const qsizetype umplutura = mb * kMegaoctet / campuri;
    auto adauga = [&](const QByteArray& valoare) { rezultat += camp(QByteArray(umplutura, '\0')) + valoare; };
    for (int i = 0; i < kMaxSectiuni; ++i) {
        adauga(text('S', kCheieSectiune) + "\r\n");
        adauga(QByteArray::number(kMaxIntrebari) + "\r\n");
        for (int j = 0; j < kMaxIntrebari; ++j) {
            adauga(text('Q', kCheieIntrebare) + "\r\n");
            adauga(QByteArray::number(kMaxVariante) + "\r\n");
            for (int k = 0; k < kMaxVariante; ++k) {
                adauga(text('V', kCheieVarianta) + ",");
                adauga(QByteArray::number(k) + "\r\n");
            }
        }
    }
    return rezultat;
}

QByteArray ChestionarBlancuri(int mb)
{
    return Chestionar(mb, [](const QByteArray& loc) { return QByteArray(loc.size(), ' '); });
}

// The padding goes after the value instead: junk after each closing quote, zeros before each number.
QByteArray ChestionarDupaGhilimele(int mb)
{
    QByteArray rezultat = Chestionar(mb, [](const QByteArray&) { return QByteArray(); });
    const qsizetype umplutura = (mb * kMegaoctet - rezultat.size()) / rezultat.count("\"\r\n");
    return rezultat.replace("\"\r\n", "\"" + QByteArray(umplutura, 'x') + "\r\n");
}

QByteArray ChestionarZerouri(int mb)
{
    QByteArray rezultat = Chestionar(mb, [](const QByteArray&) { return QByteArray(); });
    const qsizetype umplutura = (mb * kMegaoctet - rezultat.size()) / rezultat.count(",");
    return rezultat.replace(",", "," + QByteArray(umplutura, '0'));
}

void CitesteChestionarBench(benchmark::State& state, QByteArray (*forma)(int))
{
    const int mb = int(state.range(0));
    const QByteArray date = forma(mb);
    for (auto _ : state) {
        CitesteChestionarDinOcteti(ModelTest::Evaluarea(), date, QStringLiteral("resc.dat"));
        benchmark::DoNotOptimize(ModelTest::Evaluarea().NrSectiuni());
    }
    state.counters["ms/MB"] = benchmark::Counter(double(state.iterations()) * 1e-3 * double(mb),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Marimi(benchmark::internal::Benchmark* b)
{
    b->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
}

BENCHMARK_CAPTURE(CitesteRtf, paragrafe_mici, RtfParagrafeMici)->Apply(Marimi);
BENCHMARK_CAPTURE(CitesteRtf, formate, RtfFormate)->Apply(Marimi);
BENCHMARK_CAPTURE(CitesteRtf, fonturi, RtfFonturi)->Apply(Marimi);
BENCHMARK_CAPTURE(CitesteRtf, fonturi_distincte, RtfFonturiDistincte)->Apply(Marimi);
BENCHMARK_CAPTURE(CitesteRtf, formate_distincte, RtfFormateDistincte)->Apply(Marimi);
BENCHMARK_CAPTURE(CitesteRtf, aliniere, RtfAliniere)->Apply(Marimi);
BENCHMARK_CAPTURE(CitesteRtf, grupuri_adanci, RtfGrupuriAdanci)->Apply(Marimi);
BENCHMARK_CAPTURE(CitesteRtf, imbricare_excesiva, RtfImbricareExcesiva)->Apply(Marimi);
BENCHMARK_CAPTURE(CitesteRtf, escapeuri, RtfEscapeuri)->Apply(Marimi);
BENCHMARK_CAPTURE(CitesteRtf, randuri, RtfRanduri)->Apply(Marimi);
BENCHMARK_CAPTURE(CitesteRtf, pagini_de_cod, RtfPaginiDeCod)->Apply(Marimi);
BENCHMARK_CAPTURE(CitesteChestionarBench, blancuri, ChestionarBlancuri)->Apply(Marimi);
BENCHMARK_CAPTURE(CitesteChestionarBench, dupa_ghilimele, ChestionarDupaGhilimele)->Apply(Marimi);
BENCHMARK_CAPTURE(CitesteChestionarBench, zerouri, ChestionarZerouri)->Apply(Marimi);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication aplicatie(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
