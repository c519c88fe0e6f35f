/*
 * Checks the RTF sheet from its smallest pieces up: single ScriitorRTF calls, then the functions
 * that lay out a question, the totals and the summary table, then whole sheets saved to disk. Most
 * whole-sheet tests fill the shared ModelTest::Evaluarea(), call salveaza, and look either at
 * m_text, the sheet as a string, or at the bytes read back from the file. The two differ:
 * OctetiRTF turns the string into bytes, so characters outside ASCII need their own tests. init
 * empties the shared evaluation first, so no test sees the data of the one before.
 */
#include "CaiTest.h"
#include "ModelTest.h"
#include "evaluare/Evaluare.h"
#include "questionnaire/TipulSectiune.h"
#include "sheet/SalvareFisaRTF.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <unistd.h>

namespace
{

// The exact opening that IncepeDocumentRTF must give. It ends in the control word \pard with no
// blank, so a text added next has to bring its own separator.
const QString kAntet = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
    "{\\f1\\fnil\\fcharset0 Courier New;}}{\\*\\generator Quillop;}\\viewkind4\\uc1\\f0\\pard");

// The evaluation is shared by the whole program, so both the sections and the person's details
// have to be cleared; either one left over would show up in the next sheet.
void GolesteModelul()
{
    ModelTest::Evaluarea().IncarcaChestionar({}, 0);
    ModelTest::Evaluarea().SeteazaPersoana({});
}

using ModelTest::FaIntrebare;
using ModelTest::IncarcaModel;
using ModelTest::SectiuneNotata;

QByteArray CitesteFisier(const QString& cale)
{
    QFile f(cale);
    // A file that cannot be opened gives a message instead of empty bytes, so the failed
    // comparison names the path.
    if (!f.open(QIODevice::ReadOnly))
        return "<nu se poate citi " + cale.toUtf8() + ">";
    return f.readAll();
}

// The fixtures are broken into lines after each paragraph for reading; the sheet is one line.
QByteArray CitesteModel(const QString& nume)
{
    // Only '\n' is dropped; a fixture stored with CR LF line ends would keep its CRs and no longer
    // match.
    return CitesteFisier(CaiTest::Cale("VELMORA_TEST_DATA", "/") + nume).replace('\n', QByteArray());
}

// What a reader shows of one table row: box escapes become their characters.
QString RandVazut(QString rtf)
{
    static const QRegularExpression escape(QStringLiteral("\\\\u(\\d+)\\?"));
    rtf.remove(QStringLiteral("\\qc\\b0\\i0"));
    QString vazut;
    qsizetype poz = 0;
    for (auto it = escape.globalMatch(rtf); it.hasNext();) {
        const auto m = it.next();
        vazut += rtf.mid(poz, m.capturedStart() - poz) + QChar(char16_t(m.captured(1).toInt()));
        poz = m.capturedEnd();
    }
    return vazut + rtf.mid(poz);
}

// The seven rows of the summary table as a reader shows them.
QStringList TabelVazut(const QString& text)
{
    // The table is the last part of the sheet set in 9 points, written \fs18, so the last
    // occurrence marks where its rows begin.
    const QString inceput = QStringLiteral("\\fs18");
    const qsizetype start = text.lastIndexOf(inceput) + inceput.size();
    QString tabel = text.mid(start);
    // The closing \par} must be there to be cut off. A caller whose writer has not closed the
    // document has to append it first.
    tabel.chop(QStringLiteral("\\par}").size());
    QStringList randuri = tabel.split(QStringLiteral("\\par\\pard"));
    // Every row ends in \par\pard, so the split leaves one empty piece after the last row.
    randuri.removeLast();
    for (QString& rand : randuri)
        rand = RandVazut(rand);
    return randuri;
}

// Expected percentages are written with a decimal comma, which is replaced by the system locale's
// own sign so that the tests hold under any locale. The text may use a comma for nothing else.
QString Procent(const char* text)
{
    return QString::fromUtf8(text).replace(QLatin1Char(','), QLocale::system().decimalPoint());
}

// A text of the given UTF-16 code units, for those a string literal cannot hold.
QString Unitati(std::initializer_list<char16_t> unitati)
{
    QString text;
    // Units are appended unchecked, so noncharacters such as 0xFFFF arrive unchanged.
    for (char16_t u : unitati)
        text.append(QChar(u));
    return text;
}

} // namespace

