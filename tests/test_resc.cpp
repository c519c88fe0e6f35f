// velmora-resc: encoding questionnaires into resc.dat, decoding and checking them,
// and the bundled questionnaire itself.
#include "CaiTest.h"
#include "ModelTest.h"
#include "evaluare/Evaluare.h"
#include "evaluare/IncarcareChestionar.h"
#include "questionnaire/ChestionarJson.h"
#include "questionnaire/TipulSectiune.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace
{

// sectiuni sections of intrebari questions of variante variants; variant k earns k points.
ChestionarFisier chestionar(int sectiuni, int intrebari, int variante)
{
    ChestionarFisier c;
    for (int i = 0; i < sectiuni; ++i) {
        SectiuneFisier s{QStringLiteral("Sectiunea %1").arg(i + 1), {}};
        for (int j = 0; j < intrebari; ++j) {
            IntrebareFisier q{QStringLiteral("Intrebarea %1?").arg(j + 1), {}};
            // Points run from 0 to variante - 1, so the highest total of a section is intrebari *
            // (variante - 1): 9 for three questions of four variants, and 0 when each question has
            // a single variant.
            for (int k = 0; k < variante; ++k)
                q.variante.append({QStringLiteral("Varianta %1").arg(k + 1), k});
            s.intrebari.append(q);
        }
        c.append(s);
    }
    return c;
}

// A file that cannot be opened gives the same empty array as an empty file, so callers compare or
// parse the content instead of testing for success.
QByteArray citeste(const QString& cale)
{
    QFile f(cale);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces whatever the file held. The file is closed on return, so its bytes are out of the
// buffer before a test starts the program on it; a short write gives false.
bool scrie(const QString& cale, const QByteArray& continut)
{
    QFile f(cale);
    return f.open(QIODevice::WriteOnly) && f.write(continut) == continut.size();
}

// Rows use it for questionnaires that are valid JSON but that the encoder must refuse, such as one
// with 22 questions in a section.
QByteArray jsonDin(const ChestionarFisier& c)
{
    return ScrieJson(c);
}

// A code of -1 means that the program did not start, crashed or ran out of time. It cannot be
// mistaken for the 0, 1 or 2 that the tests expect.
struct Rulare {
    int cod = -1;
    QByteArray iesire;
    QString erori;
};

// Starts velmora-resc and waits up to 60 seconds for it. The wait also collects what the program
// prints, so long output cannot fill the pipe and block it. Standard output is kept as raw bytes
// because decode prints JSON there; the errors are read as UTF-8 to be compared with the messages.
Rulare ruleaza(const QStringList& argumente)
{
    QProcess p;
    p.start(CaiTest::Cale("VELMORA_RESC_EXE"), argumente);
    Rulare r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.cod = p.exitCode();
    r.iesire = p.readAllStandardOutput();
    r.erori = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Worked out during static initialisation, before the application object exists and before
// initTestCase changes the current folder.
const QString kJsonInclus = CaiTest::Cale("VELMORA_CHESTIONAR_JSON");

} // namespace

// The first tests call the encoding, JSON and limit functions directly, the middle two take the
// bundled questionnaire through them, and the last ones run the built program and judge it by exit
// code, standard output and error text. The codes are 0 for success, 1 for a refused file and 2
// for a wrong command line.
class TestResc : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void codificaFormatulExact();
    void codificaRefuza_data();
    void codificaRefuza();
    void citesteJsonEsec_data();
    void citesteJsonEsec();
    void verificaLimite_data();
    void verificaLimite();

    void chestionarulInclusDusSiIntors();
    void chestionarulInclusEsteUtilizabil();

    void encodeRefuzaFaraFisier_data();
    void encodeRefuzaFaraFisier();
    void encodeDecodeCheck();
    void checkEsec_data();
    void checkEsec();
    void utilizareGresita();

private:
    // Shared by the whole class and used as the current folder. Tests that list what the program
    // left behind make a folder of their own, so files from other tests cannot disturb the list.
    QTemporaryDir m_dir;
};

void TestResc::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The runs in utilizareGresita pass bare names such as a.json, which the child process
    // resolves against this folder and not against the one the test was started from.
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

// Quoted fields, CR LF, Windows-1252 bytes moved down by the key of their level.
void TestResc::codificaFormatulExact()
{
    // Chosen to reach each part of the format: a comma and a blank inside a text, a character
    // above 127, negative points and a section without questions.
    const ChestionarFisier c{
        {QStringLiteral("Ab"),
         {{QStringLiteral("Cd?"), {{QStringLiteral("E, f"), 0}, {QStringLiteral("\u20AC"), -3}}}}},
        {QStringLiteral("Gol"), {}}};
    QByteArray octeti;
    QString eroare;
    QVERIFY2(CodificaChestionar(c, octeti, eroare), qPrintable(eroare));
    QByteArray asteptat;
    // Only the text between the quotes is shifted; quotes, counts, points and line ends are
    // written plainly. With key 2, 'A' (65) becomes 63, which is '?', and 'b' (98) becomes 96. The
    // number after the title is its count of questions.
    asteptat += QByteArray("\"") + char('A' - kCheieSectiune) + char('b' - kCheieSectiune) + "\"\r\n1\r\n";
    asteptat += QByteArray("\"") + char('C' - kCheieIntrebare) + char('d' - kCheieIntrebare) +
                char('?' - kCheieIntrebare) + "\"\r\n2\r\n";
    // The comma of the text is shifted with the rest (44 - 8 = 36, a '$') and stays inside the
    // quotes, so it cannot be taken for the one that separates the text from its points.
    asteptat += QByteArray("\"") + char('E' - kCheieVarianta) + char(',' - kCheieVarianta) +
                char(' ' - kCheieVarianta) + char('f' - kCheieVarianta) + "\",0\r\n";
    // The euro sign is U+20AC in the QString but the single byte 0x80 in Windows-1252, so the
    // shift starts from 128: 128 - 8 = 120.
    asteptat += QByteArray("\"") + char(0x80 - kCheieVarianta) + "\",-3\r\n";
    // A section without questions still writes its count, 0, and nothing after it.
    asteptat += QByteArray("\"") + char('G' - kCheieSectiune) + char('o' - kCheieSectiune) +
                char('l' - kCheieSectiune) + "\"\r\n0\r\n";
    QCOMPARE(octeti, asteptat);
}

void TestResc::codificaRefuza_data()
{
    QTest::addColumn<ChestionarFisier>("chestionar");
    QTest::addColumn<QString>("motiv");

    // The three helpers put the text in different places so that the numbers in the message are
    // tested too: here it is section 1.
    const auto cuTitlu = [](const QString& t) {
        ChestionarFisier c = chestionar(1, 1, 2);
        c[0].titlu = t;
        return c;
    };
    // Question 2 of section 1; index 1 in the list is reported as 2.
    const auto cuIntrebare = [](const QString& t) {
        ChestionarFisier c = chestionar(1, 2, 2);
        c[0].intrebari[1].text = t;
        return c;
    };
    // Indexes 1, 0 and 2 must come out as "sectiunea 2, intrebarea 1, varianta 3", since the
    // messages count from 1.
    const auto cuVarianta = [](const QString& t) {
        ChestionarFisier c = chestionar(2, 1, 3);
        c[1].intrebari[0].variante[2].text = t;
        return c;
    };

    QTest::newRow("ghilimele in titlu")
        << cuTitlu(QStringLiteral("Un \"titlu\""))
        << QStringLiteral("sectiunea 1: textul 'Un \"titlu\"' nu poate fi stocat: "
                          "contine ghilimele (\") la pozitia 4");
    QTest::newRow("ghilimele in intrebare")
        << cuIntrebare(QStringLiteral("\"")) << QStringLiteral("sectiunea 1, intrebarea 2: textul");
    QTest::newRow("ghilimele in varianta")
        << cuVarianta(QStringLiteral("a\"")) << QStringLiteral("contine ghilimele");
    QTest::newRow("LF in intrebare") << cuIntrebare(QStringLiteral("Doua\nlinii"))
                                     << QStringLiteral("contine un sfarsit de linie la pozitia 5");
    QTest::newRow("CR in varianta") << cuVarianta(QStringLiteral("Doua\rlinii"))
                                    << QStringLiteral("sectiunea 2, intrebarea 1, varianta 3: textul");
    // A harmless character can turn into a delimiter: '$' is 36, and 36 - 2 = 34 is the double
    // quote, which would close the field early. '#' (35 - 1) and '*' (42 - 8) do the same at the
    // other two levels.
    QTest::newRow("'$' in titlu devine ghilimele")
        << cuTitlu(QStringLiteral("10 $"))
        << QStringLiteral(
               "caracterul '$' (pozitia 4) nu poate fi stocat cu cheia 2: deplasat devine ghilimele");
    QTest::newRow("'#' in intrebare devine ghilimele")
        << cuIntrebare(QStringLiteral("Nr. #3"))
        << QStringLiteral(
               "caracterul '#' (pozitia 5) nu poate fi stocat cu cheia 1: deplasat devine ghilimele");
    QTest::newRow("'*' in varianta devine ghilimele")
        << cuVarianta(QStringLiteral("*"))
        << QStringLiteral(
               "caracterul '*' (pozitia 1) nu poate fi stocat cu cheia 8: deplasat devine ghilimele");
    // 12 - 2 = 10, a line feed, which would split the record; in the next row 14 - 1 = 13 is a
    // carriage return.
    QTest::newRow("0x0C in titlu devine LF")
        << cuTitlu(QStringLiteral("a\x0C")) << QStringLiteral("cu cheia 2: deplasat devine sfarsit de linie");
    QTest::newRow("0x0E in intrebare devine CR")
        << cuIntrebare(QStringLiteral("\x0E"))
        << QStringLiteral("cu cheia 1: deplasat devine sfarsit de linie");
    // 1 - 2 = -1 fits in no byte. The variant row below has the same result with 7 - 8.
    QTest::newRow("sub 0 in titlu") << cuTitlu(QStringLiteral("\x01"))
                                    << QStringLiteral(
                                           "caracterul cu codul 1 (pozitia 1) iese din intervalul 0..255 "
                                           "cand este deplasat cu cheia 2");
    QTest::newRow("sub 0 in varianta")
        << cuVarianta(QStringLiteral("ab\x07"))
        << QStringLiteral("caracterul cu codul 7 (pozitia 3) iese din intervalul");
    // One character over the limit.
    QTest::newRow("501 caractere") << cuIntrebare(QString(501, QLatin1Char('a')))
                                   << QStringLiteral(
                                          "sectiunea 1, intrebarea 2: textul are 501 de caractere, cel "
                                          "mult 500 sunt permise");
    QTest::newRow("diacritice") << cuTitlu(QStringLiteral("Sanatate \u0219i igiena"))
                                << QStringLiteral(
                                       "caracterul '\u0219' (pozitia 10) nu exista in pagina de cod "
                                       "Windows-1252");
    // This character takes two UTF-16 units in a QString, so the row checks only the reason and
    // not how the message shows the character.
    QTest::newRow("in afara BMP") << cuVarianta(QStringLiteral("\U0001F600"))
                                  << QStringLiteral("nu exista in pagina de cod Windows-1252");
    // Each of the last three rows is one over what the reader can hold. These limits are not those
    // of VerificaLimite: nine sections can be encoded, yet the check refuses them.
    QTest::newRow("12 sectiuni") << chestionar(12, 1, 2)
                                 << QStringLiteral(
                                        "chestionarul are prea multe sectiuni (12), programul poate citi "
                                        "cel mult 11");
    QTest::newRow("22 de intrebari") << chestionar(1, 22, 2)
                                     << QStringLiteral(
                                            "sectiunea 1: prea multe intrebari (22), programul poate citi "
                                            "cel mult 21");
    QTest::newRow("9 variante") << chestionar(1, 1, 9)
                                << QStringLiteral(
                                       "sectiunea 1, intrebarea 1: prea multe variante (9), programul "
                                       "poate citi cel mult 8");
}

void TestResc::codificaRefuza()
{
    // The fetched variable hides the helper function of the same name in this scope.
    QFETCH(ChestionarFisier, chestionar);
    QFETCH(QString, motiv);
    QByteArray octeti;
    QString eroare;
    QVERIFY(!CodificaChestionar(chestionar, octeti, eroare));
    // The rows hold only the telling part of the message, so it is searched for and not compared
    // whole.
    QVERIFY2(eroare.contains(motiv), qPrintable(eroare));
}

void TestResc::citesteJsonEsec_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("motiv");

    // The row stops before the character number, which depends on the JSON parser.
    QTest::newRow("JSON invalid") << QByteArray("{\"sections\": [")
                                  << QStringLiteral("JSON invalid la caracterul");
    QTest::newRow("fara sections") << QByteArray("{}")
                                   << QStringLiteral(
                                          "documentul: campul \"sections\" lipseste sau nu este o lista");
    QTest::newRow("titlu numeric") << QByteArray(R"({"sections":[{"title":3,"questions":[]}]})")
                                   << QStringLiteral(
                                          "sectiunea 1: campul \"title\" lipseste sau nu este un text");
    QTest::newRow("fara variants")
        << QByteArray(R"({"sections":[{"title":"A","questions":[{"text":"Q"}]}]})")
        << QStringLiteral("sectiunea 1, intrebarea 1: campul \"variants\" lipseste sau nu este o lista");
    QTest::newRow("varianta fara text")
        << QByteArray(R"({"sections":[{"title":"A","questions":[{"text":"Q","variants":[{"points":1}]}]}]})")
        << QStringLiteral("sectiunea 1, intrebarea 1, varianta 1: campul \"text\" lipseste");
    // Points must be whole and fit in 16 bits. 40000 and -32769 fall outside, the second by one;
    // 1e52 and -1e300 are whole numbers too large for any integer type, so the range has to be
    // tested on the double, before a conversion that would be undefined.
    for (const char* puncte : {"1.5", "40000", "-32769", "\"3\"", "null", "1e52", "-1e300"}) {
        QTest::addRow("puncte %s", puncte)
            << QByteArray(
                   R"({"sections":[{"title":"A","questions":[{"text":"Q","variants":[{"text":"V","points":)" +
                   QByteArray(puncte) + "}]}]}]}")
            << QStringLiteral(
                   "sectiunea 1, intrebarea 1, varianta 1: campul \"points\" trebuie sa fie un numar "
                   "intreg intre -32768 si 32767");
    }
}

