// The questionnaire file reader, the text decoder and the reset for a new sheet.
#include "ModelTest.h"
#include "evaluare/Evaluare.h"
#include "evaluare/IncarcareChestionar.h"
#include "questionnaire/TipulSectiune.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Model = std::array<Sectiune, kMaxSectiuni>;

namespace
{

// The stored form of a clear Windows-1252 text: each byte moved down by the key.
QByteArray stocat(const QByteArray& clar, qint16 cheie)
{
    // Each byte passes through unsigned char so that values from 0x80 up stay positive before the
    // key is taken off. The cast back keeps the low eight bits, so a clear byte smaller than the
    // key wraps: 0x01 with key 2 is stored as 0xFF.
    QByteArray rezultat;
    for (char c : clar)
        rezultat.append(static_cast<char>(static_cast<unsigned char>(c) - cheie));
    return rezultat;
}

// Nothing is escaped between the quotes. A clear character that lies the key above 0x22 is stored
// as a quote itself ('$' with key 2), so texts passed here must not contain it.
QByteArray titlu(const QByteArray& clar)
{
    return '"' + stocat(clar, kCheieSectiune) + '"';
}

QByteArray intrebare(const QByteArray& clar)
{
    return '"' + stocat(clar, kCheieIntrebare) + '"';
}

// The same shape as titlu and intrebare with a third key. The reader picks the key by the field's
// place, so a text written with the wrong helper comes back as other characters.
QByteArray varianta(const QByteArray& clar)
{
    return '"' + stocat(clar, kCheieVarianta) + '"';
}

// Takes an int and not a qint16, so that the failure rows can write counts and scores outside the
// 16-bit range, such as 32768 and -32769. The number goes out without quotes and without a key.
QByteArray numar(int n)
{
    return QByteArray::number(n);
}

// One field per line, CR LF after each: field n stands on line n.
QByteArray peLinii(const QList<QByteArray>& campuri)
{
    QByteArray rezultat;
    // The last field gets its line end too, and an empty field still takes a line of its own. The
    // expected line numbers in citesteEsec_data are counted on this.
    for (const QByteArray& c : campuri)
        rezultat += c + "\r\n";
    return rezultat;
}

// Every slot of the model, also those beyond the counts, as readable lines.
QStringList descrie(const Model& model, qint16 nrSectiuni)
{
    QStringList linii{QStringLiteral("sectiuni %1").arg(nrSectiuni)};
    // The loop runs to the fixed size of the array and not to nrSectiuni, so whatever an earlier
    // questionnaire left behind in an unused slot shows up as a differing line.
    for (int i = 0; i < kMaxSectiuni; ++i) {
        const Sectiune& s = model[i];
        linii << QStringLiteral("S%1 '%2' n=%3 rezultat %4/%5 %6")
                     .arg(i)
                     .arg(s.nume)
                     .arg(s.nrIntrebari)
                     .arg(s.punctaj)
                     .arg(s.punctajMaxim)
                     .arg(double(s.procent));
        for (int j = 0; j < kMaxIntrebari; ++j) {
            const Intrebare& q = s.intrebari[j];
            QString linie = QStringLiteral("  Q%1.%2 '%3' m=%4 ales=%5:")
                                .arg(i)
                                .arg(j)
                                .arg(q.text)
                                .arg(q.nrVariante)
                                .arg(q.variantaAleasa);
            // Goes over the whole array of variants, past nrVariante as well, for the same reason
            // as the section loop.
            for (const Varianta& v : q.variante)
                linie += QStringLiteral(" '%1'=%2").arg(v.text).arg(v.puncte);
            linii << linie;
        }
    }
    return linii;
}

// The lines are a copy of the shared model at the moment of the call. Tests take them before an
// operation and compare them with a second call afterwards.
QStringList descrieModelul()
{
    return descrie(ModelTest::Evaluarea().Sectiuni(), ModelTest::Evaluarea().NrSectiuni());
}

// The model the syntax variants below all describe.
QStringList modelAsteptat()
{
    // Value-initialised, so the slots not filled in below state what the reader must leave there.
    // The texts and numbers have to stay in step with campuriFixtura, which holds the same
    // questionnaire as a list of fields.
    Model m{};
    m[0].nume = QStringLiteral("Autonomie");
    m[0].nrIntrebari = 2;
    m[0].intrebari[0].text = QStringLiteral("Mananca singur?");
    m[0].intrebari[0].nrVariante = 2;
    m[0].intrebari[0].variante[0] = {QStringLiteral("Nu"), 0};
    m[0].intrebari[0].variante[1] = {QStringLiteral("Da, fara ajutor"), 2};
    m[0].intrebari[1].text = QStringLiteral("Fara variante");
    // A section without questions between two that have some: after its count of 0 the next field
    // must be read as a title.
    m[1].nume = QStringLiteral("Gol");
    m[2].nume = QStringLiteral("Comunicare");
    m[2].nrIntrebari = 1;
    m[2].intrebari[0].text = QStringLiteral("Vorbeste?");
    m[2].intrebari[0].nrVariante = 3;
    m[2].intrebari[0].variante[0] = {QStringLiteral("Nu"), 0};
    m[2].intrebari[0].variante[1] = {QStringLiteral("Putin"), -1};
    m[2].intrebari[0].variante[2] = {QStringLiteral("Da"), 3};
    return descrie(m, 3);
}

// One field in clear. The sign of cheie decides twice in fixtura: whether the value is moved by
// the key, and whether the writing function is told that it is a text.
struct CampFixtura {
    QByteArray clar;
    qint16 cheie; // -1 for a number
};

QList<CampFixtura> campuriFixtura()
{
    // The 22 fields in file order. Texts stand at even indexes and numbers at odd ones, and the
    // separators that test n % 2 depend on that. The score "-1" of "Putin" is a value, while the
    // -1 beside it marks the field as a number.
    return {{"Autonomie", kCheieSectiune},
            {"2", -1},
            {"Mananca singur?", kCheieIntrebare},
            {"2", -1},
            {"Nu", kCheieVarianta},
            {"0", -1},
            {"Da, fara ajutor", kCheieVarianta},
            {"2", -1},
            {"Fara variante", kCheieIntrebare},
            {"0", -1},
            {"Gol", kCheieSectiune},
            {"0", -1},
            {"Comunicare", kCheieSectiune},
            {"1", -1},
            {"Vorbeste?", kCheieIntrebare},
            {"3", -1},
            {"Nu", kCheieVarianta},
            {"0", -1},
            {"Putin", kCheieVarianta},
            {"-1", -1},
            {"Da", kCheieVarianta},
            {"3", -1}};
}

// The fixture's fields, each written by scrie, joined by the separators that
// separator hands out (it gets the index of the field just written).
template <typename Scrie, typename Separator> QByteArray fixtura(Scrie scrie, Separator separator)
{
    QByteArray rezultat;
    const QList<CampFixtura> campuri = campuriFixtura();
    for (int n = 0; n < campuri.size(); ++n) {
        const CampFixtura& c = campuri[n];
        // scrie receives the value in its stored form, so it decides on quotes and blanks alone.
        // Numbers arrive unmoved, with false as the second argument.
        rezultat += scrie(c.cheie < 0 ? c.clar : stocat(c.clar, c.cheie), c.cheie >= 0);
        // Called after the last field too, with n = 21. A separator that must end the file
        // differently has to test for that index.
        rezultat += separator(n);
    }
    return rezultat;
}

// Quotes the numbers as well, so the rows that use it also check that a count or score is read
// from between quotes.
QByteArray intreGhilimele(const QByteArray& valoare, bool)
{
    return '"' + valoare + '"';
}

// Quotes the texts and leaves the numbers bare, the same form that titlu, intrebare, varianta and
// numar give.
QByteArray textIntreGhilimele(const QByteArray& valoare, bool esteText)
{
    return esteText ? '"' + valoare + '"' : valoare;
}

// Windows-1252 for 0x80..0x9F; the five bytes it leaves undefined keep their own number.
constexpr char16_t kZona80[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QChar windows1252(int octet)
{
    // Outside 0x80..0x9F the byte's number is already the character's code, so 0xE9 gives U+00E9.
    // Inside it the table is indexed from 0x80, so 0x80 takes entry 0, U+20AC.
    return octet >= 0x80 && octet <= 0x9F ? QChar(kZona80[octet - 0x80]) : QChar(char16_t(octet));
}

} // namespace

// The slots share the one evaluation behind ModelTest::Evaluarea(). Qt Test calls init before each
// test function and again before each data row, so a test that needs a filled model must call
// umpleModelul itself.
class TestChestionar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void citesteSintaxa_data();
    void citesteSintaxa();
    void citesteFisierGol();
    void citesteNumaratoriNegativeSiPuncteExtreme();
    void sloturileDeDupaNumaratoareSuntGoale();
    void text500SeDecodeazaIntreg();
    void octetiWindows1252();