// Qt Test runs the private slots as tests, with a slot named x_data supplying the rows for x. init
// runs before each row, not just once per test, so rows are independent of one another.
class TestFisa : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void primitiva_data();
    void primitiva();
    void textulNuEsteModificat();

    void exempluIntrebare();
    void exempluTotaluri();
    void exempluSituatiaCentralizata();
    void fisaCompletaOctetCuOctet();

    void datePersoanaGoale();
    void faraSectiuni();
    void sectiuneFaraTitlu();
    void celulaProcent_data();
    void celulaProcent();
    void unsprezeceSectiuni();
    void fisaEvaluariiDate();

    void textSigur_data();
    void textSigur();
    void textSigurInChestionar();
    void octeti_data();
    void octeti();

    void suprascrieFisierMaiLung();
    void scriereEsuata_data();
    void scriereEsuata();
    void folderFaraDreptDeScriere();

private:
    // Gives back the result of the save, which the caller has to check; m_text is set even when
    // the save fails.
    RezultatScriere salveaza(const QString& cale);

    // One folder for the whole run, removed with the test object. Tests that list a folder's
    // contents make their own, since files of earlier tests stay here.
    QTemporaryDir m_dir;
    // The text of the sheet saved last.
    QString m_text;
};

void TestFisa::init()
{
    // When this fails, Qt Test does not run the test that would follow.
    QVERIFY(m_dir.isValid());
    GolesteModelul();
    m_text.clear();
}

// Saves the evaluation's sheet to cale, its text kept for the checks.
RezultatScriere TestFisa::salveaza(const QString& cale)
{
    // The text is built separately from the save, which builds its own from the evaluation;
    // suprascrieFisierMaiLung checks that the two agree.
    m_text = ConstruiesteFisaRTF(ModelTest::Evaluarea());
    return SalveazaFisaRTF(ModelTest::Evaluarea(), cale);
}

// ---- Builder primitives ----

namespace
{

// One row of the table below: apel is run on a writer holding just the header, and adaugat is
// exactly what it must append, in Latin-1.
struct CazPrimitiva {
    const char* nume;
    std::function<void(ScriitorRTF&)> apel;
    const char* adaugat;
};

// Besides the plain calls, the rows fix the limits: an empty text still adds its blank, alignments
// 5 and -1 both fall to right, and box codes 11 and -1 add nothing. Font sizes are given in points
// and written in half-points, so 13 becomes \fs26.
const CazPrimitiva kPrimitive[] = {
    {"text gol", [](ScriitorRTF& s) { s.AdaugaTextRTF(QString()); }, " "},
    {"doua texte", [](ScriitorRTF& s) { s.AdaugaTextRTF("a"), s.AdaugaTextRTF("b"); }, " a b"},
    {"paragraf", [](ScriitorRTF& s) { s.ParagrafNouRTF(); }, "\\par\\pard"},
    {"aldin", [](ScriitorRTF& s) { s.SeteazaAldinRTF(true), s.SeteazaAldinRTF(false); }, "\\b\\b0"},
    {"cursiv", [](ScriitorRTF& s) { s.SeteazaCursivRTF(true), s.SeteazaCursivRTF(false); }, "\\i\\i0"},
    {"aliniere 0 1 2",
     [](ScriitorRTF& s) { s.SeteazaAliniereRTF(0), s.SeteazaAliniereRTF(1), s.SeteazaAliniereRTF(2); },
     "\\ql\\qc\\qr"},
    {"aliniere 5 -1", [](ScriitorRTF& s) { s.SeteazaAliniereRTF(5), s.SeteazaAliniereRTF(-1); }, "\\qr\\qr"},
    {"marime 8 9", [](ScriitorRTF& s) { s.SeteazaMarimeFontRTF(8), s.SeteazaMarimeFontRTF(9); },
     "\\fs16\\fs18"},
    {"marime 13 20", [](ScriitorRTF& s) { s.SeteazaMarimeFontRTF(13), s.SeteazaMarimeFontRTF(20); },
     "\\fs26\\fs40"},
    {"chenare 0..10",
     [](ScriitorRTF& s) {
         // Runs through all eleven box codes in one row, so their order is checked too: 0 is ─
         // (9472) and 10 is ┼ (9532).
         for (qint16 c = 0; c <= 10; ++c)
             s.AdaugaChenarRTF(c);
     },
     "\\u9472?\\u9474?\\u9484?\\u9488?\\u9492?\\u9496?\\u9500?\\u9508?\\u9516?\\u9524?\\u9532?"},
    {"chenare 11 -1", [](ScriitorRTF& s) { s.AdaugaChenarRTF(11), s.AdaugaChenarRTF(-1); }, ""},
    {"inchidere", [](ScriitorRTF& s) { s.InchideDocumentRTF(); }, "\\par}"},
};

} // namespace

