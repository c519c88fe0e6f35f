// The sheet saved as PDF from the save dialog: the kind of file chosen in cboTip, the name's
// extension following it, and the PDF read back the way a reader, a search or an archive reads it.

#include "AjutorEcrane.h"
#include "ModelTest.h"
#include "Pdf.h"
#include "evaluare/Evaluare.h"

#include "app/SalvareFisaPDF.h"
#include "printing/DocumentPdf.h"
#include "printing/Imprimare.h"
#include "scoring/Punctaj.h"
#include "screens/ListaDrive.h"
#include "screens/ListaFoldere.h"
#include "screens/frmNF.h"
#include "screens/frmSalveaza.h"
#include "sheet/SalvareFisaRTF.h"
#include "shell/Twips.h"
#include "shell/frmMB.h"

#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace AjutorEcrane;

namespace
{

// Eight titles, most of them with letters outside ASCII. The saving test later looks each one up
// in the PDF's text, and its first letter in the "Grad de integrare" line.
const QStringList kSectiuni = {
    "Autonomie personală", "Comunicare și limbaj", "Motricitate grosieră", "Motricitate fină", "Cogniție",
    "Relaționare socială", "Joc și timp liber",    "Școală și învățare"};

// Eight scored sections and a person whose texts need more than Windows-1252.
void UmpleFisa()
{
    // Each section gets five questions, and each question has at least two entries, so the answer
    // indexes 0 and 1 chosen below exist everywhere.
    QList<Sectiune> sectiuni;
    for (const QString& nume : kSectiuni)
        sectiuni.append(FaSectiune(nume, {{0, 1, 2}, {0, 2}, {1, 2, 3, 4}, {0, 1}, {0, 1, 2, 3}}));
    IncarcaModel(sectiuni);
    QList<QList<int>> alese;
    // The chosen index alternates by question and shifts by one from section to section: section 0
    // gets 0, 1, 0, 1, 0 and section 1 gets 1, 0, 1, 0, 1.
    for (int i = 0; i < sectiuni.size(); ++i) {
        alese.append(QList<int>());
        for (int j = 0; j < sectiuni[i].nrIntrebari; ++j)
            alese[i].append((i + j) % 2);
    }
    ModelTest::RaspundeSiPuncteaza(alese);
    ModelTest::Evaluarea().SeteazaPersoana({"Știrbu", "Ioana-Mădălina", "9", "Str. Țesătorilor nr. 3, Iași",
                                            "neuromotor, grad accentuat", "Țăranu Ană",
                                            "psiholog, CJRAE Iași", "12.05.2026"});
}

// The message window's caption and text joined as "Salvare: ...". Without a visible message the
// result is empty, so a comparison with an expected message fails instead of reading a hidden
// window.
QString TextMesaj()
{
    auto* mesaj = DacaExista<frmMB>(IdFereastra::frmMB);
    return mesaj && mesaj->isVisible() ? mesaj->lblCaption->text() + ": " + mesaj->lblMessage->text()
                                       : QString();
}

} // namespace

// Each test starts from the same filled-in sheet and an empty temporary folder, both made in init,
// so one may change the questionnaire or delete folders without touching the next. Most go through
// the dialog that ArataSalveaza opens; the page comparison calls the saving and printing functions
// directly.
class TestFisaPdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void alegereaTipului();
    void extensiaUrmeazaAlegerea_data();
    void extensiaUrmeazaAlegerea();
    void numeImplicitDupaActivare();
    void pdfSalvatDinDialog();
    void paginiSiMarginiCaLaTiparire();
    void pdfNescrisInFolderLipsa();

private:
    frmSalveaza* ArataSalveaza(const QString& folder);

    // Replaced before each test function and each data row, and deleted with its contents in
    // cleanup.
    std::unique_ptr<QTemporaryDir> m_dosar;
};

void TestFisaPdf::initTestCase()
{
    Pregateste();
}

void TestFisaPdf::init()
{
    m_dosar = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dosar->isValid());
    UmpleFisa();
}

// The screens are cleaned up first, while the folder a dialog may still point to exists; only then
// is it deleted.
void TestFisaPdf::cleanup()
{
    Curata();
    m_dosar.reset();
}

