// The start: the entry routine, the splash and its hand-over, the fatal start errors of
// the real program, and one whole evaluation from the splash to the scored rows.

#include "AjutorEcrane.h"
#include "CaiTest.h"
#include "ModelTest.h"
#include "evaluare/Evaluare.h"

#include "questionnaire/ChestionarJson.h"
#include "screens/frmDate.h"
#include "screens/frmMain.h"
#include "screens/frmSplash.h"
#include "screens/frmTest.h"
#include "shell/Twips.h"
#include "shell/frmMB.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace AjutorEcrane;

namespace
{

// Builds a questionnaire in memory with the given number of sections, each with two questions of
// three answers worth 0, 1 and 3 points, so a section gives at most 6. The expected titles,
// question texts and scores further down are worked out from these values; a change here has to be
// followed there.
ChestionarFisier chestionar(int sectiuni)
{
    ChestionarFisier c;
    for (int i = 0; i < sectiuni; ++i) {
        SectiuneFisier s;
        // The letter is counted on from A and the number from 1: i = 2 gives "C. Sectiunea 3".
        s.titlu = QStringLiteral("%1. Sectiunea %2").arg(QChar(u'A' + i)).arg(i + 1);
        for (int j = 0; j < 2; ++j) {
            IntrebareFisier q;
            q.text = QStringLiteral("Intrebarea %1.%2?").arg(i + 1).arg(j + 1);
            q.variante = {
                {QStringLiteral("Nu"), 0}, {QStringLiteral("Uneori"), 1}, {QStringLiteral("Da"), 3}};
            s.intrebari.append(q);
        }
        c.append(s);
    }
    return c;
}

// Encodes the questionnaire and writes it to cale. False when the encoder refuses it, the file
// cannot be opened or fewer bytes are accepted than were given; the encoder's message is dropped.
// The file is closed on return, so a program started afterwards reads it whole.
bool scrieResc(const QString& cale, const ChestionarFisier& c)
{
    QByteArray octeti;
    QString eroare;
    if (!CodificaChestionar(c, octeti, eroare))
        return false;
    QFile f(cale);
    return f.open(QIODevice::WriteOnly) && f.write(octeti) == octeti.size();
}

} // namespace

// Most tests drive the windows inside this process and set the start state by hand; the fatal
// errors need a process of their own, since there the program itself has to exit.
class TestPornire : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this after each test function and each data row, failed ones included. The
    // tests count gSfarsituri from zero and expect no window left from the one before.
    void cleanup() { Curata(); }

    void versiunea();
    void tastaInaintePrimuluiTic();
    void doarPrimulTicActioneaza();
    void rutinaDeIntrare();
    void eroareLaPornire_data();
    void eroareLaPornire();
    void drumulUneiEvaluari();

private:
    // Holds the valid three-section resc.dat written once by initTestCase(); removed together with
    // the test object.
    QTemporaryDir m_dosar;
};

void TestPornire::initTestCase()
{
    QVERIFY(m_dosar.isValid());
    QVERIFY(scrieResc(m_dosar.filePath(QStringLiteral("resc.dat")), chestionar(3)));
    Pregateste();
}

void TestPornire::versiunea()
{
    QCOMPARE(frmSplash::TextVersiune(), QStringLiteral("Versiunea 1.0.0"));
    // Ia loads the form without showing it, so the timer checked at the end already runs on a
    // splash that was only loaded.
    auto* splash = Ia<frmSplash>(IdFereastra::frmSplash);
    QCOMPARE(splash->lblVersion->text(), QStringLiteral("Versiunea 1.0.0"));
    // Sized to its text, whole and inside the window.
    QCOMPARE(splash->lblVersion->y(), Px(2865));
    QVERIFY(splash->lblVersion->x() <= Px(5790));
    QVERIFY(splash->lblVersion->width() >=
            splash->lblVersion->fontMetrics().horizontalAdvance(splash->lblVersion->text()));
    QVERIFY(splash->lblVersion->geometry().right() < Px(7380));
    QCOMPARE(splash->tmrWait->interval(), 2000);
    QVERIFY(splash->tmrWait->isActive());
}