void TestResc::citesteJsonEsec()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, motiv);
    // Starts with one section so that a reader which cleared or filled its result before failing
    // would be noticed.
    ChestionarFisier c = chestionar(1, 1, 1);
    QString eroare;
    QVERIFY(!CitesteJson(json, c, eroare));
    QVERIFY2(eroare.contains(motiv), qPrintable(eroare));
    QCOMPARE(c.size(), 1); // untouched
}

void TestResc::verificaLimite_data()
{
    QTest::addColumn<ChestionarFisier>("chestionar");
    QTest::addColumn<QStringList>("probleme");

    // 8 sections of 3 questions with 0..3 points: a maximum of 9 each.
    QTest::newRow("8 sectiuni, utilizabil") << chestionar(8, 3, 4) << QStringList();
    QTest::newRow("9 sectiuni") << chestionar(9, 3, 4)
                                << QStringList{QStringLiteral(
                                       "chestionarul are 9 sectiuni, fereastra principala arata cel mult 8")};
    QTest::newRow("nicio sectiune") << ChestionarFisier()
                                    << QStringList{QStringLiteral("chestionarul nu are nicio sectiune")};

    // The variants earn 0 and 327, so the maximum is exactly the highest value allowed and nothing
    // is reported.
    ChestionarFisier maxim327 = chestionar(1, 1, 2);
    maxim327[0].intrebari[0].variante[1].puncte = 327;
    QTest::newRow("maxim 327") << maxim327 << QStringList();

    // One point more breaks two rules at once, and both must be reported: the maximum itself and
    // the range of scores a child can reach.
    ChestionarFisier maxim328 = maxim327;
    maxim328[0].intrebari[0].variante[1].puncte = 328;
    QTest::newRow("maxim 328")
        << maxim328
        << QStringList{QStringLiteral("sectiunea 1 ('Sectiunea 1'): punctajul maxim este 328, "
                                      "trebuie sa fie intre 1 si 327"),
                       QStringLiteral("sectiunea 1 ('Sectiunea 1'): punctajul realizat poate fi "
                                      "intre 0 si 328, procentul se poate calcula doar intre "
                                      "-327 si 327")};

    // The only variant of each question earns 0. The reachable range is 0 to 0, which is allowed,
    // so just the maximum is reported.
    QTest::newRow("maxim 0") << chestionar(1, 2, 1)
                             << QStringList{
                                    QStringLiteral("sectiunea 1 ('Sectiunea 1'): punctajul maxim este 0, "
                                                   "trebuie sa fie intre 1 si 327")};
    ChestionarFisier faraIntrebari = chestionar(2, 1, 2);
    faraIntrebari[1].intrebari.clear();
    QTest::newRow("sectiune fara intrebari")
        << faraIntrebari
        << QStringList{QStringLiteral(
               "sectiunea 2 ('Sectiunea 2'): punctajul maxim este 0, trebuie sa fie intre 1 si 327")};

    // The variants earn -328 and 1. The maximum of 1 is fine, but the negative points and the
    // lowest reachable score are two separate problems, listed in this order.
    ChestionarFisier negativ = chestionar(1, 1, 2);
    negativ[0].intrebari[0].variante[0].puncte = -328;
    QTest::newRow("punctaj negativ, realizat sub -327")
        << negativ
        << QStringList{
               QStringLiteral(
                   "sectiunea 1 ('Sectiunea 1'), intrebarea 1, varianta 1: punctaj negativ (-328)"),
               QStringLiteral("sectiunea 1 ('Sectiunea 1'): punctajul realizat poate fi intre -328 si 1, "
                              "procentul se poate calcula doar intre -327 si 327")};
    // The question without variants adds nothing, while the other still gives 0 to 2 points, so
    // the section has a valid maximum of 2.
    ChestionarFisier faraVariante = chestionar(1, 2, 3);
    faraVariante[0].intrebari[1].variante.clear();
    QTest::newRow("intrebare fara variante") << faraVariante << QStringList();
}