// Opens and activates the save dialog, then moves it to the given folder. An empty folder leaves
// the dialog where it opened. Null means that the folder list refused the path, so callers that
// pass one check the result.
frmSalveaza* TestFisaPdf::ArataSalveaza(const QString& folder)
{
    Ferestre::Arata(IdFereastra::frmSalveaza);
    auto* salveaza = Ia<frmSalveaza>(IdFereastra::frmSalveaza);
    Activeaza(salveaza);
    if (!folder.isEmpty() && !salveaza->lstDir->SeteazaCale(folder))
        return nullptr;
    return salveaza;
}

// The order of the kinds is fixed here because the other tests choose by index: 0 is RTF, the one
// a fresh dialog starts with, and 1 is PDF.
void TestFisaPdf::alegereaTipului()
{
    frmSalveaza* salveaza = ArataSalveaza({});
    QComboBox* tip = salveaza->cboTip;
    QCOMPARE(tip, salveaza->findChild<QComboBox*>("cboTip"));
    QCOMPARE(tip->geometry(), RectTwips(2445, 2655, 1860, 315));
    QCOMPARE(tip->count(), 2);
    QCOMPARE(tip->itemText(0), QString("Fisa RTF (*.rtf)"));
    QCOMPARE(tip->itemText(1), QString("Document PDF (*.pdf)"));
    QCOMPARE(tip->currentIndex(), 0);
    // In the dialog's colours, as the drive list beside it.
    QCOMPARE(tip->palette().color(QPalette::Base), salveaza->lstDrive->palette().color(QPalette::Base));
    // The fixed colour is checked too, as the comparison with the drive list would still pass if
    // both changed together.
    QCOMPARE(tip->palette().color(QPalette::Base), QColor(168, 196, 246));
}

// Each row has a typed name and what it must become for each kind. The name is cut at its first
// dot, not the last: "a.b.c" gives "a.pdf". With no dot the extension is added, and an empty name
// becomes the extension alone.
void TestFisaPdf::extensiaUrmeazaAlegerea_data()
{
    QTest::addColumn<QString>("tastat");
    QTest::addColumn<QString>("pdf");
    QTest::addColumn<QString>("rtf");
    QTest::newRow("numele implicit") << "FISA Știrbu Ioana-Mădălina.rtf"
                                     << "FISA Știrbu Ioana-Mădălina.pdf"
                                     << "FISA Știrbu Ioana-Mădălina.rtf";
    QTest::newRow("fara punct") << "fisa"
                                << "fisa.pdf"
                                << "fisa.rtf";
    QTest::newRow("alta extensie") << "fisa.doc"
                                   << "fisa.pdf"
                                   << "fisa.rtf";
    QTest::newRow("mai multe puncte") << "a.b.c"
                                      << "a.pdf"
                                      << "a.rtf";
    QTest::newRow("gol") << ""
                         << ".pdf"
                         << ".rtf";
}

// Choosing a kind changes the name's extension at once, both ways, as saving would normalise it.
void TestFisaPdf::extensiaUrmeazaAlegerea()
{
    QFETCH(QString, tastat);
    QFETCH(QString, pdf);
    QFETCH(QString, rtf);
    // The function is checked by itself first, so a failure here is told apart from one in the
    // dialog's wiring.
    QCOMPARE(NormalizeazaNumeFisier(tastat, TipFisier::Pdf), pdf);

    frmSalveaza* salveaza = ArataSalveaza({});
    salveaza->txtFileName->setText(tastat);
    // The index has to change for the combo box to signal it, hence PDF first and then back to
    // RTF. The second change works on the name left by the first: "a.b.c" becomes "a.pdf", then
    // "a.rtf".
    salveaza->cboTip->setCurrentIndex(1);
    QCOMPARE(salveaza->txtFileName->text(), pdf);
    salveaza->cboTip->setCurrentIndex(0);
    QCOMPARE(salveaza->txtFileName->text(), rtf);

    // Chosen by the keyboard, as the user does, the same.
    salveaza->cboTip->setFocus();
    // One step down reaches PDF only because the choice was put back to index 0 above.
    QTest::keyClick(salveaza->cboTip, Qt::Key_Down);
    QCOMPARE(salveaza->cboTip->currentIndex(), 1);
    QCOMPARE(salveaza->txtFileName->text(), pdf);
}

