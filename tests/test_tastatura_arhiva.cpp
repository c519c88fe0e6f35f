// The archive window from the keyboard, offscreen and on a real X server with and without a
// window manager: after every window opened over it closes the keys reach it again, and its list,
// versions and questions answer the keys as the evaluator presses them. Keys go where the window
// system sends them: through the X server when there is one, else to the focus window.

#include "AjutorEcrane.h"
#include "ArhivaDeTest.h"
#include "ModelTest.h"
#include "X11.h"

#include "app/ArhivareEvaluare.h"
#include "archive/Arhiva.h"
#include "screens/ListaFoldere.h"
#include "screens/ModelArhiva.h"
#include "screens/PanouDetalii.h"
#include "screens/frmArhiva.h"
#include "screens/frmExport.h"
#include "screens/frmMain.h"
#include "screens/frmServer.h"
#include "shell/Mesaje.h"
#include "shell/frmIB.h"
#include "shell/frmMB.h"

#include <QHeaderView>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

using namespace AjutorEcrane;

namespace
{

// An X keysym and the Qt key it stands for.
struct Tasta {
    unsigned long keysym;
    Qt::Key cheie;
};
constexpr Tasta kJos{0xff54, Qt::Key_Down};
constexpr Tasta kEnter{X11::kEnter, Qt::Key_Return};
constexpr Tasta kEscape{X11::kEscape, Qt::Key_Escape};
constexpr Tasta kTab{0xff09, Qt::Key_Tab};
constexpr Tasta kSpatiu{0x20, Qt::Key_Space};
constexpr Tasta kSfarsit{0xff57, Qt::Key_End};

} // namespace

class TestTastaturaArhiva : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void tastaturaDupaInchidere_data();
    void tastaturaDupaInchidere();
    void tastaturaDupaDialogulQt();
    void listaDeLaTastatura_data();
    void listaDeLaTastatura();
    void versiunileDeLaTastatura();
    void intrebareaDistructivaIncadreazaNu();

private:
    frmArhiva* arhiva() { return DacaExista<frmArhiva>(IdFereastra::frmArhiva); }
    frmArhiva* deschideFereastra();
    bool asteaptaTastatura(QWidget* fereastra);
    void apasa(Tasta tasta, Qt::KeyboardModifiers modificatori = Qt::NoModifier);
    bool tabPana(QWidget* tinta);
    QWidget* dialogDeschis(const char* nume);

    ArhivaDeTest m_arhiva;
};

void TestTastaturaArhiva::initTestCase()
{
    Pregateste();
    IncarcaModel({FaSectiune(QStringLiteral("A. Unu"), {{0, 1, 2}})});
    PregatesteSectiuni(ModelTest::Evaluarea());
}

void TestTastaturaArhiva::cleanup()
{
    Curata();
    IncarcaModel({FaSectiune(QStringLiteral("A. Unu"), {{0, 1, 2}})});
    PregatesteSectiuni(ModelTest::Evaluarea());
    m_arhiva.Inchide();
}

frmArhiva* TestTastaturaArhiva::deschideFereastra()
{
    Ferestre::Arata(IdFereastra::frmMain);
    Ferestre::Arata(IdFereastra::frmArhiva);
    if (arhiva() == nullptr || !asteaptaTastatura(arhiva()))
        return nullptr;
    return arhiva();
}

// Qt's active window, and on an X server the window the server sends the keys to.
bool TestTastaturaArhiva::asteaptaTastatura(QWidget* fereastra)
{
    return QTest::qWaitFor([fereastra] {
        return QApplication::activeWindow() == fereastra && fereastra->isEnabled() &&
               (!X11::Disponibil() || X11::AreTastatura(fereastra));
    });
}