    void citesteEsec_data();
    void citesteEsec();
    void fisierInexistent();
    void fisierPreaMare();

    void decodeazaText_data();
    void decodeazaText();
    void decodeazaTextEsec_data();
    void decodeazaTextEsec();

    void reseteazaFisa();
    void reseteazaFisaFaraSectiuni();

private:
    // Writes a new file with these bytes and gives back its path, ready for CitesteChestionar.
    QString scrie(const QByteArray& continut);
    void umpleModelul();

    // Removes the folder, with the files written by the tests, when the test object is destroyed.
    QTemporaryDir m_dir;
    int m_fisiere = 0;
};

void TestChestionar::initTestCase()
{
    // Checked before the folder is used. A failure in initTestCase makes Qt Test skip the test
    // functions, so none of them runs without a folder to write in.
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

void TestChestionar::init()
{
    // Loads an empty questionnaire, so a row starts without the sections or answers left by the
    // one before it.
    ModelTest::Evaluarea().IncarcaChestionar(Model{}, 0);
}

QString TestChestionar::scrie(const QByteArray& continut)
{
    // The counter goes up before it is used, giving resc1.dat, resc2.dat and so on. No test row
    // writes over the file of another.
    const QString cale = m_dir.filePath(QStringLiteral("resc%1.dat").arg(++m_fisiere));
    QFile f(cale);
    // QVERIFY can't be used here, since it leaves with a plain return and this function must
    // return a path. qFatal ends the program instead.
    if (!f.open(QIODevice::WriteOnly) || f.write(continut) != continut.size())
        qFatal("cannot write %s", qPrintable(cale));
    // The file closes when f goes out of scope on return, which flushes the buffered bytes before
    // the caller opens the path.
    return cale;
}

// A questionnaire in use: answers given and sections scored.
void TestChestionar::umpleModelul()
{
    // The model is filled through the reader under test, so if plain CR LF files stop being read,
    // the tests that start from here fail too.
    CitesteChestionar(ModelTest::Evaluarea(),
                      scrie(fixtura(intreGhilimele, [](int) { return QByteArray("\r\n"); })));
    ModelTest::SchimbaModelul([](Model& m, qint16&) {
        // Variant 1 is "Da, fara ajutor", worth 2 points. The section's other question has no
        // variants, so 2 of 2 points is 100%.
        m[0].intrebari[0].variantaAleasa = 1;
        m[0].punctaj = 2;
        m[0].punctajMaxim = 2;
        m[0].procent = 100.0f;
        // Answered but left without a score, so the filled model holds both a scored section and
        // one that is not.
        m[2].intrebari[0].variantaAleasa = 2;
    });
}

void TestChestionar::citesteSintaxa_data()
{
    QTest::addColumn<QByteArray>("continut");

    QTest::newRow("un camp pe linie, CR LF")
        << fixtura(intreGhilimele, [](int) { return QByteArray("\r\n"); });
    QTest::newRow("un camp pe linie, LF") << fixtura(intreGhilimele, [](int) { return QByteArray("\n"); });
    // Even indexes are texts and end in CR LF, odd ones are numbers and end in LF, so the two line
    // ends take turns through the file.
    QTest::newRow("CR LF si LF amestecate")
        << fixtura(intreGhilimele, [](int n) { return QByteArray(n % 2 ? "\n" : "\r\n"); });
    // Commas follow fields 0 to 20 and the line end follows field 21. The texts are quoted, as a
    // stored text may hold a comma.
    QTest::newRow("totul pe o linie, cu virgule") << fixtura(intreGhilimele, [](int n) {
        return QByteArray(n == int(campuriFixtura().size()) - 1 ? "\r\n" : ",");
    });
    QTest::newRow("fara sfarsit de linie final") << fixtura(intreGhilimele, [](int n) {
        return QByteArray(n == int(campuriFixtura().size()) - 1 ? "" : "\r\n");
    });
    // A comma after each text and a line end after each number put a title with its count, a
    // question with its count, or a variant with its score on one line.
    QTest::newRow("numere fara ghilimele, cate o inregistrare pe linie")
        << fixtura(textIntreGhilimele, [](int n) { return QByteArray(n % 2 ? "\r\n" : ","); });
    // Possible because no stored text of the fixture contains a comma, a quote or a line end. Even
    // the comma of "Da, fara ajutor" is stored as '$', since 44 - 8 = 36.
    QTest::newRow("texte fara ghilimele")
        << fixtura([](const QByteArray& v, bool) { return v; }, [](int) { return QByteArray("\r\n"); });
    // Line ends fall after fields 0, 3, 6 and so on, thus after texts and numbers in turn, with
    // commas and blanks elsewhere. The reader must skip spaces and tabs before a field, both at
    // the start of a line and after a comma.
    QTest::newRow("blancuri inaintea campurilor")
        << fixtura([](const QByteArray& v, bool t) { return "  \t " + textIntreGhilimele(v, t); },
                   [](int n) { return QByteArray(n % 3 ? ",   " : "\r\n"); });
    // The blanks stand between the closing quote, or the last digit, and the line end. They must
    // neither join the value nor count as a field.
    QTest::newRow("blancuri dupa campuri")
        << fixtura([](const QByteArray& v, bool t) { return textIntreGhilimele(v, t) + "  "; },
                   [](int) { return QByteArray("\r\n"); });
}

// Whichever separator stands between two fields, the file reads the same.
void TestChestionar::citesteSintaxa()
{
    QFETCH(QByteArray, continut);
    CitesteChestionar(ModelTest::Evaluarea(), scrie(continut));
    // Compares the unused slots too, so a row fails if its syntax makes the reader write one value
    // too many.
    QCOMPARE(descrieModelul(), modelAsteptat());
}

void TestChestionar::citesteFisierGol()
{
    // Filled first, so that the empty result must come from the reader and not from init.
    umpleModelul();
    CitesteChestionar(ModelTest::Evaluarea(), scrie({}));
    // An empty file is a valid questionnaire of 0 sections, not an error: the file may end where a
    // new title would begin.
    QCOMPARE(ModelTest::Evaluarea().NrSectiuni(), qint16(0));
    QCOMPARE(descrieModelul(), descrie(Model{}, 0));
}

// A count of 0 or less reads nothing: the next section's title follows directly.
void TestChestionar::citesteNumaratoriNegativeSiPuncteExtreme()
{
    // As counts, -3 and -32767 are accepted and make the reader skip to the next section. As a
    // score, -32768 is accepted too, although the same value is refused as a count in
    // citesteEsec_data.
    CitesteChestionar(
        ModelTest::Evaluarea(),
        scrie(peLinii({titlu("Negativ"), numar(-3), titlu("Cu intrebare"), numar(1),
                       intrebare("Fara variante?"), numar(-32767), titlu("Extreme"), numar(1), intrebare("Q"),
                       numar(2), varianta("minim"), numar(-32768), varianta("maxim"), numar(32767)})));
    QCOMPARE(ModelTest::Evaluarea().NrSectiuni(), qint16(3));
    // The count is kept in the model as it was written, not raised to 0, so code that walks the
    // questions must cope with a negative bound.
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[0].nrIntrebari, qint16(-3));
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[1].nume, QStringLiteral("Cu intrebare"));
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[1].intrebari[0].nrVariante, qint16(-32767));
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[2].nume, QStringLiteral("Extreme"));
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[2].intrebari[0].variante[0].puncte, qint16(-32768));
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[2].intrebari[0].variante[1].puncte, qint16(32767));
}

