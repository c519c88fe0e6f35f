// The whole road by keyboard only: the person data typed, every section scored, the
// sheet saved, with no mouse event at all. Keys go where the window system sends them:
// to the focus widget of the active window.

#include "AjutorEcrane.h"
#include "ModelTest.h"
#include "evaluare/Evaluare.h"

#include "files/UltimulFolder.h"
#include "screens/ListaFoldere.h"
#include "screens/frmDate.h"
#include "screens/frmMain.h"
#include "screens/frmNF.h"
#include "screens/frmSalveaza.h"
#include "screens/frmTest.h"
#include "shell/frmIB.h"
#include "shell/frmMB.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace AjutorEcrane;

class TestTastatura : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Pregateste(); }
    void cleanup() { Curata(); }
    void drumulIntreg();
    void fisaNouaIncepeInNume_data();
    void fisaNouaIncepeInNume();
    void rezultateleIncadreazaInainte();
    void escapeInchideDialogul_data();
    void escapeInchideDialogul();
    void folderNouCuEnter();

private:
    bool asteaptaActiva(IdFereastra id);
    void tasta(int tasta, Qt::KeyboardModifiers modificatori = Qt::NoModifier);
    void scrie(const QString& text);
    bool tabPana(const std::function<bool(QWidget*)>& tinta, bool inapoi = false);
};

bool TestTastatura::asteaptaActiva(IdFereastra id)
{
    QWidget* w = Ferestre::DacaExista(id);
    return w && QTest::qWaitFor([w] { return QApplication::activeWindow() == w && w->isEnabled(); });
}

void TestTastatura::tasta(int tasta, Qt::KeyboardModifiers modificatori)
{
    QWindow* fereastra = QGuiApplication::focusWindow();
    QVERIFY(fereastra);
    QTest::keyClick(fereastra, Qt::Key(tasta), modificatori);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestTastatura::scrie(const QString& text)
{
    QWidget* caseta = QApplication::focusWidget();
    QVERIFY(caseta);
    QTest::keyClicks(caseta, text);
}

// Tab (or Shift+Tab) until the focus is where the user wants it, as a user would.
bool TestTastatura::tabPana(const std::function<bool(QWidget*)>& tinta, bool inapoi)
{
    for (int k = 0; k < 30; ++k) {
        if (QApplication::focusWidget() && tinta(QApplication::focusWidget()))
            return true;
        tasta(inapoi ? Qt::Key_Backtab : Qt::Key_Tab, inapoi ? Qt::ShiftModifier : Qt::NoModifier);
    }
    return QApplication::focusWidget() && tinta(QApplication::focusWidget());
}

void TestTastatura::drumulIntreg()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(ScrieUltimulFolder(folder.path()));
    IncarcaModel({FaSectiune(QStringLiteral("A. Unu"), {{0, 1, 2}, {1, 0}}),
                  FaSectiune(QStringLiteral("B. Doi"), {{0, 2}, {3, 1, 0}, {0, 1}})});
    PregatesteSectiuni(ModelTest::Evaluarea());

    // The person data: the focus starts in the first box, Tab goes through the others.
    Ferestre::Arata(IdFereastra::frmDate);
    QVERIFY(asteaptaActiva(IdFereastra::frmDate));
    auto* date = Ia<frmDate>(IdFereastra::frmDate);
    const QStringList texte = {"Popescu", "Ana",           "7",        "Str. Lunga 3",
                               "usor",    "Ionescu Maria", "psiholog", "13.12.2026"};
    for (int k = 0; k < texte.size(); ++k) {
        if (k > 0)
            tasta(Qt::Key_Tab);
        scrie(texte[k]);
    }
    QVERIFY(tabPana([date](QWidget* w) { return w == date->imgOK; }));
    tasta(Qt::Key_Space);
    QVERIFY(asteaptaActiva(IdFereastra::frmMain));
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::Nume), QStringLiteral("Popescu"));
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::DataCompletarii), QStringLiteral("13.12.2026"));

    // The keyboard starts on the first section's button, the first thing to do.
    auto* principala = Ia<frmMain>(IdFereastra::frmMain);
    QTRY_COMPARE(QApplication::focusWidget(), principala->imgTest[0]);

    // Every section: its button, the second answer of each question, Next to the results.
    for (int s = 0; s < ModelTest::Evaluarea().NrSectiuni(); ++s) {
        QVERIFY(tabPana([&](QWidget* w) { return w == principala->imgTest[s]; }));
        tasta(Qt::Key_Return);
        QVERIFY(asteaptaActiva(IdFereastra::frmTest));
        auto* test = Ia<frmTest>(IdFereastra::frmTest);
        for (int q = 0; q < ModelTest::Evaluarea().Sectiuni()[s].nrIntrebari; ++q) {
            QVERIFY(tabPana([](QWidget* w) { return qobject_cast<QAbstractButton*>(w) != nullptr; }, true));
            // Up to the first answer (arrows do not wrap), then one down.
            for (int k = 0; k < kMaxVariante; ++k)
                tasta(Qt::Key_Up);
            tasta(Qt::Key_Down);
            QCOMPARE(ModelTest::Evaluarea().Sectiuni()[s].intrebari[q].variantaAleasa, qint16(1));
            QVERIFY(tabPana([test](QWidget* w) { return w == test->imgNext; }));
            tasta(Qt::Key_Space);
        }
        QCOMPARE(test->lblIntrebare->text(), QStringLiteral("Rezultate"));
        QVERIFY(!principala->lblProc[s]->isHidden());
        // Next once more leaves the results; the main window has the keyboard again.
        tasta(Qt::Key_Return);
        QVERIFY(!Incarcata(IdFereastra::frmTest));
        QVERIFY(asteaptaActiva(IdFereastra::frmMain));
    }
    QCOMPARE(principala->lblProc[0]->text(), QStringLiteral("33,33%"));

    // Save: the dialog starts in the remembered folder with the default name.
    QVERIFY(tabPana([principala](QWidget* w) { return w == principala->imgSalveazaFisa; }));
    tasta(Qt::Key_Space);
    QVERIFY(asteaptaActiva(IdFereastra::frmSalveaza));
    auto* salveaza = Ia<frmSalveaza>(IdFereastra::frmSalveaza);
    QVERIFY(tabPana([salveaza](QWidget* w) { return w == salveaza->imgSalveazaFisa; }));
    tasta(Qt::Key_Return);
    const QString cale = folder.filePath(QStringLiteral("FISA Popescu Ana.rtf"));
    QVERIFY(QFile::exists(cale));

    // The message names the file; Enter closes it.
    QVERIFY(asteaptaActiva(IdFereastra::frmMB));
    auto* mesaj = DacaExista<frmMB>(IdFereastra::frmMB);
    QCOMPARE(mesaj->lblMessage->text(), QStringLiteral("Fisierul a fost salvat ca '%1'.").arg(cale));
    tasta(Qt::Key_Return);
    QVERIFY(!Incarcata(IdFereastra::frmMB));
    QVERIFY(asteaptaActiva(IdFereastra::frmMain));

    QFile fisa(cale);
    QVERIFY(fisa.open(QIODevice::ReadOnly));
    const QByteArray continut = fisa.readAll();
    QVERIFY(continut.contains("Popescu"));
    QVERIFY(continut.contains("13.12.2026"));
}