void TestResc::verificaLimite()
{
    QFETCH(ChestionarFisier, chestionar);
    QFETCH(QStringList, probleme);
    // The whole list is compared, so an extra problem, a lacking one or a changed order fails the
    // row.
    QCOMPARE(VerificaLimite(chestionar), probleme);
}

// The bundled questionnaire survives encoding, the program's reader and decoding,
// and the resc.dat of the build is its encoding.
void TestResc::chestionarulInclusDusSiIntors()
{
    const QByteArray json = citeste(kJsonInclus);
    ChestionarFisier c;
    QString eroare;
    QVERIFY2(CitesteJson(json, c, eroare), qPrintable(eroare));
    QByteArray octeti;
    QVERIFY2(CodificaChestionar(c, octeti, eroare), qPrintable(eroare));
    // Compared byte for byte, so a resc.dat left from an older JSON or encoder fails here.
    QCOMPARE(citeste(CaiTest::Cale("VELMORA_BUILD_DIR", "/resc.dat")), octeti);

    const QString cale = m_dir.filePath(QStringLiteral("dus-intors.dat"));
    QVERIFY(scrie(cale, octeti));
    // Goes through the reader that fills the program's model, not through a decoder of the test's
    // own, so the encoder and the program have to agree on the format.
    CitesteChestionar(ModelTest::Evaluarea(), cale);
    // Parsed documents are compared, because spacing and the order of keys may differ between the
    // bundled file and what ScrieJson writes.
    QCOMPARE(QJsonDocument::fromJson(ScrieJson(ChestionarDinSectiuni(ModelTest::Evaluarea().Sectiuni(),
                                                                     ModelTest::Evaluarea().NrSectiuni()))),
             QJsonDocument::fromJson(json));
}