void TestTastaturaArhiva::apasa(Tasta tasta, Qt::KeyboardModifiers modificatori)
{
    if (X11::Disponibil() && modificatori == Qt::NoModifier) {
        X11::Tasta(tasta.keysym);
        X11::Sincronizeaza();
        // The key has arrived once the X server and Qt have nothing more to say. Under the
        // sanitizers on a loaded machine the repaints after a dialog closes can keep Qt busy for
        // seconds, so the wait is long; a key that never arrives still fails the checks after it.
        QVERIFY(QTest::qWaitFor(
            [] { return !QCoreApplication::instance()->eventDispatcher()->processEvents({}); }, 15000));
    } else {
        QWindow* fereastra = QGuiApplication::focusWindow();
        QVERIFY(fereastra);
        QTest::keyClick(fereastra, tasta.cheie, modificatori);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool TestTastaturaArhiva::tabPana(QWidget* tinta)
{
    for (int k = 0; k < 30 && QApplication::focusWidget() != tinta; ++k) {
        QWidget* inainte = QApplication::focusWidget();
        apasa(kTab);
        if (!QTest::qWaitFor([inainte] { return QApplication::focusWidget() != inainte; }))
            return false;
    }
    return QApplication::focusWidget() == tinta;
}

QWidget* TestTastaturaArhiva::dialogDeschis(const char* nume)
{
    QWidget* dialog = nullptr;
    const bool deschis = QTest::qWaitFor([&] {
        dialog = arhiva()->findChild<QWidget*>(QLatin1String(nume));
        return dialog && dialog->isVisible() && QApplication::activeWindow() == dialog;
    });
    return deschis ? dialog : nullptr;
}

void TestTastaturaArhiva::tastaturaDupaInchidere_data()
{
    QTest::addColumn<QString>("deschide");
    QTest::addColumn<QString>("fereastra");
    QTest::newRow("setarile serverului") << "imgServer"
                                         << "frmServer";
    QTest::newRow("export CSV") << "imgExportCsv"
                                << "frmExport";
    QTest::newRow("grafic PNG") << "imgGraficPng"
                                << "frmExport";
    QTest::newRow("grafic PDF") << "imgGraficPdf"
                                << "frmExport";
    QTest::newRow("mesaj") << QString() << "frmMB";
}

// Opened by the keyboard over the archive window and closed by Escape: the letters typed next
// go to the search box.
void TestTastaturaArhiva::tastaturaDupaInchidere()
{
    QFETCH(QString, deschide);
    QFETCH(QString, fereastra);
    QVERIFY(m_arhiva.Deschide());
    m_arhiva.Pastreaza(QStringLiteral("Popescu"), QStringLiteral("Ana"), 3);
    QVERIFY(deschideFereastra());
    arhiva()->Alege(arhiva()->Model()->Rand(0).idLocal.value());

    if (deschide.isEmpty()) {
        AfiseazaMesaj(QStringLiteral("Arhiva"), QStringLiteral("Un mesaj."));
        QVERIFY(asteaptaTastatura(DacaExista<frmMB>(IdFereastra::frmMB)));
        apasa(kEnter);
        QTRY_VERIFY(!Incarcata(IdFereastra::frmMB));
    } else {
        auto* buton = arhiva()->findChild<QWidget*>(deschide);
        QVERIFY(buton);
        QVERIFY(tabPana(buton));
        apasa(kSpatiu);
        QPointer<QWidget> dialog = dialogDeschis(qPrintable(fereastra));
        QVERIFY2(dialog, qPrintable(fereastra));
        QVERIFY(asteaptaTastatura(dialog));
        apasa(kEscape);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
    }

    QVERIFY(asteaptaTastatura(arhiva()));
    arhiva()->txtCauta->setFocus();
    if (X11::Disponibil()) {
        X11::Tasta(0x70); // p
        QTRY_COMPARE(arhiva()->txtCauta->text(), QStringLiteral("p"));
    }
}

// Qt's file dialog of the server's certificate authority, opened over the server's settings and
// closed by Escape: the settings have the keyboard again.
void TestTastaturaArhiva::tastaturaDupaDialogulQt()
{
    QVERIFY(m_arhiva.Deschide());
    QVERIFY(deschideFereastra());
    QVERIFY(tabPana(arhiva()->imgServer));
    apasa(kSpatiu);
    auto* setari = static_cast<frmServer*>(dialogDeschis("frmServer"));
    QVERIFY(setari);
    QVERIFY(asteaptaTastatura(setari));
    QVERIFY(tabPana(setari->imgAlegeCA));
    apasa(kSpatiu);
    QPointer<QWidget> dialog;
    QVERIFY(QTest::qWaitFor([&] {
        dialog = setari->findChild<QWidget*>(QStringLiteral("dlgCA"));
        return dialog && dialog->isVisible();
    }));
    QVERIFY(asteaptaTastatura(dialog));
    apasa(kEscape);
    QTRY_VERIFY(!dialog || !dialog->isVisible());
    QVERIFY(asteaptaTastatura(setari));
}

void TestTastaturaArhiva::listaDeLaTastatura_data()
{
    QTest::addColumn<QString>("cautare");
    QTest::addColumn<int>("tasta");
    QTest::addColumn<int>("modificatori");
    QTest::addColumn<int>("randAles");
    QTest::addColumn<bool>("deschisa");
    QTest::addColumn<bool>("numeleVazute");
    QTest::newRow("primul Jos alege primul rand") << "" << int(Qt::Key_Down) << 0 << 0 << false << true;
    QTest::newRow("un singur rand: Jos il alege")
        << "Ionescu" << int(Qt::Key_Down) << 0 << 0 << false << true;
    QTest::newRow("un singur rand: Enter il deschide")
        << "Ionescu" << int(Qt::Key_Return) << 0 << 0 << true << true;
    QTest::newRow("Ctrl+End: ultimul rand, numele raman")
        << "" << int(Qt::Key_End) << int(Qt::ControlModifier) << 2 << false << true;
    QTest::newRow("End: ultimul rand, numele raman") << "" << int(Qt::Key_End) << 0 << 2 << false << true;
}

// Tab from the search box into the list, then one key.
void TestTastaturaArhiva::listaDeLaTastatura()
{
    QFETCH(QString, cautare);
    QFETCH(int, tasta);
    QFETCH(int, modificatori);
    QFETCH(int, randAles);
    QFETCH(bool, deschisa);
    QFETCH(bool, numeleVazute);
    QVERIFY(m_arhiva.Deschide());
    // More sections than the list shows at once, so that the last column is off to the right.
    QList<Sectiune> sectiuni;
    for (int s = 0; s < 8; ++s)
        sectiuni.append(
            FaSectiune(QStringLiteral("%1. Sectiunea %2").arg(QChar('A' + s)).arg(s), {{0, 1, 2}}));
    IncarcaModel(sectiuni);
    PregatesteSectiuni(ModelTest::Evaluarea());
    m_arhiva.Pastreaza(QStringLiteral("Popescu"), QStringLiteral("Ana"), 3);
    m_arhiva.Pastreaza(QStringLiteral("Ionescu"), QStringLiteral("Ion"), 2);
    m_arhiva.Pastreaza(QStringLiteral("Pop"), QStringLiteral("Maria"), 1);
    QVERIFY(deschideFereastra());
    QTRY_COMPARE(QApplication::focusWidget(), arhiva()->txtCauta);
    if (!cautare.isEmpty()) {
        QTest::keyClicks(arhiva()->txtCauta, cautare);
        QCOMPARE(arhiva()->Model()->rowCount(), 1);
    }
    apasa(kTab);
    QTRY_COMPARE(QApplication::focusWidget(), arhiva()->tblFise);
    QVERIFY(!arhiva()->Aleasa());
    const Tasta t{tasta == Qt::Key_Down  ? kJos.keysym
                  : tasta == Qt::Key_End ? kSfarsit.keysym
                                         : kEnter.keysym,
                  Qt::Key(tasta)};
    apasa(t, Qt::KeyboardModifiers(modificatori));

    if (deschisa) {
        QTRY_VERIFY(!Incarcata(IdFereastra::frmArhiva));
        QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::Nume), QStringLiteral("Ionescu"));
        return;
    }
    QTRY_VERIFY(arhiva()->Aleasa());
    QCOMPARE(arhiva()->Aleasa()->idLocal, arhiva()->Model()->Rand(randAles).idLocal);
    QTableView* lista = arhiva()->tblFise;
    QCOMPARE(lista->currentIndex().row(), randAles);
    // The names' column is where the list shows it.
    const QRect nume = lista->visualRect(lista->model()->index(randAles, ModelArhiva::Nume));
    QCOMPARE(lista->viewport()->rect().contains(nume), numeleVazute);
    QCOMPARE(lista->horizontalScrollBar()->value(), 0);
}

