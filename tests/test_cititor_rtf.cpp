/*
 * Checks the RTF reader by feeding it small documents, damaged bytes and whole sheets, then
 * comparing the QTextDocument it fills with expected text and formats. Bodies are wrapped by Rtf,
 * read by CitesteRTF, and flattened to a string by Descriere or Text so that one comparison covers
 * a case. Data-driven slots take their rows from the matching _data slot, and the others build
 * their input in place. File tests go through IncarcaFisierRTF, whose empty result means success.
 * The last test closes the loop: typed text goes into the shared model, is saved as a sheet and
 * must come back from the reader.
 */
#include "ExempleRTF.h"
#include "ModelTest.h"
#include "evaluare/Evaluare.h"
#include "questionnaire/TipulSectiune.h"
#include "rtf/CititorRTF.h"
#include "scoring/Punctaj.h"
#include "sheet/SalvareFisaRTF.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <QScopeGuard>

#include <random>

namespace
{

// Maps the alignment flags to one letter. Left is the fallback, so a paragraph with no centre,
// right or justify flag reads as L.
QChar Aliniere(Qt::Alignment aliniere)
{
    if (aliniere & Qt::AlignHCenter)
        return u'C';
    if (aliniere & Qt::AlignRight)
        return u'R';
    if (aliniere & Qt::AlignJustify)
        return u'J';
    return u'L';
}

// One line per paragraph: its alignment, then each run of text with its format, as
// "C:text<bi12>" (b bold, i italic, the size in points).
QString Descriere(const QTextDocument& document)
{
    // Neighbouring text with the same format forms a single fragment, so "a" and "b" around an
    // ignored control word appear as "ab<12>". A paragraph without text has no fragments and gives
    // just its letter and colon, as in "L:".
    QStringList paragrafe;
    for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next()) {
        QString linie = QString(Aliniere(bloc.blockFormat().alignment())) + u':';
        for (auto it = bloc.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            linie += fragment.text() + u'<';
            if (format.fontWeight() == QFont::Bold)
                linie += u'b';
            if (format.fontItalic())
                linie += u'i';
            linie += QString::number(format.fontPointSize()) + u'>';
        }
        paragrafe.append(linie);
    }
    return paragrafe.join(u'\n');
}

// Wraps a body in a Windows-1252 header with two fonts, f0 Arial as the default and f1 Courier
// New. The header opens the outer brace and the last "}" closes it, so the body must keep its own
// braces balanced unless the imbalance is the point of the test.
QByteArray Rtf(const QByteArray& corp)
{
    return R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fnil\fcharset0 Arial;}{\f1\fnil\fcharset0 Courier New;}})" +
           corp + "}";
}

// Uses toRawText because toPlainText would turn U+2028 and U+2029 into newlines and U+00A0 into a
// plain space, hiding differences the character rows check. The reader's result is ignored, so a
// refused input shows up as a text mismatch.
QString Text(const QByteArray& rtf)
{
    QTextDocument document;
    CitesteRTF(rtf, document);
    return document.toRawText();
}

// A fragment's text as the document holds it must be printable: no control characters other than
// the tab, no half of a surrogate pair.
bool TextCorect(const QTextDocument& document)
{
    const QString text = document.toRawText();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n')
            return false;
        // The pairing is checked from both sides: a high half needs a low one right after it, and
        // a low half needs a high one right before it. Checking one side alone would let the other
        // kind of lone half through.
        if (c.isHighSurrogate() && (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate()))
            return false;
        if (c.isLowSurrogate() && (i == 0 || !text.at(i - 1).isHighSurrogate()))
            return false;
    }
    return true;
}