void TestFisa::primitiva_data()
{
    QTest::addColumn<int>("caz");
    // The row carries an index, with which primitiva finds the call and its expected text in
    // kPrimitive.
    for (int i = 0; i < int(std::size(kPrimitive)); ++i)
        QTest::newRow(kPrimitive[i].nume) << i;
}

void TestFisa::primitiva()
{
    QFETCH(int, caz);
    ScriitorRTF s;
    s.IncepeDocumentRTF();
    // The header is compared alone first, so a fault in it is not blamed on the call under test.
    QCOMPARE(s.Text(), kAntet);
    kPrimitive[caz].apel(s);
    QCOMPARE(s.Text(), kAntet + QString::fromLatin1(kPrimitive[caz].adaugat));

    // A new document drops everything before it.
    s.IncepeDocumentRTF();
    QCOMPARE(s.Text(), kAntet);
}

void TestFisa::textulNuEsteModificat()
{
    // The summary table relies on passing a control word through.
    ScriitorRTF s;
    s.IncepeDocumentRTF();
    // Backslash, braces and ș come out as given, after the separating blank. Escaping typed text
    // is therefore not this method's work.
    s.AdaugaTextRTF(QStringLiteral("\\f1 {x} \u0219"));
    QCOMPARE(s.Text(), kAntet + QStringLiteral(" \\f1 {x} \u0219"));
}

// ---- Worked examples ----

void TestFisa::exempluIntrebare()
{
    ScriitorRTF s;
    // With 1 as the last argument the x lands on V2, while V1 gets a dot. The writer was never
    // started, so its text holds the question without the header.
    AdaugaIntrebareRTF(s, FaIntrebare("Q", {{"V1", 0}, {"V2", 1}}, 1));
    QCOMPARE(s.Text(), QStringLiteral("\\i0\\fs24\\b      Q\\par\\pard\\par\\pard"
                                      "\\i0\\fs40\\b         . \\b0\\fs24 V1\\par\\pard"
                                      "\\i0\\fs40\\b         x \\b0\\fs24 V2\\par\\pard"
                                      "\\par\\pard\\par\\pard\\par\\pard\\par\\pard"));
}

void TestFisa::exempluTotaluri()
{
    ScriitorRTF s;
    // The section scored 9 of 12, with the 75 percent handed in ready-made. The A after "Grad de
    // integrare" is the title's first letter.
    AdaugaTotaluriSectiuneRTF(s, SectiuneNotata("Aria 1", 9, 12, 75.0f));
    QCOMPARE(
        s.Text(),
        QStringLiteral("\\qc\\fs26\\b Punctaj maxim: \\b0 12 punct(e)   \\b Punctaj realizat: \\b0 9 "
                       "punct(e)   \\par\\pard") +
            QStringLiteral("\\qc\\b0\\fs20 ") + QString(108, QLatin1Char('-')) +
            QStringLiteral(
                "\\par\\pard"
                "\\qc\\fs28\\b Grad de integrare A: \\b0 75%\\par\\pard\\par\\pard\\par\\pard\\par\\pard"));
}