// The activation puts back the default name, with the extension of the kind chosen.
void TestFisaPdf::numeImplicitDupaActivare()
{
    frmSalveaza* salveaza = ArataSalveaza({});
    salveaza->cboTip->setCurrentIndex(1);
    // A name unlike the default, so that its replacement after the activation can be seen.
    salveaza->txtFileName->setText("altceva");
    Click(salveaza->imgNewFolder);
    auto* nf = Ia<frmNF>(IdFereastra::frmNF);
    Activeaza(nf);
    Click(nf->imgOK); // empty name: closes
    // Returning from the new folder window is what activates the dialog again. The kind must
    // survive it, as the default name takes its extension from there.
    Activeaza(salveaza);
    QCOMPARE(salveaza->cboTip->currentIndex(), 1);
    QCOMPARE(salveaza->txtFileName->text(), QString("FISA Știrbu Ioana-Mădălina.pdf"));
}

void TestFisaPdf::pdfSalvatDinDialog()
{
    // pdffonts is looked for separately, since only this test runs it.
    if (!Pdf::UneltePrezente() || QStandardPaths::findExecutable("pdffonts").isEmpty())
        QSKIP("pdftotext, pdfinfo si pdffonts (poppler-utils) lipsesc.");
    const QString folder = m_dosar->filePath("fise");
    QVERIFY(QDir().mkpath(folder));
    // A guarded pointer, which turns null when the dialog is destroyed; that is how the closing
    // after a successful save is noticed.
    QPointer<frmSalveaza> salveaza = ArataSalveaza(folder);
    QVERIFY(salveaza);
    salveaza->cboTip->setCurrentIndex(1);
    Click(salveaza->imgSalveazaFisa);

    const QString cale = folder + "/FISA Știrbu Ioana-Mădălina.pdf";
    QCOMPARE(TextMesaj(), QString("Salvare: Fisierul a fost salvat ca '%1'.").arg(cale));
    // Polled while events are processed, so a deletion that is carried out later still counts. The
    // dialog must not be used past this point.
    QTRY_VERIFY(!salveaza);
    // Exactly one file: neither an RTF nor a leftover of the writing may sit beside the PDF.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"FISA Știrbu Ioana-Mădălina.pdf"});
    QFile fisier(cale);
    QVERIFY(fisier.open(QIODevice::ReadOnly));
    QVERIFY(fisier.readAll().startsWith("%PDF-"));

    // Every text as typed, diacritics included, and every section's title and result.
    const QString text = Pdf::TextAsezat(cale).simplified();
    // The extracted text had its runs of whitespace reduced to single spaces, so these match even
    // where the layout breaks a line or pads a column.
    QStringList asteptate = {"Nume si prenume: Știrbu Ioana-Mădălina", "Str. Țesătorilor nr. 3, Iași",
                             "Țăranu Ană", "psiholog, CJRAE Iași", "12.05.2026"};
    // Scores and percentages come from the evaluation itself, not from fixed numbers. For the
    // first section the last text begins "Grad de integrare A: ".
    for (int i = 0; i < ModelTest::Evaluarea().NrSectiuni(); ++i) {
        asteptate
            << ModelTest::Evaluarea().Sectiuni()[i].nume
            << QString("Punctaj realizat: %1 punct(e)").arg(ModelTest::Evaluarea().Sectiuni()[i].punctaj)
            << QString("Grad de integrare %1: %2")
                   .arg(ModelTest::Evaluarea().Sectiuni()[i].nume.left(1),
                        TextProcent(ModelTest::Evaluarea().Sectiuni()[i].procent));
    }
    for (const QString& asteptat : asteptate)
        QVERIFY2(text.contains(asteptat), qPrintable(asteptat));

    // Every font is in the file, and the text maps back to Unicode.
    const QStringList fonturi = Pdf::Ruleaza("pdffonts", {cale}).split('\n', Qt::SkipEmptyParts).mid(2);
    // With an empty list the loop below would pass without having checked a font. The two lines
    // dropped above are the header of pdffonts.
    QVERIFY(!fonturi.isEmpty());
    // Matched from the end of the line, because font names and types can contain spaces. The three
    // answers are embedded, subset and Unicode map, followed by the object's two numbers. A line
    // ending "yes no yes 12 0" passes: the subset column must be present, but either answer will
    // do.
    static const QRegularExpression coloane(R"(\s(yes|no)\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+\s*$)");
    for (const QString& font : fonturi) {
        const auto m = coloane.match(font);
        QVERIFY2(m.hasMatch() && m.captured(1) == "yes" && m.captured(3) == "yes", qPrintable(font));
    }

    // Title, author and the program that made it, also in the XMP metadata that PDF/A reads.
    const QString informatii = Pdf::Ruleaza("pdfinfo", {"-enc", "UTF-8", cale});
    // The multiline option ties ^ and $ to one line of the output, so the whole title must match
    // and not just a part of it.
    QVERIFY2(informatii.contains(QRegularExpression("^Title:\\s+Fisa Știrbu Ioana-Mădălina$",
                                                    QRegularExpression::MultilineOption)),
             qPrintable(informatii));
    QVERIFY2(informatii.contains(
                 QRegularExpression("^Author:\\s+Țăranu Ană$", QRegularExpression::MultilineOption)),
             qPrintable(informatii));
    // Only the shape of the version is checked, so a new release does not break the test.
    QVERIFY2(informatii.contains(QRegularExpression("^Creator:\\s+Velmora \\d+\\.\\d+\\.\\d+$",
                                                    QRegularExpression::MultilineOption)),
             qPrintable(informatii));
    const QString metadate = Pdf::Ruleaza("pdfinfo", {"-meta", cale});
    // Part 1 with conformance B is how a file declares itself PDF/A-1b.
    QVERIFY2(metadate.contains("pdfaid:part=\"1\"") && metadate.contains("pdfaid:conformance=\"B\""),
             qPrintable(metadate));
    // The same author as in the document information above; PDF/A-1 requires the two to agree.
    QVERIFY2(metadate.contains("<dc:creator><rdf:Seq><rdf:li>Țăranu Ană</rdf:li></rdf:Seq></dc:creator>"),
             qPrintable(metadate));
}