// Plain text and UTF-16 code units in turn, for the code units a string literal cannot hold.
QString Unitati(const char16_t* inainte, std::initializer_list<char16_t> unitati, const char16_t* dupa,
                std::initializer_list<char16_t> unitati2 = {}, const char16_t* final = u"")
{
    // The numeric units are appended one QChar at a time, so lone surrogates and noncharacters
    // enter the string unchanged, with no conversion that could replace them.
    QString text = QString::fromUtf16(inainte);
    for (char16_t u : unitati)
        text.append(QChar(u));
    text += QString::fromUtf16(dupa);
    for (char16_t u : unitati2)
        text.append(QChar(u));
    return text + QString::fromUtf16(final);
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot named with the suffix _data
// supplies the rows for its partner. The two names must stay matched, and the columns must have
// the names and types that QFETCH asks for.
class TestCititorRTF : public QObject
{
    Q_OBJECT

private slots:
    void formatare_data();
    void formatare();
    void caractere_data();
    void caractere();
    void fonturi();
    void fisaExemplu();
    void tabelCentralizator();
    void intrareStricata_data();
    void intrareStricata();
    void nuEsteRTF();
    void fisier();
    void fisierPreaMare();
    void paragrafCuMulteRanduri();
    void paginiDeCod();
    void aleator();
    void textePastrateInFisa_data();
    void textePastrateInFisa();
};

void TestCititorRTF::formatare_data()
{
    QTest::addColumn<QByteArray>("corp");
    QTest::addColumn<QString>("asteptat");

    // Each closing brace restores the format saved at its opening one: "d" loses the italic of the
    // inner group but keeps the bold of the outer one, and "e" is plain again.
    QTest::newRow("grupurile isi refac formatul")
        << QByteArray(R"(a{\b b{\i c}d}e)") << QString("L:a<12>b<b12>c<bi12>d<b12>e<12>");
    // One space after a control word belongs to the word. Of the two spaces after \b0 the first is
    // swallowed and the second stays, giving " 12".
    QTest::newRow("spatiul dupa cuvantul de control e delimitator")
        << QByteArray(R"(\b Punctaj maxim: \b0  12)") << QString("L:Punctaj maxim: <b12> 12<12>");
    QTest::newRow("b0 i0 si parametri")
        << QByteArray(R"(\b1\i1 x\b0 y\i0 z)") << QString("L:x<bi12>y<i12>z<12>");
    // The parameter is halved to get points: 16 gives 8, 40 gives 20 and 26 gives 13.
    QTest::newRow("fs in jumatati de punct")
        << QByteArray(R"(\fs16 a\fs40 b\fs26 c)") << QString("L:a<8>b<20>c<13>");
    // Bold and size 20 set in the first paragraph survive both \par and \pard, while the alignment
    // returns to left at \pard. That is why B reads "L:B<b20>" without repeating any format word.
    QTest::newRow("par si pard refac alinierea, nu formatul caracterelor")
        << QByteArray(R"(\qc\fs40\b A\par\pard B\par\pard\qr\i C\par\pard\ql D)")
        << QString("C:A<b20>\nL:B<b20>\nR:C<bi20>\nL:D<bi20>");
    // "x" is written before \qc, yet its paragraph is centred, because the alignment in force when
    // \par arrives decides. Without a \pard, "y" inherits it.
    QTest::newRow("alinierea e a paragrafului la par")
        << QByteArray(R"(x\qc\par y)") << QString("C:x<12>\nC:y<12>");
    QTest::newRow("paragrafe goale") << QByteArray(R"(\par\pard\par\pard x)") << QString("L:\nL:\nL:x<12>");
    QTest::newRow("plain") << QByteArray(R"(\b\i\fs40 a\plain b)") << QString("L:a<bi20>b<12>");
    // The oversized value is capped at 1638 points instead of overflowing, and the negative and
    // zero sizes leave the current one alone. The three letters therefore share one format and
    // form one run.
    QTest::newRow("parametru urias") << QByteArray(R"(\fs99999999999999999999 a\fs-5 b\fs0 c)")
                                     << QString("L:abc<1638>");
    QTest::newRow("cuvinte necunoscute ignorate")
        << QByteArray(R"(\foo123 a\viewkind4\bar-7 b)") << QString("L:ab<12>");
    QTest::newRow("destinatii sarite")
        << QByteArray(R"({\*\generator Quillop;}{\colortbl;\red255\green0\blue0;}{\stylesheet{\s0 Normal;}})"
                      R"({\info{\title Titlu}{\author Autor}}{\pict\wmetafile8 0102ff}{\header Antet}a)"
                      R"({\*\unknown{\b x}y}b{\field{\*\fldinst HYPERLINK "u"}{\fldrslt c}})")
        << QString("L:abc<12>");
    // The three bytes after the delimiter space are data, so the fourth brace is the one that
    // closes the group. If they were parsed as braces, the second would already end the document
    // and "b" would be lost.
    QTest::newRow("bin sare datele binare") << QByteArray(R"(a{\*\blob\bin3 }}}}b)") << QString("L:ab<12>");
    QTest::newRow("sfarsitul de linie brut e ignorat") << QByteArray("a\r\nb\nc") << QString("L:abc<12>");
    QTest::newRow("backslash si sfarsit de linie e paragraf")
        << QByteArray("a\\\nb") << QString("L:a<12>\nL:b<12>");
}

void TestCititorRTF::formatare()
{
    // QFETCH reads the current row by column name, so these variable names must match the columns
    // added in formatare_data.
    QFETCH(QByteArray, corp);
    QFETCH(QString, asteptat);
    QTextDocument document;
    QVERIFY(CitesteRTF(Rtf(corp), document));
    QCOMPARE(Descriere(document), asteptat);
}

void TestCititorRTF::caractere_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("asteptat");

    QTest::newRow("escape") << Rtf(R"(\\ \{ \})") << QString(R"(\ { })");
    QTest::newRow("hexa in 1252") << Rtf(R"(\'e2\'ee\'80\'ba)") << QString("âî€º");
    QTest::newRow("hexa in 1250") << QByteArray(R"({\rtf1\ansi\ansicpg1250 \'ba\'fe\'e2})") << QString("şţâ");
    // The same byte decodes by the font in force: under f0, which names no character set, \'ba
    // follows the document's code page and gives º, while character set 238 on f1 makes it ş.
    QTest::newRow("hexa dupa fcharset")
        << QByteArray(R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Arial;}{\f1\fcharset238 Arial CE;}})"
                      R"(\f0\'ba\f1\'ba})")
        << QString("ºş");
    QTest::newRow("octeti peste 127 in text") << Rtf("\xe2\xee") << QString("âî");
    QTest::newRow("u cu ? sarit") << Rtf(R"(\u537?\u539?a)") << QString("șța");
    // Parameters are signed 16-bit numbers, so negative ones wrap: 65536 - 3 = 65533, which is
    // U+FFFD. The "?" is the replacement and is skipped, but the space after it is text.
    QTest::newRow("u negativ") << Rtf(R"(\u-3? )") << QString("\uFFFD ");
    QTest::newRow("uc0 nu sare nimic") << Rtf(R"(\uc0\u537?)") << QString("ș?");
    // The space after 537 is the delimiter and does not count towards the two skipped characters,
    // so "a" and "b" go and "c" stays.
    QTest::newRow("uc2 sare doua caractere") << Rtf(R"(\uc2\u537 abc)") << QString("șc");
    // A hex escape counts as one replacement character although it takes four bytes, so \'ba and
    // \'e3 are each skipped whole.
    QTest::newRow("inlocuirea hexa e sarita") << Rtf(R"(\u537\'ba\u259\'e3x)") << QString("șăx");
    // Three characters are due to be skipped but the group holds one. The closing brace cancels
    // the rest, otherwise "z" would be swallowed.
    QTest::newRow("inlocuirea se opreste la acolada") << Rtf(R"({\uc3\u537?}z)") << QString("șz");
    QTest::newRow("uc e al grupului") << Rtf(R"({\uc0\u537}\u539?)") << QString("șț");
    // The two halves come as separate words: 65536 - 10179 is 0xD83D and 65536 - 8704 is 0xDE00,
    // which together make U+1F600. The "?" after the first half must not break the pair.
    QTest::newRow("pereche de surogate") << Rtf(R"(\u-10179?\u-8704?)") << QString("\U0001F600");
    QTest::newRow("surogat fara pereche") << Rtf(R"(\u-10179?x\u-8704?)") << QString("\uFFFDx\uFFFD");
    // Values beyond 16 bits become U+FFFD rather than being cut down to their low bits, which
    // would give an unrelated character.
    QTest::newRow("u in afara celor 16 biti") << Rtf(R"(\u99999999999?\u70000?)") << QString("\uFFFD\uFFFD");
    QTest::newRow("caractere de control eliminate")
        << Rtf(R"(a\u0?\u7?\u31?\u65533?b)") << QString("a\uFFFDb");
    QTest::newRow("line si tab") << Rtf(R"(a\line b\tab c)") << QString("a\u2028b\tc");
    QTest::newRow("separatori ca u") << Rtf(R"(a\u8232?b\u8233?c)") << QString("a\u2028b\u2029c");
    // -560 and -559 are 0xFDD0 and 0xFDD1, the units QTextDocument uses internally as frame
    // markers, so they are replaced by U+FFFD. Their neighbour 0xFDD2, from -558, has no such role
    // and is kept.
    QTest::newRow("C1 si necaractere pastrate")
        << Rtf(R"(\'81\u127?\u133?\u-1?\u-4?\u-560?\u-559?\u-558?)")
        << Unitati(u"", {0x81, 0x7F, 0x85, 0xFFFF, 0xFFFC, 0xFFFD, 0xFFFD, 0xFDD2}, u"");
    QTest::newRow("caractere numite")
        << Rtf(R"(\emdash\endash\lquote\rquote\ldblquote\rdblquote\bullet\~)") << QString("—–‘’“”•\u00A0");
}