// Slots beyond the counts hold empty texts and zeros, also after a bigger questionnaire.
void TestChestionar::sloturileDeDupaNumaratoareSuntGoale()
{
    // Three sections with answers and a score are replaced by one section with one question. The
    // slot of that question held the answer 1 and must show 0 again, as must the section's score.
    umpleModelul();
    CitesteChestionar(ModelTest::Evaluarea(), scrie(peLinii({titlu("Unica"), numar(1), intrebare("Q"),
                                                             numar(1), varianta("V"), numar(4)})));
    Model m{};
    m[0].nume = QStringLiteral("Unica");
    m[0].nrIntrebari = 1;
    m[0].intrebari[0].text = QStringLiteral("Q");
    m[0].intrebari[0].nrVariante = 1;
    m[0].intrebari[0].variante[0] = {QStringLiteral("V"), 4};
    QCOMPARE(descrieModelul(), descrie(m, 1));
}

void TestChestionar::text500SeDecodeazaIntreg()
{
    // Exactly the limit, where the rows with 501 characters fail. The running alphabet makes a
    // lost or shifted character visible, which 500 equal letters would not.
    QByteArray lung;
    for (int p = 0; p < 500; ++p)
        lung.append(char('a' + p % 26));
    CitesteChestionar(ModelTest::Evaluarea(), scrie(peLinii({titlu(lung), numar(1), intrebare(lung), numar(1),
                                                             varianta(lung), numar(1)})));
    // Latin-1 is enough because the text holds plain letters. The same expected text serves all
    // three fields, which are stored with different keys.
    const QString asteptat = QString::fromLatin1(lung);
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[0].nume, asteptat);
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[0].intrebari[0].text, asteptat);
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[0].intrebari[0].variante[0].text, asteptat);
}