void TestFisa::exempluSituatiaCentralizata()
{
    IncarcaModel({SectiuneNotata("Aria A", 1, 2, 50.0f), SectiuneNotata("Bria B", 2, 2, 100.0f)});
    ScriitorRTF s;
    AdaugaSituatiaCentralizataRTF(s, ModelTest::Evaluarea());
    QCOMPARE(s.Text().toLatin1(), CitesteModel("situatia_centralizata.rtf"));

    // The heading column is 11 characters wide and each section's column 8, not counting the bars.
    const QStringList asteptat = {
        QStringLiteral("┌───────────┬────────┬────────┐"), QStringLiteral("│   ARIA    │   A.   │   B.   │"),
        QStringLiteral("├───────────┼────────┼────────┤"), QStringLiteral("│  GRAD DE  │        │        │"),
        QStringLiteral("│ INTEGRARE │  50%   │  100%  │"), QStringLiteral("│    (%)    │        │        │"),
        QStringLiteral("└───────────┴────────┴────────┘"),
    };
    // The writer is still open, so the document's end is added for TabelVazut to cut off.
    QCOMPARE(TabelVazut(s.Text() + QStringLiteral("\\par}")), asteptat);
}

void TestFisa::fisaCompletaOctetCuOctet()
{
    // The values go in by position and all are strings, so swapping two would still compile. The
    // date comes last here, though the sheet prints it before the name of whoever filled in the
    // form.
    ModelTest::Evaluarea().SeteazaPersoana({"Popescu", "Ana", "7", "Str. Lalelelor nr. 3, Cluj",
                                            "neuromotor, grad accentuat", "Ionescu Maria",
                                            "psiholog, CJRAE Cluj", "12.05.2005"});
    ModelTest::IncarcaModel(
        {ModelTest::SectiuneCuIntrebari("Autonomie personala",
                                        {{"Se imbraca singur?", {{"Nu", 0}, {"Cu ajutor", 1}, {"Da", 2}}},
                                         {"Mananca singur?", {{"Nu", 0}, {"Da", 2}}}}),
         ModelTest::SectiuneCuIntrebari("comunicare", {{"Vorbeste?", {{"Nu", 0}, {"Da", 1}}}})});
    // One inner list per section and one number per question, so the shape has to match the
    // sections loaded above.
    ModelTest::RaspundeSiPuncteaza({{2, 0}, {1}});

    const QString cale = m_dir.filePath("fisa.rtf");
    const RezultatScriere rezultat = salveaza(cale);
    QVERIFY2(rezultat.reusit, qPrintable(rezultat.motiv));
    QVERIFY(rezultat.motiv.isEmpty());
    // Comparing the bytes on disk covers layout, encoding and writing together.
    QCOMPARE(CitesteFisier(cale), CitesteModel("fisa_mica.rtf"));
}

// ---- Edge cases of the layout ----

void TestFisa::datePersoanaGoale()
{
    QVERIFY(salveaza(m_dir.filePath("goala.rtf")).reusit);
    // The labels stay when their values are empty. Of the two blanks after the name's \b0, the
    // first ends the control word and the second separates surname from first name.
    QVERIFY(m_text.contains("\\ql\\fs24 Nume si prenume: \\b0  \\par\\pard"
                            "\\b Varsta: \\b0  ani\\par\\pard"
                            "\\b Adresa: \\b0 \\par\\pard"
                            "\\b Tip si grad de handicap: \\b0 \\par\\pard\\par\\pard"
                            "\\b\\i Data completarii: \\b0\\i0 \\par\\pard"
                            "\\b\\i Numele, prenumele persoanei care a completat grila: \\b0\\i0 \\par\\pard"
                            "\\b\\i Functia si locul de munca: \\b0\\i0 \\par\\pard\\par\\pard\\par\\pard"));
}

void TestFisa::faraSectiuni()
{
    QVERIFY(salveaza(m_dir.filePath("fara.rtf")).reusit);
    // With no sections, the signature block is followed directly by the summary's title.
    const QString dupaSemnatura = QStringLiteral("\\qr\\b\\i Semnatura,") +
                                  QString("\\par\\pard").repeated(8) + QStringLiteral("\\ql\\i0") +
                                  QString("\\par\\pard").repeated(4) +
                                  QStringLiteral("\\qc\\fs40\\b Situatia Centralizata:\\par\\pard");
    QVERIFY(m_text.contains(dupaSemnatura));
    const QStringList asteptat = {
        QStringLiteral("┌───────────┐"), QStringLiteral("│   ARIA    │"), QStringLiteral("├───────────┤"),
        QStringLiteral("│  GRAD DE  │"), QStringLiteral("│ INTEGRARE │"), QStringLiteral("│    (%)    │"),
        QStringLiteral("└───────────┘"),
    };
    QCOMPARE(TabelVazut(m_text), asteptat);
    // The table's last corner, ┘, is followed by its paragraph end and then the end of the
    // document.
    QVERIFY(m_text.endsWith("\\u9496?\\par\\pard\\par}"));
}