void TestCititorRTF::caractere()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, asteptat);
    QCOMPARE(Text(rtf), asteptat);
}

void TestCititorRTF::fonturi()
{
    QTextDocument document;
    // "d" returns to Courier New when the inner group closes. Font 7 is not in the table and
    // \plain resets the font, so "e" and "f" both get the default and merge into one fragment.
    QVERIFY(CitesteRTF(Rtf(R"(a\f1 b{\f0 c}d\f7 e\plain f)"), document));
    QStringList familii;
    for (auto it = document.begin().begin(); !it.atEnd(); ++it)
        familii << it.fragment().text() + u'=' +
                       it.fragment().charFormat().fontFamilies().toStringList().join(u',');
    // An unknown font falls back to the default one.
    QCOMPARE(familii, QStringList({"a=Arial", "b=Courier New", "c=Arial", "d=Courier New", "ef=Arial"}));

    // A font table without groups.
    QVERIFY(CitesteRTF(R"({\rtf1\deff1{\fonttbl\f0\froman Times;\f1\fswiss Helvetica;}x})", document));
    // No \f word precedes "x", so its font comes from \deff1, the second entry of the table.
    // Entries here are separated by their semicolons alone.
    QCOMPARE(document.begin().begin().fragment().charFormat().fontFamilies().toStringList(),
             QStringList{"Helvetica"});

    // A table of a thousand families: the first 64 are kept, the rest read in the default font
    // and still decode by their own character set.
    QByteArray tabel = R"({\rtf1\ansi\deff0{\fonttbl)";
    QByteArray corp;
    for (int f = 0; f < 1000; ++f) {
        tabel += R"({\f)" + QByteArray::number(f) + R"(\fcharset204 Familia )" + QByteArray::number(f) + ";}";
        // Byte 0xe2 is U+0432 in the Cyrillic character set 204 and â in Windows-1252, so the
        // comparison below shows that the dropped families kept their own character set.
        corp += R"(\f)" + QByteArray::number(f) + R"( \'e2)";
    }
    QVERIFY(CitesteRTF(tabel + "}" + corp + "}", document));
    QCOMPARE(document.toRawText(), QString(1000, QChar(0x0432)));
    QSet<QString> folosite;
    for (auto it = document.begin().begin(); !it.atEnd(); ++it) {
        const QStringList familiiFragment = it.fragment().charFormat().fontFamilies().toStringList();
        folosite.unite(QSet<QString>(familiiFragment.cbegin(), familiiFragment.cend()));
    }
    // The default font is f0, itself one of the families kept, so falling back to it adds no
    // further name and the count stays at exactly 64.
    QCOMPARE(folosite.size(), 64);
    QVERIFY(folosite.contains("Familia 63"));
    QVERIFY(!folosite.contains("Familia 64"));
}