// The PDF's pages are the printed pages: same page breaks, the text at the print's margins.
void TestFisaPdf::paginiSiMarginiCaLaTiparire()
{
    if (!Pdf::UneltePrezente())
        QSKIP("pdftotext si pdfinfo (poppler-utils) lipsesc.");
    // A long sheet, so that it has several pages.
    ModelTest::SchimbaChestionarul([](auto& sectiuni, qint16& nrSectiuni) {
        // The text has 17 characters, so each section's first question grows to 680.
        for (int i = 0; i < nrSectiuni; ++i)
            sectiuni[i].intrebari[0].text = QString("Întrebare lungă, ").repeated(40);
    });
    const QString cale = m_dosar->filePath("fisa.pdf");
    QVERIFY(SalveazaFisaPDF(ModelTest::Evaluarea(), cale).reusit);

    // The same sheet printed on an A4 printer at the printers' resolution, to a PDF file.
    QTextDocument document;
    // An empty string is the builder's answer for success; otherwise the comparison shows its
    // message.
    QCOMPARE(ConstruiesteDocumentFisa(ModelTest::Evaluarea(), document), QString());
    QPrinter imprimanta(QPrinter::HighResolution);
    imprimanta.setOutputFormat(QPrinter::PdfFormat);
    // The same resolution as the PDF's, so that rounding to device dots cannot move a line or a
    // page break between the two.
    imprimanta.setResolution(kRezolutiePdf);
    imprimanta.setPageSize(QPageSize(QPageSize::A4));
    imprimanta.setOutputFileName(m_dosar->filePath("tiparita.pdf"));
    const RezultatTiparire tiparita =
        TiparesteRTF(document, imprimanta, kMargineStanga, kMargineSus, kMargineDreapta, kMargineJos);
    QVERIFY(tiparita.reusit);
    // At least two page breaks, or the comparison of page starts would prove little.
    QVERIFY(tiparita.inceputuriPagini.size() >= 3);

    // Built anew, so that nothing the printing set on the first document carries over into this
    // layout.
    QTextDocument documentPdf;
    QCOMPARE(ConstruiesteDocumentFisa(ModelTest::Evaluarea(), documentPdf), QString());
    QCOMPARE(ScriePdf(documentPdf, "t", "a").inceputuriPagini, tiparita.inceputuriPagini);
    QCOMPARE(Pdf::NumarPagini(cale), int(tiparita.inceputuriPagini.size()));

    const QList<Pdf::Pagina> pagini = Pdf::Cuvinte(cale);
    const QList<Pdf::Pagina> paginiTiparite = Pdf::Cuvinte(imprimanta.outputFileName());
    // Equal page counts are needed before the loop, which uses one index for both lists; the word
    // counts are compared inside it for the same reason.
    QCOMPARE(pagini.size(), paginiTiparite.size());
    // A point is 20 twips, so the factor is 0.05: the left margin of 1000 twips is 50 points and
    // the others, of 500, are 25.
    constexpr double kPuncteePeTwip = 72.0 / 1440.0;
    for (qsizetype i = 0; i < pagini.size(); ++i) {
        const Pdf::Pagina& pagina = pagini.at(i);
        // A4 in points, 210 by 297 mm, with less than one point of tolerance.
        QVERIFY(qAbs(pagina.marime.width() - 595.3) < 1 && qAbs(pagina.marime.height() - 841.9) < 1);
        QCOMPARE(pagina.cuvinte.size(), paginiTiparite.at(i).cuvinte.size());
        // Grows to the rectangle around all the words of the page. On a page without words it
        // stays at 0, 0 and fails the left margin check below.
        QRectF cerneala;
        for (qsizetype j = 0; j < pagina.cuvinte.size(); ++j) {
            const Pdf::Cuvant& cuvant = pagina.cuvinte.at(j);
            QCOMPARE(cuvant.text, paginiTiparite.at(i).cuvinte.at(j).text);
            QVERIFY(qAbs(cuvant.chenar.left() - paginiTiparite.at(i).cuvinte.at(j).chenar.left()) < 0.5);
            QVERIFY(qAbs(cuvant.chenar.top() - paginiTiparite.at(i).cuvinte.at(j).chenar.top()) < 0.5);
            cerneala |= cuvant.chenar;
        }
        // Inside the margins: left 1000, top 500, right 500, bottom 500 twips.
        QVERIFY(cerneala.left() >= kMargineStanga * kPuncteePeTwip - 0.5);
        QVERIFY(cerneala.top() >= kMargineSus * kPuncteePeTwip - 0.5);
        QVERIFY(cerneala.right() <= pagina.marime.width() - kMargineDreapta * kPuncteePeTwip + 0.5);
        QVERIFY(cerneala.bottom() <= pagina.marime.height() - kMargineJos * kPuncteePeTwip + 0.5);
    }
}