void TestTastatura::fisaNouaIncepeInNume_data()
{
    QTest::addColumn<bool>("salvata");
    QTest::newRow("fara salvare") << false;
    QTest::newRow("dupa salvare") << true;
}

void TestTastatura::fisaNouaIncepeInNume()
{
    // After "Fisa Noua" the evaluator types the next child's name at once.
    QFETCH(bool, salvata);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(ScrieUltimulFolder(folder.path()));
    IncarcaModel({FaSectiune(QStringLiteral("A. Unu"), {{0, 1}})});
    PregatesteSectiuni(ModelTest::Evaluarea());
    ModelTest::RaspundeSiPuncteaza({{1}});
    ModelTest::Evaluarea().SeteazaPersoana({"Pop", "Ana", "7", "", "", "", "", ""});
    Ferestre::Arata(IdFereastra::frmMain);
    QVERIFY(asteaptaActiva(IdFereastra::frmMain));
    auto* principala = Ia<frmMain>(IdFereastra::frmMain);

    QVERIFY(tabPana([principala](QWidget* w) { return w == principala->imgFisaNoua; }));
    tasta(Qt::Key_Space);
    QVERIFY(asteaptaActiva(IdFereastra::frmIB));
    tasta(Qt::Key_Return); // yes, a new sheet
    QCOMPARE(Ia<frmIB>(IdFereastra::frmIB)->lblMessage->text(),
             QStringLiteral("Doriti sa salvati fisa curenta?"));
    if (salvata) {
        tasta(Qt::Key_Return);
        QVERIFY(asteaptaActiva(IdFereastra::frmSalveaza));
        auto* salveaza = Ia<frmSalveaza>(IdFereastra::frmSalveaza);
        QVERIFY(tabPana([salveaza](QWidget* w) { return w == salveaza->txtFileName; }));
        tasta(Qt::Key_Return); // Enter in the name box saves
        QVERIFY(QFile::exists(folder.filePath(QStringLiteral("FISA Pop Ana.rtf"))));
        QVERIFY(asteaptaActiva(IdFereastra::frmMB));
        tasta(Qt::Key_Return);
    } else {
        tasta(Qt::Key_Escape);
    }

    QVERIFY(asteaptaActiva(IdFereastra::frmDate));
    auto* date = Ia<frmDate>(IdFereastra::frmDate);
    QTRY_COMPARE(QApplication::focusWidget(), date->txtNume);
    scrie(QStringLiteral("Ionescu"));
    QCOMPARE(date->txtNume->text(), QStringLiteral("Ionescu"));
}