void TestCititorRTF::fisaExemplu()
{
    QTextDocument document;
    QVERIFY(CitesteRTF(ExempleRTF::FisaMica(), document));
    const QStringList paragrafe = Descriere(document).split(u'\n');
    const QStringList inceput = {
        "L:     Q<b12>",
        "L:",
        "L:        . <b20>V1<12>",
        "L:        x <b20>V2<12>",
        "L:",
        "L:",
        "L:",
        "L:",
        "C:Punctaj maxim: <b13>12 punct(e)   <13>Punctaj realizat: <b13>9 punct(e)   <13>",
        "C:" + QString(108, u'-') + "<10>",
        "C:Grad de integrare A: <b14>75%<14>",
        "L:",
        "L:",
        "L:",
        "L:",
        "L:",
        "L:",
        "L:",
        "C:Situatia Centralizata:<b20>",
    };
    // Comparing the opening paragraphs before the total count makes a failure point at the
    // paragraph that differs.
    QCOMPARE(paragrafe.mid(0, inceput.size()), inceput);
    // The document ends with the empty paragraph of its closing \par.
    QCOMPARE(paragrafe.size(), inceput.size() + ExempleRTF::kRanduriTabel.size() + 1);
    QCOMPARE(paragrafe.last(), QString("L:"));
    // An empty paragraph has no fragment to carry a size, so Descriere cannot show it. The size is
    // read from the block's own character format.
    QCOMPARE(document.lastBlock().charFormat().fontPointSize(), 9.0);
}

void TestCititorRTF::tabelCentralizator()
{
    QTextDocument document;
    QVERIFY(CitesteRTF(ExempleRTF::FisaMica(), document));
    // Block numbers start at zero. The 19 opening paragraphs listed in fisaExemplu take 0 to 18,
    // so the table starts at 19, and a paragraph added before it in the sample means changing this
    // number.
    QTextBlock bloc = document.findBlockByNumber(19);
    for (const QString& rand : ExempleRTF::kRanduriTabel) {
        QVERIFY(bloc.isValid());
        QCOMPARE(bloc.text(), rand);
        QCOMPARE(Aliniere(bloc.blockFormat().alignment()), QChar(u'C'));
        for (auto it = bloc.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            QCOMPARE(format.fontFamilies().toStringList(), QStringList{"Courier New"});
            QCOMPARE(format.fontPointSize(), 9.0);
            QCOMPARE(format.fontWeight(), int(QFont::Normal));
            QVERIFY(!format.fontItalic());
        }
        bloc = bloc.next();
    }
}