// Every byte the file can hold decodes to its Windows-1252 character.
void TestChestionar::octetiWindows1252()
{
    QByteArray stocati;
    QString asteptat;
    // Starting at the key makes the first stored byte 0, and ending at 255 makes the last one 255
    // minus the key. Larger stored bytes would go past 255 and are covered by the failure rows.
    for (int octet = kCheieSectiune; octet <= 255; ++octet) {
        const char s = static_cast<char>(octet - kCheieSectiune);
        // These three can't stand inside a quoted field. The clear characters that would be stored
        // as them are left out of both the file and the expected text, which keeps the two in
        // step.
        if (s == '"' || s == '\r' || s == '\n')
            continue;
        stocati.append(s);
        asteptat.append(windows1252(octet));
    }
    // Split in two titles: a text holds at most 500 characters.
    CitesteChestionar(ModelTest::Evaluarea(),
                      scrie('"' + stocati.left(120) + "\",0\r\n\"" + stocati.mid(120) + "\",0\r\n"));
    QCOMPARE(ModelTest::Evaluarea().NrSectiuni(), qint16(2));
    // Joining the two names undoes the split, so the result can be compared with the expected text
    // in one piece.
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[0].nume + ModelTest::Evaluarea().Sectiuni()[1].nume, asteptat);
}