// The versions of the chosen evaluation: chosen by the arrows, the version's results in the
// panel, Enter opens it to be read.
void TestTastaturaArhiva::versiunileDeLaTastatura()
{
    QVERIFY(m_arhiva.Deschide());
    m_arhiva.Pastreaza(QStringLiteral("Popescu"), QStringLiteral("Ana"), 3, 3);
    QVERIFY(deschideFereastra());
    arhiva()->Alege(arhiva()->Model()->Rand(0).idLocal.value());
    PanouDetalii* panou = arhiva()->panDetalii;
    QCOMPARE(panou->lstVersiuni->count(), 3);
    QVERIFY(tabPana(panou->lstVersiuni));
    apasa(kJos);
    QTRY_VERIFY(!panou->lstVersiuni->selectedItems().isEmpty());
    const int rand = panou->lstVersiuni->currentRow();
    QVERIFY(rand >= 0 && panou->lstVersiuni->item(rand)->isSelected());
    QTRY_VERIFY(!panou->lblVersiune->text().isEmpty());
    QVERIFY2(panou->lblVersiune->text().contains(QStringLiteral("A. Unu")),
             qPrintable(panou->lblVersiune->text()));
    apasa(kEnter);
    // Opened to be read on the main window: the archive window has gone.
    QTRY_VERIFY(!Incarcata(IdFereastra::frmArhiva));
    QVERIFY(Vizibila(IdFereastra::frmMain));
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::Nume), QStringLiteral("Popescu"));
    QVERIFY(m_arhiva.Arhivare().DoarCitire());
}