// Eight areas with distinct letters, each scorable, texts without diacritics.
void TestResc::chestionarulInclusEsteUtilizabil()
{
    ChestionarFisier c;
    QString eroare;
    QVERIFY2(CitesteJson(citeste(kJsonInclus), c, eroare), qPrintable(eroare));
    QCOMPARE(c.size(), 8);
    QCOMPARE(VerificaLimite(c), QStringList());
    QSet<QChar> litere;
    // Accepts printable ASCII only, from the blank to '~', and refuses an empty text. The title
    // check therefore has to come before at(0) reads the first letter.
    const auto fara_diacritice = [](const QString& t) {
        return !t.isEmpty() &&
               std::all_of(t.begin(), t.end(), [](QChar ch) { return ch >= u' ' && ch <= u'~'; });
    };
    for (const SectiuneFisier& s : c) {
        QVERIFY2(fara_diacritice(s.titlu), qPrintable(s.titlu));
        litere.insert(s.titlu.at(0));
        QVERIFY2(s.intrebari.size() >= 4 && s.intrebari.size() <= 12, qPrintable(s.titlu));
        for (const IntrebareFisier& q : s.intrebari) {
            QVERIFY2(fara_diacritice(q.text), qPrintable(q.text));
            QVERIFY2(q.variante.size() >= 2 && q.variante.size() <= 6, qPrintable(q.text));
            for (const VariantaFisier& v : q.variante) {
                QVERIFY2(fara_diacritice(v.text), qPrintable(v.text));
                QVERIFY(v.puncte >= 0);
            }
        }
    }
    // A set keeps one of each, so eight letters for eight sections means that no two titles begin
    // alike.
    QCOMPARE(litere.size(), 8);
}