void TestCititorRTF::intrareStricata_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("asteptat");

    // The first brace closes the document's own group, and everything after it is ignored,
    // including "b".
    QTest::newRow("acolade in plus") << QByteArray(R"({\rtf1 a}}}b)") << QString("a");
    QTest::newRow("acolade lipsa") << QByteArray(R"({\rtf1 {{{a\b b)") << QString("ab");
    QTest::newRow("taiat in cuvant") << QByteArray(R"({\rtf1 a\fs)") << QString("a");
    QTest::newRow("taiat dupa backslash") << QByteArray("{\\rtf1 a\\") << QString("a");
    // A single hex digit at the end of the input is not a full escape, so the digit is kept as
    // ordinary text and gives "ae".
    QTest::newRow("taiat in hexa") << QByteArray(R"({\rtf1 a\'e)") << QString("ae");
    QTest::newRow("hexa gresit") << QByteArray(R"({\rtf1 a\'zzb})") << QString("azzb");
    // The announced length goes far past the end of the input, so the skip must stop at the last
    // byte. A negative length, in the next row, skips nothing.
    QTest::newRow("bin mai lung decat fisierul")
        << QByteArray(R"({\rtf1 a\bin99999999 bcd})") << QString("a");
    QTest::newRow("bin negativ") << QByteArray(R"({\rtf1 a\bin-5 b})") << QString("ab");
    QTest::newRow("cuvant foarte lung")
        << QByteArray("{\\rtf1 a\\" + QByteArray(100000, 'x') + " b}") << QString("ab");
    // The "x" lies deeper than the reader keeps text for, so it is dropped, but the braces are
    // still counted and "b" lands back in the outer group. The depth must not exhaust the stack
    // either.
    QTest::newRow("imbricare foarte adanca")
        << QByteArray("{\\rtf1 a" + QByteArray(200000, '{') + "x" + QByteArray(200000, '}') + "b}")
        << QString("ab");
    // The explicit length of 11 is needed because a QByteArray built from the pointer alone would
    // stop at the zero byte.
    QTest::newRow("octet nul") << QByteArray("{\\rtf1 a\0b}", 11) << QString("ab");
}

void TestCititorRTF::intrareStricata()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, asteptat);
    QTextDocument document;
    QVERIFY(CitesteRTF(rtf, document));
    QCOMPARE(document.toPlainText(), asteptat);
}

void TestCititorRTF::nuEsteRTF()
{
    QTextDocument document;
    // The old text shows that a refused input also empties the document, so a caller never sees
    // the previous content after a failure.
    document.setPlainText("vechi");
    QVERIFY(!CitesteRTF("Nume si prenume", document));
    QVERIFY(document.isEmpty());
    QVERIFY(!CitesteRTF(QByteArray(), document));
    QVERIFY(CitesteRTF("  \r\n{\\rtf1 x}", document));
    QCOMPARE(document.toPlainText(), QString("x"));
}

void TestCititorRTF::fisier()
{
    QTemporaryDir dosar;
    QVERIFY(dosar.isValid());
    QTextDocument document;

    const QString lipsa = dosar.filePath("lipsa.rtf");
    const QString mesajLipsa = IncarcaFisierRTF(lipsa, document);
    QVERIFY(mesajLipsa.contains(lipsa));
    QVERIFY(mesajLipsa.contains("nu a putut fi deschis"));

    const QString text = dosar.filePath("text.rtf");
    QFile f(text);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("nu e RTF");
    // Closing flushes the buffered bytes to disk, so the loader, which opens the path on its own,
    // sees the whole content.
    f.close();
    QVERIFY(IncarcaFisierRTF(text, document).contains("nu este un document RTF"));

    const QString fisa = dosar.filePath("temp.rtf");
    QFile g(fisa);
    QVERIFY(g.open(QIODevice::WriteOnly));
    g.write(ExempleRTF::FisaMica());
    g.close();
    QCOMPARE(IncarcaFisierRTF(fisa, document), QString());
    QVERIFY(document.toPlainText().contains(ExempleRTF::kRanduriTabel.at(4)));
}