void TestChestionar::citesteEsec_data()
{
    // The remaining columns say how the refusal must read: linie counts from 1, camp is the
    // field's name with its quotes, and motiv is a part of the reason.
    QTest::addColumn<QByteArray>("continut");
    QTest::addColumn<int>("linie");
    QTest::addColumn<QString>("camp");
    QTest::addColumn<QString>("motiv");

    const QString sfarsit = QStringLiteral("fisierul se termina inainte de acest camp");
    const QString inAfara = QStringLiteral("nu este intre -32768 si 32767");
    const QString nenumeric = QStringLiteral("nu este un numar intreg");
    const QByteArray valid =
        peLinii({titlu("S"), numar(1), intrebare("Q"), numar(1), varianta("V"), numar(1)});

    QTest::newRow("sfarsit dupa titlu")
        << peLinii({titlu("S")}) << 1 << QStringLiteral("'numarul de intrebari al sectiunii 1'") << sfarsit;
    QTest::newRow("sfarsit intre variante")
        << peLinii({titlu("S"), numar(1), intrebare("Q"), numar(2), varianta("V"), numar(0)}) << 6
        << QStringLiteral("'textul variantei 2 a intrebarii 1 din sectiunea 1'") << sfarsit;
    QTest::newRow("sfarsit dupa textul variantei, fara linie noua")
        << QByteArray(titlu("S") + ",1," + intrebare("Q") + ",1," + varianta("V")) << 1
        << QStringLiteral("'punctajul variantei 1 a intrebarii 1 din sectiunea 1'") << sfarsit;
    QTest::newRow("doua sfarsituri de linie la final")
        << QByteArray(valid + "\r\n") << 7 << QStringLiteral("'numarul de intrebari al sectiunii 2'")
        << sfarsit;

    // One more than a qint16 can hold. It must be refused and not wrapped round to -32768.
    QTest::newRow("numar 32768") << peLinii({titlu("S"), numar(32768)}) << 2
                                 << QStringLiteral("'numarul de intrebari al sectiunii 1'") << inAfara;
    QTest::newRow("punctaj -32769")
        << peLinii({titlu("S"), numar(1), intrebare("Q"), numar(1), varianta("V"), numar(-32769)}) << 6
        << QStringLiteral("'punctajul variantei 1 a intrebarii 1 din sectiunea 1'") << inAfara;
    // Too long even for a 64-bit integer, yet the reason must still be the range and not that the
    // text is no number.
    QTest::newRow("numar cu 30 de cifre")
        << peLinii({titlu("S"), numar(1), intrebare("Q"), "123456789012345678901234567890"}) << 4
        << QStringLiteral("'numarul de variante al intrebarii 1 din sectiunea 1'") << inAfara;
    // This value fits a qint16, so the range check lets it through and a separate rule for counts
    // refuses it.
    QTest::newRow("numarul de intrebari -32768")
        << peLinii({titlu("S"), numar(-32768)}) << 2
        << QStringLiteral("'numarul de intrebari al sectiunii 1'")
        << QStringLiteral("-32768 nu poate fi folosit ca numar de intrebari");
    QTest::newRow("numarul de variante -32768")
        << peLinii({titlu("S"), numar(1), intrebare("Q"), numar(-32768)}) << 4
        << QStringLiteral("'numarul de variante al intrebarii 1 din sectiunea 1'")
        << QStringLiteral("-32768 nu poate fi folosit ca numar de variante");

    QList<QByteArray> douasprezece;
    for (int i = 0; i < 12; ++i)
        douasprezece << titlu("S") << numar(0);
    QTest::newRow("a 12-a sectiune") << peLinii(douasprezece) << 23 << QStringLiteral("'titlul sectiunii 12'")
                                     << QStringLiteral("fisierul are mai mult de 11 sectiuni");

    QList<QByteArray> intrebari{titlu("A"), numar(0), titlu("B"), numar(0), titlu("C"), numar(22)};
    for (int j = 0; j < 22; ++j)
        intrebari << intrebare("Q") << numar(0);
    QTest::newRow("a 22-a intrebare in sectiunea 3")
        << peLinii(intrebari) << 6 + 21 * 2 + 1 << QStringLiteral("'textul intrebarii 22 din sectiunea 3'")
        << QStringLiteral("sectiunea 3 are mai mult de 21 de intrebari");

    QList<QByteArray> variante{titlu("S"), numar(2), intrebare("Q"), numar(0), intrebare("Q"), numar(9)};
    for (int k = 0; k < 9; ++k)
        variante << varianta("V") << numar(k);
    QTest::newRow("a 9-a varianta") << peLinii(variante) << 6 + 8 * 2 + 1
                                    << QStringLiteral("'textul variantei 9 a intrebarii 2 din sectiunea 1'")
                                    << QStringLiteral(
                                           "intrebarea 2 din sectiunea 1 are mai mult de 8 variante");

    // One character over the length that text500SeDecodeazaIntreg reads whole.
    const QByteArray t501(501, 'x');
    const QString preaLung = QStringLiteral("textul are mai mult de 500 de caractere");
    QTest::newRow("titlu de 501 caractere")
        << peLinii({titlu(t501), numar(0)}) << 1 << QStringLiteral("'titlul sectiunii 1'") << preaLung;
    QTest::newRow("intrebare de 501 caractere")
        << peLinii({titlu("S"), numar(1), intrebare(t501), numar(0)}) << 3
        << QStringLiteral("'textul intrebarii 1 din sectiunea 1'") << preaLung;
    QTest::newRow("varianta de 501 caractere")
        << peLinii({titlu("S"), numar(1), intrebare("Q"), numar(1), varianta(t501), numar(0)}) << 5
        << QStringLiteral("'textul variantei 1 a intrebarii 1 din sectiunea 1'") << preaLung;

    // Written in stored form by hand instead of through titlu. 0xFE is 254 and the key 2 takes it
    // to 256. The message counts characters from 1 and gives the stored code, not the sum.
    QTest::newRow("titlu: octet + cheie = 256")
        << peLinii({"\"ab\xFE\"", numar(0)}) << 1 << QStringLiteral("'titlul sectiunii 1'")
        << QStringLiteral("caracterul 3 al textului (codul 254) iese din intervalul 0..255");
    QTest::newRow("intrebare: octet + cheie = 256")
        << peLinii({titlu("S"), numar(1), "\"\xFF\"", numar(0)}) << 3
        << QStringLiteral("'textul intrebarii 1 din sectiunea 1'")
        << QStringLiteral("caracterul 1 al textului (codul 255) iese din intervalul 0..255");
    // The variant key is 8, so 248 is already too big here, while the same byte in a title would
    // still decode (248 + 2 = 250).
    QTest::newRow("varianta: octet + cheie = 256")
        << peLinii({titlu("S"), numar(1), intrebare("Q"), numar(1), "\"a\xF8\"", numar(0)}) << 5
        << QStringLiteral("'textul variantei 1 a intrebarii 1 din sectiunea 1'")
        << QStringLiteral("caracterul 2 al textului (codul 248) iese din intervalul 0..255");

    // A number is an optional minus followed directly by decimal digits. A plus sign, a second
    // minus, a blank after the minus, a fraction, a hex prefix or an empty field must each give
    // the same reason.
    for (const char* brut : {"abc", "12abc", "1.5", "", "+5", "--1", "- 1", "0x10"}) {
        QTest::addRow("numar nenumeric '%s'", brut)
            << peLinii({titlu("S"), numar(1), intrebare("Q"), numar(1), varianta("V"), brut}) << 6
            << QStringLiteral("'punctajul variantei 1 a intrebarii 1 din sectiunea 1'")
            << QStringLiteral("valoarea '%1' %2").arg(QString::fromLatin1(brut), nenumeric);
    }
}