void TestResc::encodeRefuzaFaraFisier_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("existaDeja");
    QTest::addColumn<QString>("motiv");

    ChestionarFisier ghilimele = chestionar(1, 1, 2);
    ghilimele[0].intrebari[0].text = QStringLiteral("Spune \"da\"?");
    QTest::newRow("ghilimele") << jsonDin(ghilimele) << false
                               << QStringLiteral(
                                      "sectiunea 1, intrebarea 1: textul 'Spune \"da\"?' nu poate fi "
                                      "stocat: contine ghilimele");
    // The output file exists before the run, so the refusal must come before the program opens it
    // for writing, or must leave it as it was.
    QTest::newRow("ghilimele, resc.dat existent pastrat")
        << jsonDin(ghilimele) << true << QStringLiteral("contine ghilimele");
    QTest::newRow("22 de intrebari") << jsonDin(chestionar(1, 22, 2)) << false
                                     << QStringLiteral("prea multe intrebari (22)");
    QTest::newRow("JSON invalid") << QByteArray("{") << false << QStringLiteral("JSON invalid");
    // An empty JSON column tells the test to create no input file at all.
    QTest::newRow("fisier JSON lipsa") << QByteArray() << false << QStringLiteral("nu pot deschide");
}

// A refused questionnaire leaves no resc.dat behind, nor touches an existing one.
void TestResc::encodeRefuzaFaraFisier()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, existaDeja);
    QFETCH(QString, motiv);

    QTemporaryDir dir;
    const QString intrare = dir.filePath(QStringLiteral("chestionar.json"));
    const QString iesire = dir.filePath(QStringLiteral("resc.dat"));
    if (!json.isEmpty())
        QVERIFY(scrie(intrare, json));
    if (existaDeja)
        QVERIFY(scrie(iesire, "vechi"));

    const Rulare r = ruleaza({QStringLiteral("encode"), intrare, iesire});
    // 1 stands for a refused input; a wrong command line gives 2.
    QCOMPARE(r.cod, 1);
    QVERIFY2(r.erori.startsWith(QStringLiteral("velmora-resc: ")), qPrintable(r.erori));
    QVERIFY2(r.erori.contains(motiv), qPrintable(r.erori));
    QVERIFY(r.iesire.isEmpty());
    // The folder holds nothing but what this row put there, so a half-written or temporary output
    // beside resc.dat would show up too. The list comes sorted by name, which fixes the order
    // compared below.
    const QStringList ramase = QDir(dir.path()).entryList(QDir::Files);
    if (existaDeja) {
        QCOMPARE(citeste(iesire), QByteArray("vechi"));
        QCOMPARE(ramase, (QStringList{QStringLiteral("chestionar.json"), QStringLiteral("resc.dat")}));
    } else {
        QCOMPARE(ramase, json.isEmpty() ? QStringList() : QStringList{QStringLiteral("chestionar.json")});
    }
}