// A file bigger than any sheet is refused whole: the message names it and the limit, and nothing of
// it, or of what the document held before, is left in the document.
void TestCititorRTF::fisierPreaMare()
{
    QTemporaryDir dosar;
    QVERIFY(dosar.isValid());
    const QString cale = dosar.filePath("mare.rtf");
    QFile fisier(cale);
    QVERIFY(fisier.open(QIODevice::WriteOnly));
    QVERIFY(fisier.write(ExempleRTF::FisaMica()) > 0);
    QVERIFY(fisier.resize(kMarimeMaximaRTF + 1)); // sparse: takes no room on the disk
    fisier.close();

    QTextDocument document;
    document.setPlainText("vechi");
    QCOMPARE(IncarcaFisierRTF(cale, document),
             QString("Fisierul \"%1\" are mai mult de 64 MB: este prea mare pentru o fisa.").arg(cale));
    QVERIFY(document.isEmpty());

    // The same limit is checked on bytes in memory. Spaces after the closing brace pad the sheet
    // to one byte over the limit, which is refused. After chop(1) it is exactly at the limit and
    // is read normally, so the limit itself is allowed.
    QByteArray octeti = ExempleRTF::FisaMica();
    octeti.append(kMarimeMaximaRTF + 1 - octeti.size(), ' ');
    document.setPlainText("vechi");
    QVERIFY(!CitesteRTF(octeti, document));
    QVERIFY(document.isEmpty());
    octeti.chop(1);
    QVERIFY(CitesteRTF(octeti, document));
    QVERIFY(document.toPlainText().contains(ExempleRTF::kRanduriTabel.at(4)));
}

// A paragraph of tens of thousands of lines (an address pasted from a long document) keeps every
// line, in order, with the paragraph's alignment and format on each.
void TestCititorRTF::paragrafCuMulteRanduri()
{
    QByteArray corp = R"(\qc\b )";
    QStringList randuri;
    for (int i = 0; i < 20000; ++i) {
        // The space after \line is its delimiter, so it does not appear at the start of the next
        // line.
        corp += "r" + QByteArray::number(i) + R"(\line )";
        randuri << "r" + QString::number(i);
    }
    // The paragraph's alignment is the one in force at its end, for all of its lines.
    corp += R"(ultim\qr\par\pard\ql dupa)";
    randuri << "ultim"
            << "dupa";
    QTextDocument document;
    QVERIFY(CitesteRTF(Rtf(corp), document));
    // toPlainText writes a newline for a line break and for a block end alike, so this comparison
    // holds however the reader divides the lines into blocks.
    QCOMPARE(document.toPlainText().split(u'\n'), randuri);
    const QTextBlock ultimul = document.lastBlock();
    // The lines may be spread over several blocks, so each block before the last is checked for
    // the alignment set just before \par and for the bold set at the start.
    for (QTextBlock bloc = document.begin(); bloc != ultimul; bloc = bloc.next()) {
        QCOMPARE(Aliniere(bloc.blockFormat().alignment()), QChar(u'R'));
        QCOMPARE(bloc.charFormat().fontWeight(), int(QFont::Bold));
        for (auto it = bloc.begin(); !it.atEnd(); ++it)
            QCOMPARE(it.fragment().charFormat().fontWeight(), int(QFont::Bold));
    }
    QCOMPARE(Aliniere(ultimul.blockFormat().alignment()), QChar(u'L'));
    // Each of its lines is as tall as one line of its font: no blank line where a block ends.
    document.setTextWidth(600);
    QTextDocument unRand;
    QVERIFY(CitesteRTF(Rtf(R"(\b r1\par)"), unRand));
    unRand.setTextWidth(600);
    const qreal inaltimeRand = unRand.size().height() - 2 * unRand.documentMargin();
    QVERIFY(qAbs(document.size().height() - 2 * document.documentMargin() - 20002 * inaltimeRand) <
            20002 * inaltimeRand * 0.01);
}

// Code pages named by the document: the known single-byte ones decode, any other number reads as
// Windows-1252, however many different numbers a file names.
void TestCititorRTF::paginiDeCod()
{
    QByteArray corp;
    // Each page number is followed by one byte, and each byte must give exactly one character,
    // which is what the count of 100000 below verifies. A decoder that treated 0xe2 as the start
    // of a longer sequence would break it.
    for (int cod = 0; cod < 100000; ++cod)
        corp += R"(\ansicpg)" + QByteArray::number(cod) + R"(\'e2)";
    QCOMPARE(Text("{\\rtf1 " + corp + "}").size(), 100000);
    // Windows-1253 leaves a few bytes undefined; the rest of the page still decodes.
    QCOMPARE(Text(R"({\rtf1\ansicpg1251 \'e2\ansicpg1253 \'e2\ansicpg99999 \'e2\ansicpg-7 \'e2})"),
             QString("\u0432\u03B2\u00E2\u00E2"));
}

