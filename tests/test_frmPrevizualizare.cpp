// The print preview driven as the evaluator drives it: the pages as they will print, turning and
// zooming them, the system's printers (a second CUPS queue of the test's own among them), the copies,
// printing on the chosen queue, and closing without printing.

#include "AjutorEcrane.h"
#include "Cups.h"
#include "ModelTest.h"
#include "Pdf.h"

#include "app/SalvareFisaPDF.h"
#include "evaluare/Evaluare.h"
#include "printing/DocumentPdf.h"
#include "printing/Imprimare.h"
#include "scoring/Punctaj.h"
#include "screens/VederePagina.h"
#include "screens/frmMain.h"
#include "screens/frmPrevizualizare.h"
#include "screens/frmPrint.h"
#include "shell/Twips.h"
#include "shell/frmMB.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

using namespace AjutorEcrane;

namespace
{

QString Marca(const QString& inceput)
{
    return inceput + QUuid::createUuid().toString(QUuid::Id128).left(10);
}

// Eight scored sections, long enough to take several pages.
void UmpleFisa(const QString& nume)
{
    QList<Sectiune> sectiuni;
    for (int i = 0; i < 8; ++i)
        sectiuni.append(
            FaSectiune(QString("Secțiunea %1").arg(i + 1), {{0, 1, 2}, {0, 2}, {1, 2, 3, 4}, {0, 1}}));
    IncarcaModel(sectiuni);
    ModelTest::RaspundeSiPuncteaza(QList<QList<int>>(8, {0, 0, 0, 0}));
    ModelTest::Evaluarea().SeteazaPersoana({nume, "Ana", "", "", "", "Ionescu Maria", "", ""});
}

// The pages of the sheet on the printer (or, with none, in the PDF), as printing lays them out.
int PaginiTiparite(const QString& imprimanta)
{
    QTextDocument document;
    if (!ConstruiesteDocumentFisa(ModelTest::Evaluarea(), document).isEmpty())
        return -1;
    const QPrinterInfo informatii = QPrinterInfo::printerInfo(imprimanta);
    if (informatii.isNull())
        return int(ScriePdf(document, "t", "a").inceputuriPagini.size());
    QPrinter dupaImprimanta(informatii, QPrinter::HighResolution);
    QTemporaryDir dosar;
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setResolution(dupaImprimanta.resolution());
    pdf.setPageLayout(dupaImprimanta.pageLayout());
    pdf.setOutputFileName(dosar.filePath("p.pdf"));
    return int(TiparesteRTF(document, pdf, kMargineStanga, kMargineSus, kMargineDreapta, kMargineJos)
                   .inceputuriPagini.size());
}

// Whether a widget shows anything darker than the page's white: text drawn.
bool AreCerneala(QWidget* control)
{
    const QImage imagine = control->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    for (int y = 2; y < imagine.height() - 2; ++y) {
        const uchar* linie = imagine.constScanLine(y);
        for (int x = 2; x < imagine.width() - 2; ++x) {
            if (linie[x] < 100)
                return true;
        }
    }
    return false;
}

} // namespace

class TestFrmPrevizualizare : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fereastra();
    void paginiSiNavigare();
    void marire();
    void comandaTiparesteArataPrevizualizarea();
    void tiparesteLaCoadaAleasaCuCopii();
    void escapeNuTiparesteNimic();
    void faraImprimanta();
    void tastaturaIncepePeTipareste();
    void butoanePaginiiLaCapete();
    void escapeDinOriceControl_data();
    void escapeDinOriceControl();

private:
    frmPrevizualizare* Arata();
    frmPrevizualizare* previzualizare()
    {
        return DacaExista<frmPrevizualizare>(IdFereastra::frmPrevizualizare);
    }

    QTemporaryDir m_dosar;
    QString m_dosarInitial;
};

void TestFrmPrevizualizare::initTestCase()
{
    QVERIFY(m_dosar.isValid());
    m_dosarInitial = QDir::currentPath();
    Pregateste();
}

void TestFrmPrevizualizare::init()
{
    const QString dosar = m_dosar.filePath(QTest::currentTestFunction());
    QVERIFY(QDir().mkpath(dosar));
    QVERIFY(QDir::setCurrent(dosar));
    UmpleFisa("Popescu");
}