void TestFisa::sectiuneFaraTitlu()
{
    IncarcaModel({SectiuneNotata(QString(), 1, 2, 50.0f)});
    QVERIFY(salveaza(m_dir.filePath("fara_titlu.rtf")).reusit);
    // An empty title still gets its formatting and its paragraph, so the totals below keep their
    // place.
    QVERIFY(
        m_text.contains("\\i\\fs32\\b \\par\\pard\\par\\pard\\qc\\fs26\\b Punctaj maxim: \\b0 2 punct(e)"));
    QVERIFY(m_text.contains("\\b Grad de integrare : \\b0 50%\\par"));
    // The header cell is one character short of its column.
    QCOMPARE(TabelVazut(m_text).at(1), QStringLiteral("│   ARIA    │   .   │"));
}

void TestFisa::celulaProcent_data()
{
    // The number in a row's name is the length of the percentage with its sign. Cells are 8
    // characters wide: "50%" gets 2 blanks before and 3 after, "66,67%" one on each side, and 7
    // characters just one before. At 8 characters nothing is written.
    QTest::addColumn<float>("procent");
    QTest::addColumn<QString>("celula");
    QTest::newRow("2: 0%") << 0.0f << "   0%   ";
    QTest::newRow("3: 50%") << 50.0f << "  50%   ";
    QTest::newRow("3: -5%") << -5.0f << "  -5%   ";
    QTest::newRow("4: 100%") << 100.0f << "  100%  ";
    QTest::newRow("5: 5,25%") << 5.25f << Procent("  5,25% ");
    QTest::newRow("6: 66,67%") << 200.0f / 3 << Procent(" 66,67% ");
    QTest::newRow("7: 327,67%") << 327.67f << Procent(" 327,67%");
    QTest::newRow("7: -66,67%") << -200.0f / 3 << Procent(" -66,67%");
    QTest::newRow("8: -100,25%") << -100.25f << QString();
}

void TestFisa::celulaProcent()
{
    QFETCH(float, procent);
    QFETCH(QString, celula);
    ScriitorRTF s;
    // Stands for the end of the escape before a cell. It shows that the cell follows directly,
    // without the blank that AdaugaTextRTF would put in.
    s.AdaugaLipitRTF(QStringLiteral("?"));
    AdaugaCelulaProcentRTF(s, SectiuneNotata("A", 0, 1, procent));
    QCOMPARE(s.Text(), QStringLiteral("?") + celula);
}

void TestFisa::unsprezeceSectiuni()
{
    QList<Sectiune> sectiuni;
    for (int i = 0; i < kMaxSectiuni; ++i)
        sectiuni << SectiuneNotata(QString(QChar(u'A' + i)) + "ria", qint16(i), 10, float(i * 10));
    // Gives the sixth section a percentage with decimals in place of its 50, before the list is
    // loaded.
    sectiuni[5].procent = 200.0f / 3;
    IncarcaModel(sectiuni);
    QVERIFY(salveaza(m_dir.filePath("mare.rtf")).reusit);

    const QStringList tabel = TabelVazut(m_text);
    QCOMPARE(tabel.size(), 7);
    // The heading column with its two bars takes 13 characters and each section 9 more, so eleven
    // sections give 13 + 99 = 112.
    for (const QString& rand : tabel)
        QCOMPARE(rand.size(), 112);
    // Row 4 holds the percentages. The bar after the heading column is at 12, and five sections of
    // 9 lead to the sixth one's left bar at 57; 10 characters take in both bars.
    QCOMPARE(tabel[4].mid(12 + 5 * 9, 10), Procent("│ 66,67% │"));
    QCOMPARE(m_text.count("\\qc\\fs28\\b Grad de integrare "), kMaxSectiuni);
}