void TestResc::encodeDecodeCheck()
{
    QTemporaryDir dir;
    const QString dat = dir.filePath(QStringLiteral("resc.dat"));
    // The file encoded here is the input of the two runs after it, so a failed encode ends the
    // test at once with the program's own message.
    Rulare r = ruleaza({QStringLiteral("encode"), kJsonInclus, dat});
    QVERIFY2(r.cod == 0, qPrintable(r.erori));

    r = ruleaza({QStringLiteral("decode"), dat});
    QVERIFY2(r.cod == 0, qPrintable(r.erori));
    QCOMPARE(QJsonDocument::fromJson(r.iesire), QJsonDocument::fromJson(citeste(kJsonInclus)));

    r = ruleaza({QStringLiteral("check"), dat});
    QVERIFY2(r.cod == 0, qPrintable(r.erori));
    QCOMPARE(QString::fromUtf8(r.iesire),
             dat + QStringLiteral(": 8 sectiuni, chestionarul poate fi folosit.\n"));
}

void TestResc::checkEsec_data()
{
    QTest::addColumn<QByteArray>("continut");
    QTest::addColumn<QString>("comanda");
    QTest::addColumn<QString>("motiv");

    // The result of the encoder is not looked at here, so the rows must stay within its limits: 9
    // sections is under 11, though over the 8 that the check allows.
    const auto codificat = [](const ChestionarFisier& c) {
        QByteArray octeti;
        QString eroare;
        CodificaChestionar(c, octeti, eroare);
        return octeti;
    };
    QTest::newRow("9 sectiuni") << codificat(chestionar(9, 1, 2)) << QStringLiteral("check")
                                << QStringLiteral("chestionarul are 9 sectiuni");
    QTest::newRow("maxim 0") << codificat(chestionar(1, 1, 1)) << QStringLiteral("check")
                             << QStringLiteral("punctajul maxim este 0");
    // An empty file is read without error as zero sections, and it is the check that refuses it.
    QTest::newRow("fisier gol") << QByteArray() << QStringLiteral("check")
                                << QStringLiteral("chestionarul nu are nicio sectiune");
    QTest::newRow("fisier care nu poate fi citit, check")
        << QByteArray("\"S\"\r\nabc\r\n") << QStringLiteral("check")
        << QStringLiteral(
               "la linia 2, campul 'numarul de intrebari al sectiunii 1': valoarea 'abc' nu este un numar "
               "intreg.");
    // The file ends after the title, where the number of questions is due.
    QTest::newRow("fisier care nu poate fi citit, decode")
        << QByteArray("\"S\"\r\n") << QStringLiteral("decode") << QStringLiteral("fisierul se termina");
    QTest::newRow("fisier lipsa, check")
        << QByteArray() << QStringLiteral("check") << QStringLiteral("nu poate fi deschis");
}

