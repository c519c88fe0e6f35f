// The print command and its window: the sheet printed for real on the default printer (a
// CUPS-PDF queue in the tests), and every way the print can fail told to the user.

#include "AjutorEcrane.h"
#include "ModelTest.h"
#include "Pdf.h"
#include "evaluare/Evaluare.h"

#include "app/TiparesteFisa.h"
#include "printing/Imprimare.h"
#include "rtf/CititorRTF.h"
#include "scoring/Punctaj.h"
#include "screens/frmMain.h"
#include "screens/frmPrevizualizare.h"
#include "screens/frmPrint.h"
#include "sheet/SalvareFisaRTF.h"
#include "shell/Twips.h"
#include "shell/frmMB.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

using namespace AjutorEcrane;

namespace
{

// The answers and the person data, to show that a failed print leaves them as they were.
QString Instantaneu()
{
    QStringList parti = {ModelTest::Evaluarea().Persoana(CampPersoana::Nume),
                         ModelTest::Evaluarea().Persoana(CampPersoana::Prenume),
                         ModelTest::Evaluarea().Persoana(CampPersoana::Varsta),
                         ModelTest::Evaluarea().Persoana(CampPersoana::Adresa),
                         ModelTest::Evaluarea().Persoana(CampPersoana::TipHandicap),
                         ModelTest::Evaluarea().Persoana(CampPersoana::NumeCompletator),
                         ModelTest::Evaluarea().Persoana(CampPersoana::FunctiaLocMunca),
                         ModelTest::Evaluarea().Persoana(CampPersoana::DataCompletarii),
                         QString::number(ModelTest::Evaluarea().NrSectiuni())};
    for (int i = 0; i < ModelTest::Evaluarea().NrSectiuni(); ++i) {
        const Sectiune& s = ModelTest::Evaluarea().Sectiuni()[i];
        parti << QString::number(s.punctaj) << QString::number(s.punctajMaxim) << QString::number(s.procent);
        for (int j = 0; j < s.nrIntrebari; ++j)
            parti << QString::number(s.intrebari[j].variantaAleasa);
    }
    return parti.join(u'|');
}

} // namespace

class TestFrmPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fereastra();
    void seInchideDupaCinciSecunde();
    void tiparesteFisa();
    void fisierTemporarImposibil();
    void tiparireEsuataStergeCopia();
    void faraImprimanta();
    void comandaTiparesteDinFereastraPrincipala();

private:
    void UmpleFisa(const QString& nume);
    frmMB* mesaj() { return DacaExista<frmMB>(IdFereastra::frmMB); }
    frmPrint* tiparire() { return DacaExista<frmPrint>(IdFereastra::frmPrint); }

    // What the printing left in the temporary folder (TMPDIR) and in the current folder.
    static QStringList Ramase(const QString& dosar);

    QTemporaryDir m_dosar;
    QString m_dosarInitial;
    QString m_temporar;
};