// Random, cut-off and damaged documents: the reader must always finish, and what it produces must be
// text the document and its layout can hold.
void TestCititorRTF::aleator()
{
    // Random bytes bring characters of scripts no installed font shapes; Qt says so for each one.
    static QtMessageHandler anterior = nullptr;
    // qInstallMessageHandler takes a plain function pointer, so the lambda cannot capture. The
    // previous handler is kept in a static variable for that reason, and messages other than the
    // filtered one are passed on to it.
    anterior =
        qInstallMessageHandler([](QtMsgType tip, const QMessageLogContext& context, const QString& mesaj) {
            if (!mesaj.contains("OpenType support missing"))
                anterior(tip, context, mesaj);
        });
    // QVERIFY and QFAIL return from the slot at once, so the handler is restored by a scope guard
    // rather than by a line at the end that a failure would skip.
    auto refacere = qScopeGuard([] { qInstallMessageHandler(anterior); });

    // The fixed seed gives the same documents on every run, so a failing case can be repeated.
    std::mt19937 generator(20051105u);
    const QByteArray fisa = ExempleRTF::FisaMica();
    // Many pieces are deliberately incomplete, so that chance neighbours complete them: "\\fs"
    // followed by "9" and "9" reads as \fs99, and "\\'" followed by "e2" as a hex escape.
    const QList<QByteArray> bucati = {
        "{",    "}",    "\\",  "\\par ", "\\pard", "\\b",       "\\i0",     "\\fs", "\\f1 ", "\\u",
        "\\u-", "\\uc", "\\'", "\\bin",  "\\*",    "\\fonttbl", "{\\pict ", "\\qc", "?",     "9",
        "-",    "e2",   " ",   "a",      "\xe2",   "\\line",    ";",        "\r\n", "\\\\",  "\\{"};
    // Gives a number from 0 to limita - 1. The limit must be positive, since the remainder by zero
    // is undefined.
    auto numar = [&generator](int limita) { return int(generator() % unsigned(limita)); };

    for (int caz = 0; caz < 3000; ++caz) {
        QByteArray rtf;
        switch (caz % 3) {
        case 0: // cut off anywhere
            // The length kept runs from 0 to one less than the full size, so the last byte is
            // missing each time and the input may be empty.
            rtf = fisa.left(numar(int(fisa.size())));
            break;
        case 1: { // damaged bytes
            rtf = fisa;
            // Overwrites 1 to 20 bytes. The same position can be hit twice, and the length does
            // not change.
            for (int k = numar(20) + 1; k > 0; --k)
                rtf[numar(int(rtf.size()))] = char(numar(256));
            break;
        }
        default: // RTF-like noise
            rtf = "{\\rtf1";
            // Adds up to 199 pieces, about a quarter of them single random bytes. The opening
            // group is not closed on purpose here.
            for (int k = numar(200); k > 0; --k)
                rtf += numar(4) == 0 ? QByteArray(1, char(numar(256))) : bucati.at(numar(int(bucati.size())));
            break;
        }
        QTextDocument document;
        // The result is not checked, because damage to the header can rightly make the reader
        // refuse the input. The document must hold valid text in either case.
        CitesteRTF(rtf, document);
        if (!TextCorect(document))
            QFAIL(qPrintable("text gresit pentru: " + rtf.toPercentEncoding()));
        // Setting a width and asking for the size makes Qt lay the text out, so a document that
        // reads well but cannot be laid out is caught too.
        document.setTextWidth(600);
        QVERIFY(document.size().height() >= 0);
    }
}