// Each failure names the file, the line and the field, and leaves the model as it was.
void TestChestionar::citesteEsec()
{
    QFETCH(QByteArray, continut);
    QFETCH(int, linie);
    QFETCH(QString, camp);
    QFETCH(QString, motiv);

    umpleModelul();
    // Taken from a filled model, since on an empty one a reader that cleared the model before
    // failing would go unnoticed.
    const QStringList inainte = descrieModelul();
    const QString cale = scrie(continut);
    QString mesaj;
    try {
        CitesteChestionar(ModelTest::Evaluarea(), cale);
        // Reached if nothing was thrown. QFAIL records the failure and returns, so the checks
        // below don't run on an empty message.
        QFAIL("the file was read");
    } catch (const std::runtime_error& e) {
        // Caught as std::runtime_error and then checked for its real type. This proves both that
        // general handlers can catch the error and that what() carries the message.
        QVERIFY(dynamic_cast<const EroareChestionar*>(&e));
        mesaj = QString::fromStdString(e.what());
    }
    const QString asteptat =
        QStringLiteral("Fisierul chestionarului '%1' nu poate fi citit: la linia %2, campul %3: ")
            .arg(cale)
            .arg(linie)
            .arg(camp);
    QVERIFY2(mesaj.startsWith(asteptat), qPrintable(mesaj));
    // The start of the message is compared exactly, while the reason may have more words around
    // it.
    QVERIFY2(mesaj.contains(motiv), qPrintable(mesaj));
    QVERIFY(mesaj.endsWith(QLatin1Char('.')));
    // The reader must finish reading and checking before it changes the evaluation, as a failure
    // halfway through would otherwise leave a mix of two questionnaires.
    QCOMPARE(descrieModelul(), inainte);
}

void TestChestionar::fisierInexistent()
{
    umpleModelul();
    const QStringList inainte = descrieModelul();
    // The folder is missing as well, so the file can't be opened.
    const QString cale = m_dir.filePath(QStringLiteral("nu-exista/resc.dat"));
    try {
        CitesteChestionar(ModelTest::Evaluarea(), cale);
        QFAIL("a missing file was read");
    } catch (const EroareChestionar& e) {
        // The text after the colon is not compared, since it gives the cause of the failed opening
        // and can differ from one system to another.
        QVERIFY2(e.mesaj().startsWith(
                     QStringLiteral("Fisierul chestionarului '%1' nu poate fi deschis: ").arg(cale)),
                 qPrintable(e.mesaj()));
    }
    QCOMPARE(descrieModelul(), inainte);
}