// On the results the focus frame is on Next: Space goes on, never back to the last question.
void TestTastatura::rezultateleIncadreazaInainte()
{
    IncarcaModel({FaSectiune(QStringLiteral("A. Unu"), {{0, 1}})});
    PregatesteSectiuni(ModelTest::Evaluarea());
    ModelTest::Evaluarea().SeteazaPersoana({"Pop", "Ana", "7", "", "", "", "", ""});
    Ferestre::Arata(IdFereastra::frmMain);
    ModelTest::Evaluarea().DeschideSectiune(0);
    Ferestre::Arata(IdFereastra::frmTest);
    QVERIFY(asteaptaActiva(IdFereastra::frmTest));
    auto* test = Ia<frmTest>(IdFereastra::frmTest);
    QVERIFY(tabPana([](QWidget* w) { return qobject_cast<QAbstractButton*>(w) != nullptr; }, true));
    tasta(Qt::Key_Down);
    QVERIFY(tabPana([test](QWidget* w) { return w == test->imgNext; }));
    tasta(Qt::Key_Space);
    QCOMPARE(test->lblIntrebare->text(), QStringLiteral("Rezultate"));
    QCOMPARE(QApplication::focusWidget(), test->imgNext);
    tasta(Qt::Key_Space);
    QVERIFY(!Incarcata(IdFereastra::frmTest));
    QVERIFY(ModelTest::Evaluarea().EstePunctata(0));
}

void TestTastatura::escapeInchideDialogul_data()
{
    QTest::addColumn<int>("fereastra");
    QTest::newRow("sectiunea") << int(IdFereastra::frmTest);
    QTest::newRow("salvarea fisei") << int(IdFereastra::frmSalveaza);
    QTest::newRow("folderul nou") << int(IdFereastra::frmNF);
}

// Escape closes the dialog and hands the keyboard back to the window under it.
void TestTastatura::escapeInchideDialogul()
{
    QFETCH(int, fereastra);
    const auto id = IdFereastra(fereastra);
    IncarcaModel({FaSectiune(QStringLiteral("A. Unu"), {{0, 1}})});
    PregatesteSectiuni(ModelTest::Evaluarea());
    ModelTest::Evaluarea().SeteazaPersoana({"Pop", "Ana", "7", "", "", "", "", ""});
    Ferestre::Arata(IdFereastra::frmMain);
    if (id == IdFereastra::frmNF)
        Ferestre::Arata(IdFereastra::frmSalveaza);
    if (id == IdFereastra::frmTest)
        ModelTest::Evaluarea().DeschideSectiune(0);
    Ferestre::Arata(id);
    QVERIFY(asteaptaActiva(id));
    tasta(Qt::Key_Escape);
    QVERIFY(!Incarcata(id));
    QVERIFY(asteaptaActiva(id == IdFereastra::frmNF ? IdFereastra::frmSalveaza : IdFereastra::frmMain));
}

// The new folder's name, then Enter: made, and the dialog closes.
void TestTastatura::folderNouCuEnter()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(ScrieUltimulFolder(folder.path()));
    IncarcaModel({FaSectiune(QStringLiteral("A. Unu"), {{0, 1}})});
    PregatesteSectiuni(ModelTest::Evaluarea());
    Ferestre::Arata(IdFereastra::frmMain);
    Ferestre::Arata(IdFereastra::frmSalveaza);
    QVERIFY(asteaptaActiva(IdFereastra::frmSalveaza));
    Ferestre::Arata(IdFereastra::frmNF);
    QVERIFY(asteaptaActiva(IdFereastra::frmNF));
    QTRY_COMPARE(QApplication::focusWidget(), Ia<frmNF>(IdFereastra::frmNF)->txtDir);
    scrie(QStringLiteral("copii 2027"));
    tasta(Qt::Key_Return);
    QVERIFY(!Incarcata(IdFereastra::frmNF));
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("copii 2027"))).isDir());
    QVERIFY(asteaptaActiva(IdFereastra::frmSalveaza));
}

QTEST_MAIN(TestTastatura)
#include "test_tastatura.moc"