void TestFrmPrevizualizare::cleanup()
{
    Curata();
    QDir::setCurrent(m_dosarInitial);
}

frmPrevizualizare* TestFrmPrevizualizare::Arata()
{
    ArataPrevizualizare();
    frmPrevizualizare* f = previzualizare();
    if (f != nullptr)
        Activeaza(f);
    return f;
}

void TestFrmPrevizualizare::fereastra()
{
    frmPrevizualizare* f = Arata();
    QVERIFY(f);
    QVERIFY(Vizibila(IdFereastra::frmPrevizualizare));
    QCOMPARE(f->size(), QSize(Px(10500), Px(9900)));
    QVERIFY(f->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(f->lblCaption->text(), QString("Previzualizare fisa"));
    // Skinned as the program's other windows, from the generated pictures.
    QVERIFY(!f->ImagineFundal().isNull());
    QCOMPARE(f->ImagineFundal().size(), f->size());
    for (const char* nume :
         {"picPagini", "picPagina", "lblPagina", "imgPaginaAnterioara", "imgPaginaUrmatoare", "imgMicsoreaza",
          "imgMareste", "cboImprimanta", "lblFaraImprimanta", "txtCopii", "imgTipareste", "imgInchide"})
        QVERIFY2(f->findChild<QWidget*>(nume), nume);
    for (ButonImagine* buton : {f->imgTipareste, f->imgInchide, f->imgMareste, f->imgMicsoreaza})
        QVERIFY(!buton->Imagine().isNull());

    // The system's printers, the default one chosen.
    const QStringList imprimante = QPrinterInfo::availablePrinterNames();
    QCOMPARE(f->cboImprimanta->count(), imprimante.size());
    for (const QString& imprimanta : imprimante)
        QVERIFY(f->cboImprimanta->findText(imprimanta) >= 0);
    if (!QPrinterInfo::defaultPrinterName().isEmpty()) {
        QCOMPARE(f->cboImprimanta->currentText(), QPrinterInfo::defaultPrinterName());
        QVERIFY(f->imgTipareste->isEnabled());
        QVERIFY(f->lblFaraImprimanta->isHidden());
    }

    QCOMPARE(f->txtCopii->minimum(), 1);
    QCOMPARE(f->txtCopii->maximum(), 99);
    QCOMPARE(f->txtCopii->value(), 1);
    QTest::keyClicks(f->txtCopii, "250");
    QVERIFY(f->txtCopii->value() <= 99);

    // The first page is drawn, with its text.
    QVERIFY(AreCerneala(f->picPagina));
}

void TestFrmPrevizualizare::paginiSiNavigare()
{
    frmPrevizualizare* f = Arata();
    const int pagini = PaginiTiparite(f->cboImprimanta->currentText());
    QVERIFY(pagini >= 3);
    QCOMPARE(f->NumarPagini(), pagini);
    QCOMPARE(f->lblPagina->text(), QString("Pagina 1 din %1").arg(pagini));

    Click(f->imgPaginaUrmatoare);
    QCOMPARE(f->lblPagina->text(), QString("Pagina 2 din %1").arg(pagini));
    QTest::keyClick(f, Qt::Key_PageDown);
    QCOMPARE(f->PaginaCurenta(), 2);
    QTest::keyClick(f, Qt::Key_PageUp);
    QCOMPARE(f->PaginaCurenta(), 1);
    Click(f->imgPaginaAnterioara);
    Click(f->imgPaginaAnterioara); // already at the first page
    QCOMPARE(f->lblPagina->text(), QString("Pagina 1 din %1").arg(pagini));
    for (int i = 0; i < pagini + 2; ++i)
        QTest::keyClick(f, Qt::Key_PageDown);
    QCOMPARE(f->lblPagina->text(), QString("Pagina %1 din %1").arg(pagini));
    QVERIFY(AreCerneala(f->picPagina));
}

void TestFrmPrevizualizare::marire()
{
    frmPrevizualizare* f = Arata();
    // Fitted to the width of the view, in the paper's proportions.
    const int latimeVedere = f->picPagini->viewport()->width();
    QVERIFY2(qAbs(f->picPagina->width() - latimeVedere) <= 2,
             qPrintable(QString("%1 %2").arg(f->picPagina->width()).arg(latimeVedere)));
    QVERIFY(qAbs(f->picPagina->height() - f->picPagina->width() * 297.0 / 210.0) <= 2);

    Click(f->imgMareste);
    QCOMPARE(f->Marire(), 1.25);
    QVERIFY(f->picPagina->width() > latimeVedere);
    Click(f->imgMicsoreaza);
    Click(f->imgMicsoreaza);
    QCOMPARE(f->Marire(), 0.75);
    QVERIFY(f->picPagina->width() < latimeVedere);
    for (int i = 0; i < 10; ++i)
        Click(f->imgMicsoreaza);
    QCOMPARE(f->Marire(), 0.5);
    QTest::keyClick(f, Qt::Key_Plus);
    QCOMPARE(f->Marire(), 0.75);
    QVERIFY(AreCerneala(f->picPagina));
}

// The main window's Print button, once every section is scored, shows the preview, not the print.
void TestFrmPrevizualizare::comandaTiparesteArataPrevizualizarea()
{
    PregatesteSectiuni(ModelTest::Evaluarea());
    auto* principala = Ia<frmMain>(IdFereastra::frmMain);
    Ferestre::Arata(IdFereastra::frmMain);
    // A section without a result: the completeness check stops it.
    QList<Sectiune> sectiuni(ModelTest::Evaluarea().Sectiuni().begin(),
                             ModelTest::Evaluarea().Sectiuni().begin() + ModelTest::Evaluarea().NrSectiuni());
    IncarcaModel(sectiuni);
    ModelTest::RaspundeSiPuncteaza(QList<QList<int>>(ModelTest::Evaluarea().NrSectiuni() - 1, {0, 0, 0, 0}));
    Click(principala->imgTipareste);
    QVERIFY(!Incarcata(IdFereastra::frmPrevizualizare));
    QVERIFY(Vizibila(IdFereastra::frmMB));
    Ferestre::Inchide(IdFereastra::frmMB);

    ModelTest::Evaluarea().PuncteazaSectiune(ModelTest::Evaluarea().NrSectiuni() - 1);
    Click(principala->imgTipareste);
    QVERIFY(Vizibila(IdFereastra::frmPrevizualizare));
    QVERIFY(!Incarcata(IdFereastra::frmPrint));
    QVERIFY(previzualizare()->NumarPagini() >= 1);

    // A second Print shows the sheet as it is now.
    DatePersoana persoana = ModelTest::Evaluarea().Persoana();
    persoana[int(CampPersoana::Nume)] = "Ionescu";
    ModelTest::Evaluarea().SeteazaPersoana(persoana);
    Click(principala->imgTipareste);
    QVERIFY(previzualizare()->Document()->toPlainText().contains("Ionescu Ana"));
}

// A queue of the test's own, chosen instead of the default one, receives the job with its copies;
// the default queue receives nothing.
void TestFrmPrevizualizare::tiparesteLaCoadaAleasaCuCopii()
{
    const QString implicita = QPrinterInfo::defaultPrinterName();
    if (implicita.isEmpty())
        QSKIP("Nu exista o imprimanta implicita CUPS: rulati tools/printer-setup.sh (tools/test.sh o face).");
    if (!Cups::IpptoolPrezent())
        QSKIP("ipptool (cups-ipp-utils) lipseste.");
    const QString coada = Marca("VelmoraTest");
    if (!Cups::AdaugaCoada(coada))
        QSKIP("O a doua coada CUPS nu a putut fi adaugata (lpadmin).");
    auto stergere = qScopeGuard([&coada] { Cups::StergeCoada(coada); });

    const QString marca = Marca("Copii");
    UmpleFisa(marca);
    frmPrevizualizare* f = Arata();
    QVERIFY(f->cboImprimanta->findText(coada) >= 0);
    QVERIFY(f->cboImprimanta->findText(implicita) >= 0);
    QCOMPARE(f->cboImprimanta->currentText(), implicita);

    f->cboImprimanta->setCurrentIndex(f->cboImprimanta->findText(coada));
    f->txtCopii->setFocus();
    f->txtCopii->selectAll();
    QTest::keyClicks(f->txtCopii, "3");
    QCOMPARE(f->txtCopii->value(), 3);
    QTest::keyClick(f->txtCopii, Qt::Key_Return); // Enter prints, wherever the focus is

    QVERIFY(Vizibila(IdFereastra::frmPrint));
    QCOMPARE(DacaExista<frmPrint>(IdFereastra::frmPrint)->lblImprimanta->text(), coada);
    QVERIFY(!Incarcata(IdFereastra::frmMB));
    QVERIFY(!Incarcata(IdFereastra::frmPrevizualizare));

    QList<Cups::Lucrare> lucrari;
    QTRY_VERIFY_WITH_TIMEOUT(!(lucrari = Cups::LucrariCu(coada, marca)).isEmpty(), 30000);
    QCOMPARE(lucrari.size(), 1);
    QCOMPARE(lucrari.first().nume, QString("Fisa %1 Ana").arg(marca));
    QCOMPARE(lucrari.first().copii, 3);
    QVERIFY(Cups::LucrariCu(implicita, marca).isEmpty());

    // CUPS-PDF's file of the job is not left in the printing user's folder.
    QString cale;
    QTRY_VERIFY_WITH_TIMEOUT(!(cale = Pdf::CautaPdf(Pdf::DosarCupsPdf(), marca)).isEmpty(), 60000);
    QFile::remove(cale);
}

void TestFrmPrevizualizare::escapeNuTiparesteNimic()
{
    const QString implicita = QPrinterInfo::defaultPrinterName();
    const QString marca = Marca("Escape");
    UmpleFisa(marca);
    frmPrevizualizare* f = Arata();
    QWidget* focus = f->cboImprimanta->isEnabled() ? static_cast<QWidget*>(f->cboImprimanta) : f;
    QTest::keyClick(focus, Qt::Key_Escape);
    QVERIFY(!Incarcata(IdFereastra::frmPrevizualizare));
    QVERIFY(!Incarcata(IdFereastra::frmPrint));
    QVERIFY(!Incarcata(IdFereastra::frmMB));
    if (!implicita.isEmpty() && Cups::IpptoolPrezent()) {
        QTest::qWait(1500);
        QVERIFY(Cups::LucrariCu(implicita, marca).isEmpty());
    }

    // "Inchide" the same.
    f = Arata();
    Click(f->imgInchide);
    QVERIFY(!Incarcata(IdFereastra::frmPrevizualizare));
    QVERIFY(!Incarcata(IdFereastra::frmPrint));
    QCOMPARE(QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// Without a reachable CUPS there is no printer. libcups reads CUPS_SERVER once per process, so
// the case runs in a process of its own.
void TestFrmPrevizualizare::faraImprimanta()
{
    if (!qEnvironmentVariableIsSet("VELMORA_FARA_IMPRIMANTA")) {
        QProcess proces;
        QProcessEnvironment mediu = QProcessEnvironment::systemEnvironment();
        mediu.insert("VELMORA_FARA_IMPRIMANTA", "1");
        mediu.insert("CUPS_SERVER", m_dosar.filePath("nu-exista/cups.sock"));
        proces.setProcessEnvironment(mediu);
        proces.start(QCoreApplication::applicationFilePath(),
                     {"faraImprimanta", "tastaturaIncepePeTipareste"});
        QVERIFY(proces.waitForFinished(60000));
        const QString iesire = QString::fromUtf8(proces.readAllStandardOutput());
        if (iesire.contains("SKIP"))
            QSKIP("CUPS_SERVER nu a ascuns imprimantele.");
        QVERIFY2(proces.exitCode() == 0, qPrintable(iesire));
        return;
    }

    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        QSKIP("Imprimantele sunt inca vizibile.");
    frmPrevizualizare* f = Arata();
    QVERIFY(f);
    QVERIFY(Vizibila(IdFereastra::frmPrevizualizare));
    QCOMPARE(f->cboImprimanta->count(), 0);
    QVERIFY(!f->imgTipareste->isEnabled());
    QVERIFY(f->lblFaraImprimanta->isVisible());
    QVERIFY(f->lblFaraImprimanta->text().startsWith("Nu este instalata nicio imprimanta."));
    // The pages are still shown: those of the PDF.
    QCOMPARE(f->NumarPagini(), PaginiTiparite({}));
    QVERIFY(AreCerneala(f->picPagina));

    QTest::keyClick(f, Qt::Key_Return);
    Click(f->imgTipareste);
    QVERIFY(Vizibila(IdFereastra::frmPrevizualizare));
    QVERIFY(!Incarcata(IdFereastra::frmPrint));
    QVERIFY(!Incarcata(IdFereastra::frmMB));
}

// The keyboard starts on "Tipareste", so that Enter prints; with no printer nothing that Enter
// could press is chosen for it.
void TestFrmPrevizualizare::tastaturaIncepePeTipareste()
{
    frmPrevizualizare* f = Arata();
    QVERIFY(QTest::qWaitForWindowActive(f));
    if (f->imgTipareste->isEnabled())
        QCOMPARE(QApplication::focusWidget(), f->imgTipareste);
    else
        QVERIFY(QApplication::focusWidget() != f->imgPaginaAnterioara);
    QVERIFY(QApplication::focusWidget() != f->imgPaginaUrmatoare);
}

// A page button that has nowhere to go is disabled, by mouse or by key.
void TestFrmPrevizualizare::butoanePaginiiLaCapete()
{
    frmPrevizualizare* f = Arata();
    const int pagini = f->NumarPagini();
    QVERIFY(pagini >= 3);
    QVERIFY(!f->imgPaginaAnterioara->isEnabled());
    QVERIFY(f->imgPaginaUrmatoare->isEnabled());

    Click(f->imgPaginaUrmatoare);
    QCOMPARE(f->PaginaCurenta(), 1);
    QVERIFY(f->imgPaginaAnterioara->isEnabled());
    QVERIFY(f->imgPaginaUrmatoare->isEnabled());

    for (int i = 0; i < pagini; ++i)
        Click(f->imgPaginaUrmatoare);
    QCOMPARE(f->PaginaCurenta(), pagini - 1);
    QVERIFY(f->imgPaginaAnterioara->isEnabled());
    QVERIFY(!f->imgPaginaUrmatoare->isEnabled());

    QTest::keyClick(f, Qt::Key_PageUp);
    QVERIFY(f->imgPaginaUrmatoare->isEnabled());
    for (int i = 0; i < pagini; ++i)
        QTest::keyClick(f, Qt::Key_PageUp);
    QCOMPARE(f->PaginaCurenta(), 0);
    QVERIFY(!f->imgPaginaAnterioara->isEnabled());

    // Another printer lays the sheet out again at the same page: the buttons follow.
    f->cboImprimanta->setCurrentIndex(f->cboImprimanta->count() - 1);
    QCOMPARE(f->imgPaginaAnterioara->isEnabled(), f->PaginaCurenta() > 0);
    QCOMPARE(f->imgPaginaUrmatoare->isEnabled(), f->PaginaCurenta() < f->NumarPagini() - 1);
}

void TestFrmPrevizualizare::escapeDinOriceControl_data()
{
    QTest::addColumn<QString>("control");
    for (const char* nume : {"imgTipareste", "imgInchide", "imgPaginaAnterioara", "imgPaginaUrmatoare",
                             "imgMicsoreaza", "imgMareste", "cboImprimanta", "txtCopii"})
        QTest::newRow(nume) << QString::fromLatin1(nume);
}

// Escape closes the preview and prints nothing, whichever control has the keyboard.
void TestFrmPrevizualizare::escapeDinOriceControl()
{
    QFETCH(QString, control);
    frmPrevizualizare* f = Arata();
    QVERIFY(QTest::qWaitForWindowActive(f));
    Click(f->imgPaginaUrmatoare); // both page buttons usable
    auto* tinta = f->findChild<QWidget*>(control);
    QVERIFY(tinta);
    if (!tinta->isEnabled())
        QSKIP("Controlul este dezactivat (nicio imprimanta).");
    tinta->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), tinta);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!Incarcata(IdFereastra::frmPrevizualizare));
    QVERIFY(!Incarcata(IdFereastra::frmPrint));
    QVERIFY(!Incarcata(IdFereastra::frmMB));
}

QTEST_MAIN(TestFrmPrevizualizare)
#include "test_frmPrevizualizare.moc"