// A key pressed while the splash still waits ends the program: no questionnaire is read, no
// further window is loaded, and pornire keeps its 1 because only the tick clears it.
void TestPornire::tastaInaintePrimuluiTic()
{
    // The path ends in a slash, the same form that Main() gives it.
    Programul().StarePornirii().caleAplicatie = m_dosar.path() + QLatin1Char('/');
    Programul().StarePornirii().pornire = 1;
    Ferestre::Arata(IdFereastra::frmSplash);
    auto* splash = DacaExista<frmSplash>(IdFereastra::frmSplash);
    QVERIFY(splash && splash->isVisible());

    QTest::keyClick(splash, Qt::Key_Space);
    // Objects handed to deleteLater() go only when their deferred delete event is handled; sending
    // those events here settles the closing before the checks look at which windows are loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(gSfarsituri, 1);
    QVERIFY(!Incarcata(IdFereastra::frmSplash));
    QVERIFY(!Incarcata(IdFereastra::frmDate));
    QVERIFY(!Incarcata(IdFereastra::frmMain));
    QCOMPARE(ModelTest::Evaluarea().NrSectiuni(), 0);
    QCOMPARE(Programul().StarePornirii().pornire, 1);
}

// The first tick reads the questionnaire, loads frmMain hidden, shows frmDate and turns pornire
// from 1 to 0. With pornire at 0 a later tick must do none of this.
void TestPornire::doarPrimulTicActioneaza()
{
    Programul().StarePornirii().caleAplicatie = m_dosar.path() + QLatin1Char('/');
    Programul().StarePornirii().pornire = 1;
    Ferestre::Arata(IdFereastra::frmSplash);
    // The slot is called by name, and on the same thread that runs it at once, without the two
    // seconds of the timer. A slot no longer found under this name makes the call return false and
    // the test fail.
    QVERIFY(QMetaObject::invokeMethod(Ia<frmSplash>(IdFereastra::frmSplash), "tmrWait_Timer"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(Programul().StarePornirii().pornire, 0);
    QVERIFY(Vizibila(IdFereastra::frmDate));
    QVERIFY(!Vizibila(IdFereastra::frmSplash));
    QCOMPARE(ModelTest::Evaluarea().NrSectiuni(), 3);
    // Checked before the Ia below, which would itself load a missing frmMain and hide the failure.
    QVERIFY(Incarcata(IdFereastra::frmMain));
    QVERIFY(!Vizibila(IdFereastra::frmMain));
    QCOMPARE(Ia<frmMain>(IdFereastra::frmMain)->lblSectiune[2]->text(), QStringLiteral("C. Sectiunea 3"));

    // A splash loaded again later ticks without effect and stays loaded, hidden.
    Ferestre::Inchide(IdFereastra::frmDate);
    // A mark in the model: if the second tick read resc.dat again, the name would be back to "A.
    // Sectiunea 1". Closing frmDate just before serves the same end, as a second hand-over would
    // load it again.
    ModelTest::SchimbaModelul([](auto& sectiuni, qint16&) { sectiuni[0].nume = QStringLiteral("schimbat"); });
    auto* ascuns = Ia<frmSplash>(IdFereastra::frmSplash);
    QVERIFY(ascuns->tmrWait->isActive());
    QVERIFY(QMetaObject::invokeMethod(ascuns, "tmrWait_Timer"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Incarcata(IdFereastra::frmDate));
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[0].nume, QStringLiteral("schimbat"));
    QCOMPARE(DacaExista<frmSplash>(IdFereastra::frmSplash), ascuns);
    QVERIFY(!ascuns->isVisible());
}

// Main() has to set by itself the path and the pornire flag that the other tests set by hand, and
// show the splash.
void TestPornire::rutinaDeIntrare()
{
    Main(Programul());
    QCOMPARE(Programul().StarePornirii().caleAplicatie,
             QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    QCOMPARE(Programul().StarePornirii().pornire, 1);
    auto* splash = DacaExista<frmSplash>(IdFereastra::frmSplash);
    QVERIFY(splash && splash->isVisible());
    // Ended before the hand-over: there is no questionnaire next to the test program.
    QTest::keyClick(splash, Qt::Key_Escape);
    QCOMPARE(gSfarsituri, 1);
}

// In mesaj, @ stands for the temporary folder, known only when the row runs. A row with sections
// writes a valid file of that size; otherwise continut is written as it is.
void TestPornire::eroareLaPornire_data()
{
    QTest::addColumn<QByteArray>("continut"); // empty: no resc.dat at all
    QTest::addColumn<int>("sectiuni");
    QTest::addColumn<bool>("inDosarulDeDate"); // under velmora/ in $XDG_DATA_DIRS, not next to the program
    QTest::addColumn<QString>("mesaj");

    // The message lists the places in the order searched: next to the program first, then each
    // folder of $XDG_DATA_DIRS.
    QTest::newRow("fisier lipsa") << QByteArray() << 0 << false
                                  << QStringLiteral(
                                         "(resc.dat) nu a fost gasit. Locuri cautate:\n@/resc.dat\n"
                                         "@/date1/velmora/resc.dat\n@/date2/velmora/resc.dat");
    QTest::newRow("fisier stricat") << QByteArray("\"Titlu\",abc\r\n") << 0 << false
                                    << QStringLiteral("'@/resc.dat' nu poate fi citit");
    // date1 holds no file, so the search must go on to date2 and the message must name the file
    // found there.
    QTest::newRow("stricat in dosarul de date")
        << QByteArray("\"Titlu\",abc\r\n") << 0 << true
        << QStringLiteral("'@/date2/velmora/resc.dat' nu poate fi citit");
    // Nine sections can be encoded and written, so it is the program that must refuse their
    // number.
    QTest::newRow("noua sectiuni") << QByteArray() << 9 << false << QStringLiteral("9 sectiuni");
}

void TestPornire::eroareLaPornire()
{
    QFETCH(QByteArray, continut);
    QFETCH(int, sectiuni);
    QFETCH(bool, inDosarulDeDate);
    QFETCH(QString, mesaj);

    QTemporaryDir dosar;
    QVERIFY(dosar.isValid());
    mesaj.replace(QLatin1Char('@'), dosar.path());
    const QString program = dosar.filePath(QStringLiteral("velmora"));
    // The program is copied so that the folder next to it is the temporary one, holding only what
    // the row puts there.
    QVERIFY(QFile::copy(CaiTest::Cale("VELMORA_BUILD_DIR", "/velmora"), program));
    // Made for every row, since opening a file for writing does not create its folder; date1 is
    // never made.
    QVERIFY(QDir().mkpath(dosar.filePath(QStringLiteral("date2/velmora"))));
    const QString resc = dosar.filePath(inDosarulDeDate ? QStringLiteral("date2/velmora/resc.dat")
                                                        : QStringLiteral("resc.dat"));
    if (sectiuni > 0) {
        QVERIFY(scrieResc(resc, chestionar(sectiuni)));
    } else if (!continut.isEmpty()) {
        // Closed at the end of this block, so the bytes are on disk before the program starts.
        QFile f(resc);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(continut);
    }

    QProcess proces;
    QProcessEnvironment mediu = QProcessEnvironment::systemEnvironment();
    mediu.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Never the questionnaire of a Velmora installed on this machine.
    mediu.insert(QStringLiteral("XDG_DATA_DIRS"), dosar.filePath(QStringLiteral("date1")) + QLatin1Char(':') +
                                                      dosar.filePath(QStringLiteral("date2")));
    proces.setProcessEnvironment(mediu);
    proces.start(program, {});
    QVERIFY(proces.waitForStarted());
    const bool terminat = proces.waitForFinished(15000);
    // Killed before the check below, because a failed QVERIFY2 leaves the function at once.
    if (!terminat)
        proces.kill();
    QVERIFY2(terminat, "the program hangs on a bad questionnaire");

    const QString eroare = QString::fromUtf8(proces.readAllStandardError());
    // A crash could also give a non-zero code; asking for a normal exit as well tells a reported
    // error from a crash.
    QCOMPARE(proces.exitStatus(), QProcess::NormalExit);
    QVERIFY(proces.exitCode() != 0);
    QVERIFY2(eroare.contains(mesaj), qPrintable(eroare));
    // Only the rows with a missing or damaged file carry this text; the nine sections are refused
    // with another message.
    if (sectiuni == 0)
        QVERIFY2(eroare.contains(QStringLiteral("Fisierul chestionarului")), qPrintable(eroare));
}

void TestPornire::drumulUneiEvaluari()
{
    Programul().StarePornirii().caleAplicatie = m_dosar.path() + QLatin1Char('/');
    Programul().StarePornirii().pornire = 1;
    Ferestre::Arata(IdFereastra::frmSplash);
    // Here the real timer makes the hand-over, after its 2000 ms; the limit leaves room for a slow
    // machine.
    QTRY_VERIFY_WITH_TIMEOUT(Vizibila(IdFereastra::frmDate), 10000);
    QVERIFY(!Vizibila(IdFereastra::frmSplash));
    QCOMPARE(ModelTest::Evaluarea().NrSectiuni(), 3);

    auto* date = Ia<frmDate>(IdFereastra::frmDate);
    QTest::keyClicks(date->txtNume, QStringLiteral("Popescu"));
    QTest::keyClicks(date->txtPrenume, QStringLiteral("Ana"));
    QTest::keyClicks(date->txtVarsta, QStringLiteral("7"));
    QTest::keyClicks(date->txtAdresa, QStringLiteral("Str. Lunga 3"));
    // Return starts a new line in the address, which the main window must show as two lines.
    QTest::keyClick(date->txtAdresa, Qt::Key_Return);
    QTest::keyClicks(date->txtAdresa, QStringLiteral("Cluj"));
    QTest::keyClicks(date->txtTipHandicap, QStringLiteral("locomotor, grav"));
    QTest::keyClicks(date->txtNumePrenumeComp, QStringLiteral("Ionescu Maria"));
    QTest::keyClicks(date->txtFuncLocMunca, QStringLiteral("psiholog, DGASPC"));
    QTest::keyClicks(date->txtData, QStringLiteral("12.03.2024"));
    Click(date->imgOK);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(!Incarcata(IdFereastra::frmDate));
    QVERIFY(!Incarcata(IdFereastra::frmIB));
    QVERIFY(Vizibila(IdFereastra::frmMain));
    auto* principala = Ia<frmMain>(IdFereastra::frmMain);
    Activeaza(principala);
    QCOMPARE(principala->lblNume->text(), QStringLiteral("Popescu"));
    QCOMPARE(principala->lblPrenume->text(), QStringLiteral("Ana"));
    QCOMPARE(principala->lblVarsta->text(), QStringLiteral("7 ani"));
    QCOMPARE(principala->lbladresa->text(), QStringLiteral("Str. Lunga 3\nCluj"));
    QCOMPARE(principala->lblTipHandicap->text(), QStringLiteral("locomotor, grav"));
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::NumeCompletator), QStringLiteral("Ionescu Maria"));
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::DataCompletarii), QStringLiteral("12.03.2024"));

    // Every question has 0, 1 or 3 points; per section the answers chosen and the result.
    const QList<QList<int>> alese{{2, 1}, {0, 0}, {2, 2}};
    const QStringList procente{QStringLiteral("66,67%"), QStringLiteral("0%"), QStringLiteral("100%")};
    const QList<int> puncte{4, 0, 6};
    for (int i = 0; i < 3; ++i) {
        Click(principala->imgTest[i]);
        auto* test = DacaExista<frmTest>(IdFereastra::frmTest);
        QVERIFY(test && test->isVisible());
        QCOMPARE(test->lblCaption->text(), ModelTest::Evaluarea().Sectiuni()[i].nume);
        for (int j = 0; j < 2; ++j) {
            QCOMPARE(test->lblIntrebare->text(), QStringLiteral("Intrebarea %1.%2?").arg(i + 1).arg(j + 1));
            QTest::mouseClick(test->optVariante[alese[i][j]], Qt::LeftButton);
            Click(test->imgNext);
        }
        // Next on the last question turns the same window to its result page; the main window must
        // already show the score while that page is open.
        QCOMPARE(test->lblIntrebare->text(), QStringLiteral("Rezultate"));
        QCOMPARE(test->lblPunctajFinal->text(), QString::number(puncte[i]));
        QCOMPARE(test->lblPunctajMaxim->text(), QStringLiteral("6"));
        QCOMPARE(test->lblProcent->text(), procente[i]);
        QCOMPARE(principala->lblProc[i]->text(), procente[i]);
        QVERIFY(!principala->lblProc[i]->isHidden());
        // The bar is 17 twips wide for each percent. 100.0 keeps the fraction: 4 of 6 gives
        // 1133.33 twips, where whole numbers would give 66 * 17 = 1122.
        QCOMPARE(principala->shpProcent[i]->width(), Px(puncte[i] * 100.0 / 6 * 17));
        Click(test->imgNext);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Incarcata(IdFereastra::frmTest));
        // Back at the first question, so the next section does not start where this one ended.
        QCOMPARE(ModelTest::Evaluarea().IntrebareCurenta(), 0);
    }
    // Plain pixel numbers, so that an error in Px() itself, used on both sides above, is caught
    // too: at 15 twips a pixel, 1133.33 gives 75.56, rounded to 76.
    QCOMPARE(principala->shpProcent[0]->width(), 76);  // 1133.33 twips
    QCOMPARE(principala->shpProcent[2]->width(), 113); // 1700 twips

    QVERIFY(VerificaCompletare(ModelTest::Evaluarea()));
    QVERIFY(!Incarcata(IdFereastra::frmMB));
    QCOMPARE(gSfarsituri, 0);
}

QTEST_MAIN(TestPornire)
#include "test_pornire.moc"