// A file far bigger than any questionnaire is refused before it is read, naming the file and the limit.
void TestChestionar::fisierPreaMare()
{
    umpleModelul();
    const QStringList inainte = descrieModelul();
    const QString cale = m_dir.filePath(QStringLiteral("mare.dat"));
    QFile fisier(cale);
    QVERIFY(fisier.open(QIODevice::WriteOnly));
    // The file begins with a valid section, so it is its size that gets it refused and not its
    // first bytes.
    QVERIFY(fisier.write(peLinii({titlu("S"), numar(0)})) > 0);
    QVERIFY(fisier.resize(kMarimeMaximaChestionar + 1)); // sparse: takes no room on the disk
    fisier.close();
    try {
        CitesteChestionar(ModelTest::Evaluarea(), cale);
        QFAIL("a file over the limit was read");
    } catch (const EroareChestionar& e) {
        // Compared whole: this message has no line or field, because the refusal comes before the
        // content is looked at.
        QCOMPARE(e.mesaj(),
                 QStringLiteral("Fisierul chestionarului '%1' nu poate fi citit: are mai mult de 64 MB, "
                                "nu este un chestionar.")
                     .arg(cale));
    }
    QCOMPARE(descrieModelul(), inainte);

    // Cuts off a single byte, which brings the file exactly to the limit. That size is still
    // allowed.
    QVERIFY(fisier.resize(kMarimeMaximaChestionar));
    try {
        CitesteChestionar(ModelTest::Evaluarea(),
                          cale); // at the limit the file is read, and fails only on its content
        QFAIL("the padded file was read");
    } catch (const EroareChestionar& e) {
        // The message about the size has no line number, so finding one proves that the reader
        // went on to the content.
        QVERIFY2(e.mesaj().contains(QStringLiteral("la linia")), qPrintable(e.mesaj()));
    }
}

void TestChestionar::decodeazaText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cheie");
    QTest::addColumn<QString>("asteptat");

    // The rows give characters, not bytes. Each character is turned into its Windows-1252 number,
    // the key is added, and the sum is turned back into a character.
    QTest::newRow("gol") << QString() << 2 << QString();
    // '_' is 95 and 95 + 2 = 97, which is 'a'; the other letters move up by two in the same way.
    QTest::newRow("ASCII") << QStringLiteral("_lqj") << 2 << QStringLiteral("ansl");
    // The sum 0x80 must give the euro sign and not U+0080, so adding the key straight to the
    // Unicode value would fail here.
    QTest::newRow("0x7F + 1 = euro") << QStringLiteral("\x7F") << 1 << QStringLiteral("\u20AC");
    QTest::newRow("euro + 1 = 0x81 nedefinit") << QStringLiteral("\u20AC") << 1 << QStringLiteral("\u0081");
    QTest::newRow("0x81 + 1 = 0x82") << QStringLiteral("\u0081") << 1 << QStringLiteral("\u201A");
    QTest::newRow("0x8C + 1 = 0x8D nedefinit") << QStringLiteral("\u0152") << 1 << QStringLiteral("\u008D");
    QTest::newRow("0x8E + 1 = 0x8F nedefinit") << QStringLiteral("\u017D") << 1 << QStringLiteral("\u008F");
    QTest::newRow("0x88 + 8 = 0x90 nedefinit") << QStringLiteral("\u02C6") << 8 << QStringLiteral("\u0090");
    QTest::newRow("0x9C + 1 = 0x9D nedefinit") << QStringLiteral("\u0153") << 1 << QStringLiteral("\u009D");
    // 0x9D is undefined in the code page but is accepted as input under its own number, then moved
    // to 0x9F.
    QTest::newRow("0x9D + 2 = 0x9F") << QStringLiteral("\u009D") << 2 << QStringLiteral("\u0178");
    QTest::newRow("0x9F + 1 = 0xA0") << QStringLiteral("\u0178") << 1 << QStringLiteral("\u00A0");
    QTest::newRow("0xF7 + 8 = 0xFF") << QStringLiteral("\u00F7") << 8 << QStringLiteral("\u00FF");
    // A negative key moves the text down, so the sum has a lower bound to respect as well as an
    // upper one.
    QTest::newRow("cheie negativa") << QStringLiteral("b") << -1 << QStringLiteral("a");
    QTest::newRow("500 de caractere")
        << QString(500, QLatin1Char('a')) << 1 << QString(500, QLatin1Char('b'));
}

void TestChestionar::decodeazaText()
{
    QFETCH(QString, text);
    QFETCH(int, cheie);
    QFETCH(QString, asteptat);
    QCOMPARE(DecodeazaText(text, qint16(cheie)), asteptat);
}

void TestChestionar::decodeazaTextEsec_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cheie");
    QTest::addColumn<QString>("motiv");

    QTest::newRow("501 caractere") << QString(501, QLatin1Char('a')) << 1
                                   << QStringLiteral("textul are mai mult de 500 de caractere");
    // The first character passes and the second gives 255 + 2 = 257. One bad character refuses the
    // whole text.
    QTest::newRow("peste 255") << QStringLiteral("a\u00FF") << 2
                               << QStringLiteral(
                                      "caracterul 2 al textului (codul 255) iese din intervalul 0..255");
    // 1 - 2 = -1, just below the lower bound.
    QTest::newRow("sub 0") << QStringLiteral("\x01") << -2
                           << QStringLiteral("caracterul 1 al textului (codul 1) iese din intervalul 0..255");
    // U+0103 has no number in Windows-1252, so there is nothing to add the key to, and the message
    // gives the position without a code.
    QTest::newRow("in afara Windows-1252")
        << QStringLiteral("ab\u0103") << 1
        << QStringLiteral("caracterul 3 al textului nu exista in pagina de cod");
}