// A question whose yes deletes or overwrites has the keyboard on no: Enter keeps the work.
void TestTastaturaArhiva::intrebareaDistructivaIncadreazaNu()
{
    QVERIFY(m_arhiva.Deschide());
    m_arhiva.Pastreaza(QStringLiteral("Popescu"), QStringLiteral("Ana"), 3);
    QVERIFY(deschideFereastra());
    arhiva()->Alege(arhiva()->Model()->Rand(0).idLocal.value());
    QVERIFY(tabPana(arhiva()->imgSterge));
    apasa(kSpatiu);
    frmIB* intrebare = nullptr;
    // The key reaches the program through the X server: the question comes a moment later.
    QVERIFY(QTest::qWaitFor([&] { return (intrebare = DacaExista<frmIB>(IdFereastra::frmIB)) != nullptr; }));
    QVERIFY(asteaptaTastatura(intrebare));
    QCOMPARE(QApplication::focusWidget(), intrebare->imgNu);
    apasa(kEnter);
    QTRY_VERIFY(!Incarcata(IdFereastra::frmIB));
    QCOMPARE(arhiva()->Model()->NumarTotal(), 1);

    // The export's file that is already there.
    const QString cale = QDir(m_arhiva.Folder()).filePath(QStringLiteral("evaluari.csv"));
    QFile f(cale);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    QVERIFY(asteaptaTastatura(arhiva()));
    QVERIFY(tabPana(arhiva()->imgExportCsv));
    apasa(kSpatiu);
    auto* dialog = static_cast<frmExport*>(dialogDeschis("frmExport"));
    QVERIFY(dialog);
    QVERIFY(dialog->lstDir->SeteazaCale(m_arhiva.Folder()));
    QCOMPARE(QApplication::focusWidget(), dialog->txtFileName);
    apasa(kEnter);
    QTRY_VERIFY((intrebare = DacaExista<frmIB>(IdFereastra::frmIB)) != nullptr);
    QVERIFY(asteaptaTastatura(intrebare));
    QCOMPARE(QApplication::focusWidget(), intrebare->imgNu);
    apasa(kEnter);
    QCOMPARE(QFileInfo(cale).size(), 1);
    QVERIFY(asteaptaTastatura(dialog));
}

QTEST_MAIN(TestTastaturaArhiva)
#include "test_tastatura_arhiva.moc"