// The sheet is that of the evaluation given, whatever the program's holds: the same bytes as
// the program's once it holds the same evaluation.
void TestFisa::fisaEvaluariiDate()
{
    // The shared evaluation gets different data on purpose, so anything taken from it by mistake
    // is visible in the sheet.
    IncarcaModel({SectiuneNotata("Aria pe ecran", 1, 2, 50.0f)});
    ModelTest::Evaluarea().SeteazaPersoana({"Ionescu", "Dan", "9", "", "", "", "", ""});
    Evaluare data;
    std::array<Sectiune, kMaxSectiuni> model{};
    model[0] = SectiuneNotata("Aria data", 3, 4, 75.0f);
    model[1] = SectiuneNotata("Bria data", 0, 4, 0.0f);
    data.IncarcaChestionar(model, 2);
    data.SeteazaPersoana({"Pop", "Ana", "7", "Cluj", "", "", "", ""});

    // Built directly, since salveaza works on the shared evaluation.
    const QString text = ConstruiesteFisaRTF(data);
    QVERIFY(text.contains("ARIA DATA") && text.contains("BRIA DATA") && text.contains("Pop Ana"));
    QVERIFY(!text.contains("ARIA PE ECRAN") && !text.contains("Ionescu"));
    QCOMPARE(TabelVazut(text).at(1), QStringLiteral("│   ARIA    │   A.   │   B.   │"));
    // Building a sheet from one evaluation must leave the other as it was.
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[0].nume, QStringLiteral("Aria pe ecran"));

    ModelTest::Evaluarea().IncarcaChestionar(model, 2);
    ModelTest::Evaluarea().SeteazaPersoana(data.Persoana());
    QCOMPARE(ConstruiesteFisaRTF(ModelTest::Evaluarea()), text);
}

// ---- Texts typed by the evaluator or read from the questionnaire ----

void TestFisa::textSigur_data()
{
    QTest::addColumn<QString>("tastat");
    QTest::addColumn<QByteArray>("scris");
    QTest::newRow("acolade") << "{a}" << QByteArray("\\{a\\}");
    QTest::newRow("cuvant de control") << "\\par" << QByteArray("\\\\par");
    QTest::newRow("cale") << "C:\\dosar" << QByteArray("C:\\\\dosar");
    // CR LF counts as one line break, while LF LF in the next row counts as two. The blank after
    // \line ends the control word and is not shown.
    QTest::newRow("CR LF") << "Str. A\r\nBl. 3" << QByteArray("Str. A\\line Bl. 3");
    QTest::newRow("LF, CR, LF LF") << "a\nb\rc\n\nd" << QByteArray("a\\line b\\line c\\line \\line d");
    // The tab becomes \tab, while control character 7 disappears.
    QTest::newRow("tab si control") << QString("a\tb") + QChar(7) + "c" << QByteArray("a\\tab bc");
    QTest::newRow("DEL") << QString("a") + QChar(0x7F) + "b" << QByteArray("a\\u127?b");
    QTest::newRow("a, i cu circumflex")
        << QStringLiteral("Brâu, Sîntion") << QByteArray("Br\xE2u, S\xEEntion");
    QTest::newRow("litere romanesti")
        << QStringLiteral("ș ț ă Ș Ț Ă") << QByteArray("\\u537? \\u539? \\u259? \\u536? \\u538? \\u258?");
    // A character beyond 16 bits is written as its two surrogates, each as a signed number: 0xD83D
    // is 55357, and 55357 - 65536 = -10179.
    QTest::newRow("emoji") << QStringLiteral("\U0001F600") << QByteArray("\\u-10179?\\u-8704?");
}