// Only a fully usable file passes the check; every problem is reported.
void TestResc::checkEsec()
{
    QFETCH(QByteArray, continut);
    QFETCH(QString, comanda);
    QFETCH(QString, motiv);

    QTemporaryDir dir;
    const QString dat = dir.filePath(QStringLiteral("resc.dat"));
    // The name of the row decides, not its content: "fisier gol" also has empty content but needs
    // the file to exist.
    if (!QByteArray(QTest::currentDataTag()).startsWith("fisier lipsa"))
        QVERIFY(scrie(dat, continut));
    const Rulare r = ruleaza({comanda, dat});
    QCOMPARE(r.cod, 1);
    // Problems go to standard error alone, so a failed decode never prints part of a JSON
    // document.
    QVERIFY(r.iesire.isEmpty());
    QVERIFY2(r.erori.contains(motiv), qPrintable(r.erori));
}

void TestResc::utilizareGresita()
{
    // No command at all, encode without its output file, and a command the program does not know.
    for (const QStringList& argumente :
         {QStringList(), QStringList{QStringLiteral("encode"), QStringLiteral("a.json")},
          QStringList{QStringLiteral("verifica"), QStringLiteral("resc.dat")}}) {
        const Rulare r = ruleaza(argumente);
        QCOMPARE(r.cod, 2);
        QVERIFY2(r.erori.startsWith(QStringLiteral("Utilizare:")), qPrintable(r.erori));
    }
}

// No windows are opened, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestResc)
#include "test_resc.moc"