void TestChestionar::decodeazaTextEsec()
{
    QFETCH(QString, text);
    QFETCH(int, cheie);
    QFETCH(QString, motiv);
    try {
        DecodeazaText(text, qint16(cheie));
        QFAIL("the text was decoded");
    } catch (const EroareChestionar& e) {
        // Called without a file, the decoder uses its own opening words. The same reasons appear
        // after the line and field when the text comes from a questionnaire.
        QVERIFY2(e.mesaj().startsWith(QStringLiteral("Textul nu poate fi decodat: ") + motiv),
                 qPrintable(e.mesaj()));
    }
}

// The reset clears the person, the indexes, the answers in use and the results, and
// nothing else.
void TestChestionar::reseteazaFisa()
{
    umpleModelul();
    ModelTest::SchimbaModelul([](Model& m, qint16&) {
        // A negative result, -1 of 3 points or -33.33%, must be cleared like a positive one.
        m[2].punctaj = -1;
        m[2].punctajMaxim = 3;
        m[2].procent = -33.333332f;
        // Beyond the counts: a question slot past nrIntrebari and a section past NrSectiuni().
        m[0].intrebari[2].variantaAleasa = 5;
        // Section 3 lies past the three that were loaded, so its answer and results must survive
        // the reset.
        m[3].intrebari[0].variantaAleasa = 4;
        m[3].punctaj = 7;
        m[3].punctajMaxim = 8;
        m[3].procent = 87.5f;
    });
    ModelTest::Evaluarea().SeteazaPersoana(
        {"Popescu", "Ana", "9", "Str. Lunga 3", "grav", "Ionescu Maria", "psiholog", "01.02.2024"});
    // Both indexes are moved away from 0, or the checks at the end would pass without the reset
    // doing anything.
    ModelTest::Evaluarea().DeschideSectiune(2);
    ModelTest::Evaluarea().SeteazaIntrebareCurenta(1);

    // A copy taken before the reset. The loops below clear in it what the reset should clear, so
    // the rest of the copy states what must stay.
    Model asteptat = ModelTest::Evaluarea().Sectiuni();
    for (int i = 0; i < 3; ++i) {
        // Stops at nrIntrebari, which is 2 in section 0, so the answer 5 planted in its slot 2
        // stays in the expected model.
        for (int j = 0; j < asteptat[i].nrIntrebari; ++j)
            asteptat[i].intrebari[j].variantaAleasa = 0;
        asteptat[i].punctaj = 0;
        asteptat[i].punctajMaxim = 0;
        asteptat[i].procent = 0.0f;
    }

    QList<qint16> randuri;
    // The function passed in is called with the index of each section in use, in order, so that a
    // window can refresh its rows.
    ReseteazaFisa(ModelTest::Evaluarea(), [&randuri](qint16 i) { randuri << i; });

    QCOMPARE(descrieModelul(), descrie(asteptat, 3));
    QCOMPARE(randuri, (QList<qint16>{0, 1, 2}));
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::Nume), QString());
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::Prenume), QString());
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::Adresa), QString());
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::TipHandicap), QString());
    // The age goes back to "0" and not to an empty text. The name, job and date of whoever fills
    // in the sheet are kept.
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::Varsta), QStringLiteral("0"));
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::NumeCompletator), QStringLiteral("Ionescu Maria"));
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::FunctiaLocMunca), QStringLiteral("psiholog"));
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::DataCompletarii), QStringLiteral("01.02.2024"));
    QCOMPARE(ModelTest::Evaluarea().SectiuneCurenta(), qint16(0));
    QCOMPARE(ModelTest::Evaluarea().IntrebareCurenta(), qint16(0));
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[0].intrebari[2].variantaAleasa, qint16(5));
}

void TestChestionar::reseteazaFisaFaraSectiuni()
{
    umpleModelul();
    // The count becomes 0 while the slots keep their answers and scores. The reset must go by the
    // count, so it leaves these slots alone and calls the function for no row.
    ModelTest::SchimbaModelul([](Model&, qint16& nrSectiuni) { nrSectiuni = 0; });
    const QStringList inainte = descrieModelul();
    ModelTest::SeteazaCamp(CampPersoana::Nume, QStringLiteral("Popescu"));
    // The person and the indexes don't depend on the sections, so they must be cleared even with a
    // count of 0.
    ModelTest::Evaluarea().SeteazaIntrebareCurenta(3);
    int apeluri = 0;
    ReseteazaFisa(ModelTest::Evaluarea(), [&apeluri](qint16) { ++apeluri; });
    ReseteazaFisa(ModelTest::Evaluarea()); // without a main window to update
    QCOMPARE(apeluri, 0);
    QCOMPARE(descrieModelul(), inainte);
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::Nume), QString());
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::Varsta), QStringLiteral("0"));
    QCOMPARE(ModelTest::Evaluarea().IntrebareCurenta(), qint16(0));
}

// Starts the tests with a QCoreApplication, so they need no display. The .moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestChestionar)
#include "test_chestionar.moc"