void TestFisa::textSigur()
{
    QFETCH(QString, tastat);
    QFETCH(QByteArray, scris);
    const QString cale = m_dir.filePath("text.rtf");
    const QList<std::pair<CampPersoana, QByteArray>> campuri = {
        {CampPersoana::Nume, "Nume si prenume: \\b0 "},
        {CampPersoana::Adresa, "Adresa: \\b0 "},
        {CampPersoana::TipHandicap, "Tip si grad de handicap: \\b0 "},
        {CampPersoana::FunctiaLocMunca, "Functia si locul de munca: \\b0\\i0 "},
    };
    for (const auto& [camp, eticheta] : campuri) {
        // init ran once for this row, but the loop saves four sheets, so the field set in the
        // previous pass has to be cleared here.
        GolesteModelul();
        ModelTest::SeteazaCamp(camp, tastat);
        QVERIFY(salveaza(cale).reusit);
        const QByteArray octeti = CitesteFisier(cale);
        // The name is followed by the blank that separates it from the (empty) first name.
        const QByteArray asteptat =
            eticheta + scris + (camp == CampPersoana::Nume ? " " : "") + "\\par\\pard";
        QVERIFY2(octeti.contains(asteptat), asteptat.constData());
        // The evaluator's text never ends the document early.
        QVERIFY(octeti.endsWith("\\par}"));
        // A typed brace must be written as \}, so the closing sequence occurs once, at the very
        // end.
        QCOMPARE(octeti.count("\\par}"), 1);
    }
}

void TestFisa::textSigurInChestionar()
{
    Sectiune s = SectiuneNotata("{ingrijire} si \\b", 1, 2, 50.0f);
    // The count has to be set along with the slot filled below it.
    s.nrIntrebari = 1;
    s.intrebari[0] = FaIntrebare("Spune \"{}\"?", {{"Da \\i", 1}, {"Nu}", 0}}, 0);
    IncarcaModel({s});
    QVERIFY(salveaza(m_dir.filePath("chestionar.rtf")).reusit);
    // The title is put in capitals as well as escaped: the typed \b ends as \\B, a backslash shown
    // as text and a letter.
    QVERIFY(m_text.contains("\\i\\fs32\\b \\{INGRIJIRE\\} SI \\\\B\\par"));
    QVERIFY(m_text.contains("\\b      Spune \"\\{\\}\"?\\par"));
    QVERIFY(m_text.contains("\\b0\\fs24 Da \\\\i\\par"));
    QVERIFY(m_text.contains("\\b0\\fs24 Nu\\}\\par"));
    QVERIFY(m_text.contains("\\b Grad de integrare \\{: \\b0 50%"));
    QCOMPARE(TabelVazut(m_text).at(1), QStringLiteral("│   ARIA    │   \\{.   │"));
}

void TestFisa::octeti_data()
{
    // The input here is finished RTF, so braces and backslashes pass through, unlike in textSigur.
    // Characters Windows-1252 can hold become single bytes, with the exceptions in the last two
    // rows.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("octeti");
    QTest::newRow("ascii") << "{\\rtf1 a}" << QByteArray("{\\rtf1 a}");
    QTest::newRow("latin-1") << QStringLiteral("âîÂÎ é ü") << QByteArray("\xE2\xEE\xC2\xCE \xE9 \xFC");
    QTest::newRow("zona 0x80") << QStringLiteral("€ „ ” –") << QByteArray("\x80 \x84 \x94 \x96");
    QTest::newRow("virgula dedesubt") << QStringLiteral("șțȘȚ") << QByteArray("\\u537?\\u539?\\u536?\\u538?");
    QTest::newRow("sedila") << QStringLiteral("şţ") << QByteArray("\\u351?\\u355?");
    QTest::newRow("chirilic") << QStringLiteral("Ж") << QByteArray("\\u1046?");
    QTest::newRow("peste 0x7FFF") << QStringLiteral("\uFFFD") << QByteArray("\\u-3?");
    QTest::newRow("peste BMP") << QStringLiteral("\U0001F600") << QByteArray("\\u-10179?\\u-8704?");
    // Bytes another reader may drop or read otherwise: DEL and the five Windows-1252 leaves undefined.
    QTest::newRow("octeti nedefiniti") << Unitati({0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D})
                                       << QByteArray("\\u127?\\u129?\\u141?\\u143?\\u144?\\u157?");
    // U+0080 must not become byte 0x80, which means € in Windows-1252, so it is escaped.
    QTest::newRow("C1 si necaractere")
        << Unitati({0x80, 0x9F, 0xFDD0, 0xFFFE, 0xFFFF}) << QByteArray("\\u128?\\u159?\\u-560?\\u-2?\\u-1?");
}

void TestFisa::octeti()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, octeti);
    QCOMPARE(OctetiRTF(text), octeti);
}

// ---- Writing the file ----