QStringList TestFrmPrint::Ramase(const QString& dosar)
{
    return QDir(dosar).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

void TestFrmPrint::initTestCase()
{
    QVERIFY(m_dosar.isValid());
    m_dosarInitial = QDir::currentPath();
    Pregateste();
}

// Every case prints from an empty folder of its own, with an empty temporary folder of its own:
// neither may keep anything of the sheet afterwards.
void TestFrmPrint::init()
{
    const QString dosar = m_dosar.filePath(QTest::currentTestFunction());
    QVERIFY(QDir().mkpath(dosar));
    QVERIFY(QDir::setCurrent(dosar));
    m_temporar = m_dosar.filePath(QStringLiteral("tmp-") + QTest::currentTestFunction());
    QVERIFY(QDir().mkpath(m_temporar));
    qputenv("TMPDIR", QFile::encodeName(m_temporar));
}

void TestFrmPrint::cleanup()
{
    Curata();
    QDir::setCurrent(m_dosarInitial);
    qunsetenv("TMPDIR");
}

void TestFrmPrint::UmpleFisa(const QString& nume)
{
    IncarcaModel({FaSectiune("Autonomie personala", {{0, 1, 2}, {0, 2}, {1, 2, 3, 4}}),
                  FaSectiune("Comunicare", {{0, 1}, {0, 1, 2}})});
    ModelTest::RaspundeSiPuncteaza({{0, 0, 3}, {1, 0}});
    ModelTest::Evaluarea().SeteazaPersoana(
        {nume, "Ana", "9", "Str. Lalelelor nr. 3", "neuromotor", "Ionescu Maria", "psiholog", "12.05.2005"});
}

void TestFrmPrint::fereastra()
{
    auto* f = Ia<frmPrint>(IdFereastra::frmPrint);
    QVERIFY(f);
    QCOMPARE(f->objectName(), QString("frmPrint"));
    QCOMPARE(f->size(), QSize(Px(2460), Px(645)));
    QCOMPARE(f->windowTitle(), QString("frmPrint - formular ascuns"));
    QVERIFY(f->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(f->windowFlags() & Qt::Tool); // no taskbar entry
    QVERIFY(!f->isEnabled());
    QCOMPARE(f->palette().color(QPalette::Window), CuloareBGR(0x00800000));

    const struct {
        QLabel* eticheta;
        QString nume;
        QRect loc;
        double puncte;
    } etichete[] = {{f->lblCaption, "lblCaption", RectTwips(45, 45, 2445, 375), 15.75},
                    {f->lblImprimanta, "lblImprimanta", RectTwips(15, 405, 2445, 240), 8.25}};
    for (const auto& e : etichete) {
        QCOMPARE(e.eticheta->objectName(), e.nume);
        QCOMPARE(e.eticheta->text(), QString("Se tipareste..."));
        QCOMPARE(e.eticheta->geometry(), e.loc);
        QCOMPARE(e.eticheta->font().family(), QString("Arial"));
        QCOMPARE(e.eticheta->font().pointSizeF(), e.puncte);
        QVERIFY(e.eticheta->font().bold());
        QVERIFY(e.eticheta->alignment() & Qt::AlignHCenter);
        QCOMPARE(e.eticheta->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(Qt::white));
    }
    QCOMPARE(f->findChild<QTextDocument*>("rtfPrint"), f->rtfPrint);
    QCOMPARE(f->tmrWait10secs->interval(), 5000);
    QVERIFY(f->tmrWait10secs->isActive()); // from the moment the window is created

    // Shown and activated, it takes no skin and cannot be dragged by its caption.
    Ferestre::Arata(IdFereastra::frmPrint);
    Activeaza(f);
    QVERIFY(f->ImagineFundal().isNull());
    QVERIFY(f->mask().isEmpty());
    const QPoint loc = f->pos();
    QTest::mousePress(f->lblCaption, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(f->lblCaption, QPoint(60, 20));
    QTest::mouseRelease(f->lblCaption, Qt::LeftButton, {}, QPoint(60, 20));
    QCOMPARE(f->pos(), loc);
}

void TestFrmPrint::seInchideDupaCinciSecunde()
{
    QElapsedTimer ceas;
    ceas.start();
    Ferestre::Arata(IdFereastra::frmPrint);
    QTimer* ceasFereastra = tiparire()->tmrWait10secs;
    QTRY_VERIFY(ceasFereastra->remainingTime() <= 4000);
    // A second show, as a second print does, does not start the count again.
    Ferestre::Arata(IdFereastra::frmPrint);
    Activeaza(tiparire());
    QVERIFY(ceasFereastra->remainingTime() <= 4000);
    QTRY_VERIFY_WITH_TIMEOUT(!Incarcata(IdFereastra::frmPrint), 8000);
    QVERIFY2(ceas.elapsed() >= 4950 && ceas.elapsed() < 5800, qPrintable(QString::number(ceas.elapsed())));
}

void TestFrmPrint::tiparesteFisa()
{
    const QPrinterInfo implicita = QPrinterInfo::defaultPrinter();
    if (implicita.isNull())
        QSKIP("Nu exista o imprimanta implicita CUPS: rulati tools/printer-setup.sh (tools/test.sh o face).");
    if (!Pdf::UneltePrezente())
        QSKIP("pdftotext si pdfinfo (poppler-utils) lipsesc.");
    const QString dosarPdf = Pdf::DosarCupsPdf();

    const QString marca = "Tiparire" + QUuid::createUuid().toString(QUuid::Id128).left(10);
    UmpleFisa(marca);
    const QString inainte = Instantaneu();
    QVERIFY(TiparesteFisa(Programul(), ModelTest::Evaluarea()));

    // The window shows the printer's name and stays up after the print.
    QVERIFY(Vizibila(IdFereastra::frmPrint));
    frmPrint* fereastra = tiparire();
    QCOMPARE(fereastra->lblImprimanta->text(), implicita.printerName());
    QVERIFY(!Incarcata(IdFereastra::frmMB));
    QCOMPARE(Instantaneu(), inainte);

    // Nothing of the sheet is left behind: not in the current folder, not in the temporary one.
    QCOMPARE(Ramase("."), QStringList());
    QCOMPARE(Ramase(m_temporar), QStringList());
    QVERIFY(SalveazaFisaRTF(ModelTest::Evaluarea(), m_dosar.filePath("salvata.rtf")).reusit);

    // What came out of the printer looks as the sheet printed straight to PDF.
    QString cale;
    QTRY_VERIFY_WITH_TIMEOUT(!(cale = Pdf::CautaPdf(dosarPdf, marca)).isEmpty(), 60000);
    auto stergere = qScopeGuard([&cale] { QFile::remove(cale); });
    QTextDocument document;
    QCOMPARE(IncarcaFisierRTF(m_dosar.filePath("salvata.rtf"), document), QString());
    QPrinter imprimanta(implicita, QPrinter::HighResolution);
    QPrinter direct(QPrinter::HighResolution);
    direct.setOutputFormat(QPrinter::PdfFormat);
    direct.setResolution(imprimanta.resolution());
    direct.setPageLayout(imprimanta.pageLayout());
    direct.setOutputFileName(m_dosar.filePath("direct.pdf"));
    const RezultatTiparire asteptat =
        TiparesteRTF(document, direct, kMargineStanga, kMargineSus, kMargineDreapta, kMargineJos);
    QVERIFY(asteptat.reusit);
    QTRY_COMPARE_WITH_TIMEOUT(Pdf::NumarPagini(cale), int(asteptat.inceputuriPagini.size()), 30000);
    const QList<QImage> tiparite = Pdf::Imagini(cale, 100);
    const QList<QImage> asteptate = Pdf::Imagini(direct.outputFileName(), 100);
    QCOMPARE(tiparite.size(), asteptate.size());
    for (qsizetype i = 0; i < tiparite.size(); ++i) {
        QVERIFY(Pdf::CernealaInPlus(tiparite.at(i), asteptate.at(i)) < 0.01);
        QVERIFY(Pdf::CernealaInPlus(asteptate.at(i), tiparite.at(i)) < 0.01);
    }

    // A second print while the window is up reuses it and prints the sheet as it is now.
    ModelTest::SeteazaCamp(CampPersoana::Prenume, "Ioana");
    const QString marca2 = marca + "b";
    ModelTest::SeteazaCamp(CampPersoana::Nume, marca2);
    QVERIFY(TiparesteFisa(Programul(), ModelTest::Evaluarea()));
    QCOMPARE(tiparire(), fereastra);
    QCOMPARE(Ramase("."), QStringList());
    QCOMPARE(Ramase(m_temporar), QStringList());
    QString cale2;
    QTRY_VERIFY_WITH_TIMEOUT(!(cale2 = Pdf::CautaPdf(dosarPdf, marca2)).isEmpty(), 60000);
    QFile::remove(cale2);
}

// A temporary folder that cannot be made (TMPDIR names a file): the print stops and says where.
void TestFrmPrint::fisierTemporarImposibil()
{
    if (QPrinterInfo::defaultPrinter().isNull())
        QSKIP("Nu exista o imprimanta implicita CUPS: rulati tools/printer-setup.sh (tools/test.sh o face).");
    UmpleFisa("Popescu");
    const QString fisier = m_dosar.filePath("tmp-fisier");
    QFile f(fisier);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    qputenv("TMPDIR", QFile::encodeName(fisier));
    const QString inainte = Instantaneu();

    QVERIFY(!TiparesteFisa(Programul(), ModelTest::Evaluarea()));
    QVERIFY(!Incarcata(IdFereastra::frmPrint));
    QVERIFY(Vizibila(IdFereastra::frmMB));
    QCOMPARE(mesaj()->lblCaption->text(), QString("Eroare"));
    QCOMPARE(mesaj()->lblMessage->text(),
             QString("Folderul temporar al tiparirii nu a putut fi creat in '%1'.\rFisa nu a fost tiparita.")
                 .arg(fisier));
    QCOMPARE(Instantaneu(), inainte);
    QCOMPARE(Ramase("."), QStringList());
}

// A print that fails once its copy of the sheet is being written (a stored percentage the sheet
// cannot show): the private folder made for it is gone all the same, and the current folder is
// never written. The folder is made only this user's.
void TestFrmPrint::tiparireEsuataStergeCopia()
{
    if (QPrinterInfo::defaultPrinter().isNull())
        QSKIP("Nu exista o imprimanta implicita CUPS: rulati tools/printer-setup.sh (tools/test.sh o face).");
    UmpleFisa("Popescu");
    ModelTest::SchimbaModelul([](auto& sectiuni, qint16&) { sectiuni[1].procent = 1000.0f; });
    // The current folder is read-only for everyone but the superuser: it plays no part anyway.
    QVERIFY(QFile::setPermissions(".", QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    auto permisiuni = qScopeGuard([] {
        QFile::setPermissions(".", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });

    QVERIFY(!TiparesteFisa(Programul(), ModelTest::Evaluarea()));
    QVERIFY(Vizibila(IdFereastra::frmMB));
    const QString text = mesaj()->lblMessage->text();
    const QString prefix = QString("Fisierul '%1/velmora-tiparire-").arg(m_temporar);
    QVERIFY2(text.startsWith(prefix) && text.contains("/temp.rtf' nu a putut fi scris") &&
                 text.endsWith("\rFisa nu a fost tiparita."),
             qPrintable(text));
    QCOMPARE(Ramase(m_temporar), QStringList());
    QCOMPARE(Ramase("."), QStringList());
}

// Without a reachable CUPS there is no default printer. libcups reads CUPS_SERVER once per
// process, so the case runs in a process of its own.
void TestFrmPrint::faraImprimanta()
{
    if (!qEnvironmentVariableIsSet("VELMORA_FARA_IMPRIMANTA")) {
        QProcess proces;
        QProcessEnvironment mediu = QProcessEnvironment::systemEnvironment();
        mediu.insert("VELMORA_FARA_IMPRIMANTA", "1");
        mediu.insert("CUPS_SERVER", m_dosar.filePath("nu-exista/cups.sock"));
        proces.setProcessEnvironment(mediu);
        proces.start(QCoreApplication::applicationFilePath(), {"faraImprimanta"});
        QVERIFY(proces.waitForFinished(60000));
        const QString iesire = QString::fromUtf8(proces.readAllStandardOutput());
        if (iesire.contains("SKIP"))
            QSKIP("CUPS_SERVER nu a ascuns imprimanta implicita.");
        QVERIFY2(proces.exitCode() == 0, qPrintable(iesire));
        return;
    }

    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("Imprimanta implicita este inca vizibila.");
    UmpleFisa("Popescu");
    const QString inainte = Instantaneu();
    QVERIFY(!TiparesteFisa(Programul(), ModelTest::Evaluarea()));
    QVERIFY(!Incarcata(IdFereastra::frmPrint));
    QVERIFY(Vizibila(IdFereastra::frmMB));
    QCOMPARE(mesaj()->lblCaption->text(), QString("Eroare"));
    QCOMPARE(mesaj()->lblMessage->text(),
             QString("Nu este instalata nicio imprimanta.\rFisa nu a fost tiparita."));
    QVERIFY(!QFile::exists("temp.rtf"));
    QCOMPARE(Instantaneu(), inainte);
}

// The main window's Print button, once every section is scored, prints the sheet of the model.
void TestFrmPrint::comandaTiparesteDinFereastraPrincipala()
{
    if (QPrinterInfo::defaultPrinter().isNull())
        QSKIP("Nu exista o imprimanta implicita CUPS: rulati tools/printer-setup.sh (tools/test.sh o face).");
    const QString marca = "Principala" + QUuid::createUuid().toString(QUuid::Id128).left(10);
    UmpleFisa(marca);
    PregatesteSectiuni(ModelTest::Evaluarea());
    auto* principala = Ia<frmMain>(IdFereastra::frmMain);
    for (int i = 0; i < ModelTest::Evaluarea().NrSectiuni(); ++i)
        ModelTest::Evaluarea().PuncteazaSectiune(i);
    Ferestre::Arata(IdFereastra::frmMain);
    const QString inainte = Instantaneu();

    // The preview first; Enter there prints on the default printer.
    Click(principala->imgTipareste);
    auto* previzualizare = DacaExista<frmPrevizualizare>(IdFereastra::frmPrevizualizare);
    QVERIFY(previzualizare && previzualizare->isVisible());
    QVERIFY(!Incarcata(IdFereastra::frmPrint));
    QTest::keyClick(previzualizare, Qt::Key_Enter);

    QVERIFY(Vizibila(IdFereastra::frmPrint));
    QCOMPARE(tiparire()->lblImprimanta->text(), QPrinterInfo::defaultPrinter().printerName());
    QVERIFY(!Incarcata(IdFereastra::frmMB));
    QVERIFY(!Incarcata(IdFereastra::frmPrevizualizare));
    QCOMPARE(Ramase("."), QStringList());
    QCOMPARE(Ramase(m_temporar), QStringList());
    QCOMPARE(Instantaneu(), inainte);

    // The job reached the printer; its PDF is not left in the printing user's folder.
    QString cale;
    QTRY_VERIFY_WITH_TIMEOUT(!(cale = Pdf::CautaPdf(Pdf::DosarCupsPdf(), marca)).isEmpty(), 60000);
    QVERIFY(QFile::remove(cale));
}

QTEST_MAIN(TestFrmPrint)
#include "test_frmPrint.moc"