void TestCititorRTF::textePastrateInFisa_data()
{
    QTest::addColumn<QString>("tastat");
    QTest::addColumn<QString>("citit");
    QTest::newRow("acolade") << QString("{Pop} }{") << QString("{Pop} }{");
    QTest::newRow("cuvant de control") << QString("\\par \\b0 x") << QString("\\par \\b0 x");
    // Unescaped, \dosar and \fisa would be read as control words and vanish from the path.
    QTest::newRow("cale") << QString("C:\\dosar\\fisa") << QString("C:\\dosar\\fisa");
    // The row mixes characters Windows-1252 has, such as â and €, with ă and ț, which it lacks, so
    // both ways of writing a character are used in one text.
    QTest::newRow("Windows-1252") << QString("Bâlc Înălțime €") << QString("Bâlc Înălțime €");
    QTest::newRow("virgula dedesubt") << QString("Ștefan Țuțea, ă") << QString("Ștefan Țuțea, ă");
    QTest::newRow("in afara BMP") << QString("copil \U0001F600 vesel") << QString("copil \U0001F600 vesel");
    QTest::newRow("spatiu de nedespartit") << Unitati(u"a", {0xA0}, u"b") << Unitati(u"a", {0xA0}, u"b");
    // A typed line break is the sheet's line break, U+2028, whichever of CR LF, CR or LF it was typed as.
    QTest::newRow("randuri CR LF") << QString("Str. Lalelelor 3\r\nBloc A\rScara 2\nApt 4")
                                   << QString("Str. Lalelelor 3\u2028Bloc A\u2028Scara 2\u2028Apt 4");
    QTest::newRow("separatori de rand si paragraf")
        << Unitati(u"a", {0x2028}, u"b", {0x2029}, u"c") << Unitati(u"a", {0x2028}, u"b", {0x2029}, u"c");
    // As characters, 0x80 and 0x9F are not what those bytes mean in Windows-1252, where byte 0x80
    // is €. Writing them as raw bytes would change them on the way back.
    QTest::newRow("DEL si C1") << Unitati(u"a", {0x7F, 0x80, 0x85, 0x9F}, u"b")
                               << Unitati(u"a", {0x7F, 0x80, 0x85, 0x9F}, u"b");
    QTest::newRow("nedefinite in Windows-1252") << Unitati(u"a", {0x81, 0x8D, 0x8F, 0x90, 0x9D}, u"b")
                                                << Unitati(u"a", {0x81, 0x8D, 0x8F, 0x90, 0x9D}, u"b");
    QTest::newRow("necaractere") << Unitati(u"a", {0xFDD2, 0xFDEF, 0xFFFC, 0xFFFE, 0xFFFF}, u"b")
                                 << Unitati(u"a", {0xFDD2, 0xFDEF, 0xFFFC, 0xFFFE, 0xFFFF}, u"b");
    // What is deliberately not kept: control characters other than the tab and line breaks are not
    // text and are left out; the two code points the document takes for frames, and a half of a
    // surrogate pair without its other half, become U+FFFD.
    QTest::newRow("caractere de control") << Unitati(u"a", {0x01, 0x0B, 0x1F}, u"b") << QString("ab");
    QTest::newRow("cadru") << Unitati(u"a", {0xFDD0, 0xFDD1}, u"b") << QString("a\uFFFD\uFFFDb");
    QTest::newRow("surogate fara pereche")
        << Unitati(u"a", {0xD800}, u"b", {0xDC00}, u"c") << QString("a\uFFFDb\uFFFDc");
}

// Whatever the evaluator types comes back from the written sheet exactly as typed, as the
// document holds it: it never changes the document's structure, no character is lost or changed
// beyond the few the rows above name, and the lines of an address stay apart.
void TestCititorRTF::textePastrateInFisa()
{
    QFETCH(QString, tastat);
    QFETCH(QString, citit);
    // The same typed text is put in the section name, the question, its one variant and most of
    // the person's fields, so each place that writes text into the sheet must escape it.
    Sectiune s;
    s.nume = tastat;
    s.nrIntrebari = 1;
    s.intrebari[0].text = tastat;
    s.intrebari[0].nrVariante = 1;
    s.intrebari[0].variante[0] = {tastat, 1};
    // The single variant is worth 1 point, which is where the expected "Punctaj maxim: 1 punct(e)"
    // comes from. The score is computed before the section is handed to the model.
    CalculeazaPunctajSectiune(s);
    ModelTest::IncarcaModel({s});
    ModelTest::Evaluarea().SeteazaPersoana({tastat, QString(), "9", tastat, tastat, tastat, tastat, tastat});

    QTemporaryDir dosar;
    QVERIFY(dosar.isValid());
    const QString cale = dosar.filePath("fisa.rtf");
    QVERIFY(SalveazaFisaRTF(ModelTest::Evaluarea(), cale).reusit);
    QTextDocument document;
    QCOMPARE(IncarcaFisierRTF(cale, document), QString());
    // The raw text: paragraphs end in U+2029, and nothing is turned into something else on the way out.
    const QString text = document.toRawText();

    // Each label and its text must stand side by side in the raw text, so a lost, added or altered
    // character at that place makes the search fail. The score line comes after the typed texts
    // and shows that they did not cut the sheet short.
    const QStringList asteptate = {"Nume si prenume: " + citit + " ",
                                   "Adresa: " + citit,
                                   "Tip si grad de handicap: " + citit,
                                   "Data completarii: " + citit,
                                   "Numele, prenumele persoanei care a completat grila: " + citit,
                                   "Functia si locul de munca: " + citit,
                                   "     " + citit,
                                   "x " + citit,
                                   "Punctaj maxim: 1 punct(e)"};
    for (const QString& rand : asteptate)
        QVERIFY2(text.contains(rand), qPrintable(rand + "\n---\n" + text));
    // The sheet also holds the text in capitals, so the expected form is upper-cased in the same
    // way before the search.
    QVERIFY2(text.contains(citit.toUpper()), qPrintable(text));
}

QTEST_MAIN(TestCititorRTF)
#include "test_cititor_rtf.moc"