void TestFisa::suprascrieFisierMaiLung()
{
    QTemporaryDir dir;
    const QString cale = dir.filePath("vechi.rtf");
    QFile vechi(cale);
    QVERIFY(vechi.open(QIODevice::WriteOnly));
    // Longer than the sheet, so any part of the old content left behind would spoil the
    // comparison.
    vechi.write(QByteArray(100000, 'x'));
    vechi.close();

    QVERIFY(salveaza(cale).reusit);
    const QByteArray octeti = CitesteFisier(cale);
    QCOMPARE(octeti, OctetiRTF(m_text));
    QVERIFY(octeti.startsWith(kAntet.toLatin1()));
    QVERIFY(octeti.endsWith("\\par}"));
    // Hidden files are listed too, so a temporary file left by the save would be noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"vechi.rtf"});
}

void TestFisa::scriereEsuata_data()
{
    // motiv is just a fragment of the expected message; scriereEsuata checks its beginning and end
    // separately.
    QTest::addColumn<QString>("relativ");
    QTest::addColumn<QString>("motiv");
    QTest::newRow("folder inexistent") << "nu_exista/fisa.rtf"
                                       << "folderul nu exista";
    // The direct parent, fisier.txt/sub, does not exist. In the next row the parent does exist but
    // is a file, which has its own message.
    QTest::newRow("sub un fisier") << "fisier.txt/sub/fisa.rtf"
                                   << "folderul nu exista";
    QTest::newRow("fisier in loc de folder") << "fisier.txt/fisa.rtf"
                                             << "este un fisier, nu un folder";
    QTest::newRow("cale de folder") << "folder"
                                    << "exista deja un folder cu acest nume";
}

void TestFisa::scriereEsuata()
{
    QFETCH(QString, relativ);
    QFETCH(QString, motiv);
    QTemporaryDir dir;
    // The file and the folder must exist before the save, as the rows of scriereEsuata_data refer
    // to them by name.
    QFile fisier(dir.filePath("fisier.txt"));
    QVERIFY(fisier.open(QIODevice::WriteOnly));
    fisier.write("continut");
    fisier.close();
    QVERIFY(QDir(dir.path()).mkdir("folder"));

    IncarcaModel({SectiuneNotata("Aria", 1, 2, 50.0f)});
    const QString cale = dir.filePath(relativ);
    const RezultatScriere rezultat = salveaza(cale);
    QVERIFY(!rezultat.reusit);
    QVERIFY2(rezultat.motiv.startsWith(QStringLiteral("Fisierul '%1' nu a putut fi scris: ").arg(cale)),
             qPrintable(rezultat.motiv));
    QVERIFY2(rezultat.motiv.contains(motiv), qPrintable(rezultat.motiv));
    QVERIFY(rezultat.motiv.endsWith('.'));
    // Asks for a file rather than for existence, because in the last row the path is a folder that
    // was there before.
    QVERIFY(!QFileInfo(cale).isFile());
    // Nothing half-written is left behind, and what was there is untouched.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{"fisier.txt", "folder"}));
    QCOMPARE(CitesteFisier(dir.filePath("fisier.txt")), QByteArray("continut"));
    QVERIFY(QDir(dir.filePath("folder")).isEmpty());
}

void TestFisa::folderFaraDreptDeScriere()
{
    if (geteuid() == 0)
        QSKIP("running as root: folder permissions do not stop root from writing");
    QTemporaryDir dir;
    const QString folder = dir.filePath("protejat");
    QVERIFY(QDir(dir.path()).mkdir("protejat"));
    // The folder can still be entered and listed, but nothing can be created in it.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));

    const QString cale = folder + "/fisa.rtf";
    const RezultatScriere rezultat = salveaza(cale);
    // Permissions are restored before the checks, because a failed QVERIFY leaves the function at
    // once and a protected folder with something in it could not be removed.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!rezultat.reusit);
    QVERIFY2(rezultat.motiv.contains("nu aveti dreptul sa scrieti in acest folder"),
             qPrintable(rezultat.motiv));
    QVERIFY(QDir(folder).isEmpty());
}

// Runs without a GUI application, so no display is needed. The .moc file is included because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestFisa)
#include "test_fisa.moc"