// A folder that is gone by the time the sheet is written: the failure is told, nothing is written,
// and the dialog stays with the name as it was.
void TestFisaPdf::pdfNescrisInFolderLipsa()
{
    const QString folder = m_dosar->filePath("disparut");
    QVERIFY(QDir().mkpath(folder));
    QPointer<frmSalveaza> salveaza = ArataSalveaza(folder);
    QVERIFY(salveaza);
    salveaza->cboTip->setCurrentIndex(1);
    // Removed only after the dialog has accepted it, as the folder has to exist when it is chosen.
    QVERIFY(QDir(folder).removeRecursively());
    Click(salveaza->imgSalveazaFisa);

    const QString cale = folder + "/FISA Știrbu Ioana-Mădălina.pdf";
    QCOMPARE(TextMesaj(),
             QString("Eroare: Fisierul '%1' nu a putut fi scris: folderul nu exista.").arg(cale));
    // The save must not create the folder again; the next check finds the temporary folder empty,
    // so no partial file landed beside it either.
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(QDir(m_dosar->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // Still set, unlike after a successful save, so the user can choose another folder and try
    // again.
    QVERIFY(salveaza);
    QVERIFY(salveaza->isVisible());
    QCOMPARE(salveaza->cboTip->currentIndex(), 1);
}

// The variant with a full application object, which the widgets need. The moc file is included
// below because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestFisaPdf)
#include "test_fisa_pdf.moc"
