// The archive window, driven as the evaluator drives it, over a real archive file kept by
// the program's own keeper in a temporary folder.

#include "AjutorEcrane.h"

#include "archive/ArhivareEvaluare.h"
#include "screens/frmArhiva.h"
#include "screens/frmDate.h"
#include "screens/frmMain.h"
#include "shell/Twips.h"
#include "shell/frmIB.h"
#include "shell/frmMB.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace AjutorEcrane;

class TestFrmArhiva : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void butoaneleArhivei_data();
    void butoaneleArhivei();
    void arhivaNefolosibila();
    void deschidereaFerestrei_data();
    void deschidereaFerestrei();

private:
    frmMain* principala() { return Ia<frmMain>(IdFereastra::frmMain); }
    frmDate* date() { return Ia<frmDate>(IdFereastra::frmDate); }
    frmArhiva* arhiva() { return DacaExista<frmArhiva>(IdFereastra::frmArhiva); }
    frmMB* mesaj() { return DacaExista<frmMB>(IdFereastra::frmMB); }
    frmIB* intrebare() { return DacaExista<frmIB>(IdFereastra::frmIB); }
    void deschideArhiva();
    void fisaPunctata();

    QTemporaryDir m_dir;
    int m_arhive = 0;
    std::unique_ptr<ArhivareEvaluare> m_arhivare;
};

void TestFrmArhiva::initTestCase()
{
    Pregateste();
    QVERIFY(m_dir.isValid());
}

void TestFrmArhiva::cleanup()
{
    Curata();
    m_arhivare.reset();
}

// A keeper on a new archive file, as the start opens it.
void TestFrmArhiva::deschideArhiva()
{
    const QString chestionar = m_dir.filePath(QStringLiteral("resc.dat"));
    QFile f(chestionar);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("chestionarul testului");
    f.close();
    m_arhivare = std::make_unique<ArhivareEvaluare>();
    const QString cale = m_dir.filePath(QStringLiteral("a%1/arhiva.sqlite").arg(++m_arhive));
    QCOMPARE(m_arhivare->Deschide(cale, chestionar), QString());
    QVERIFY(m_arhivare->Deschisa());
}

void TestFrmArhiva::butoaneleArhivei_data()
{
    QTest::addColumn<int>("fereastra");
    QTest::addColumn<QString>("buton");
    QTest::addColumn<QRect>("locTwips");
    QTest::addColumn<QSize>("marimeFereastra");
    QTest::newRow("frmMain imgArhiva") << int(IdFereastra::frmMain) << "imgArhiva" << QRect(8250, 7920, 1455, 390)
                                       << QSize(772, 571);
    QTest::newRow("frmMain imgModificaDatele") << int(IdFereastra::frmMain) << "imgModificaDatele"
                                               << QRect(1410, 7920, 1635, 405) << QSize(772, 571);
    QTest::newRow("frmDate imgArhiva") << int(IdFereastra::frmDate) << "imgArhiva" << QRect(5880, 5340, 1455, 390)
                                       << QSize(563, 412);
}

// The new buttons fit the window beside its controls: none moved, none covered, the
// window's size as before.
void TestFrmArhiva::butoaneleArhivei()
{
    QFETCH(int, fereastra);
    QFETCH(QString, buton);
    QFETCH(QRect, locTwips);
    QFETCH(QSize, marimeFereastra);
    IncarcaModel({FaSectiune(QStringLiteral("A. Unu"), {{0, 1}})});
    PregatesteSectiuni();
    QWidget* w = Ferestre::Ia(IdFereastra(fereastra));
    Ferestre::Arata(IdFereastra(fereastra));
    QCOMPARE(w->size(), marimeFereastra);
    auto* b = w->findChild<ButonImagine*>(buton);
    QVERIFY(b);
    QCOMPARE(b->geometry(), RectTwips(locTwips.x(), locTwips.y(), locTwips.width(), locTwips.height()));
    QVERIFY(w->rect().contains(b->geometry()));
    QCOMPARE(b->Imagine().size(), b->size());
    for (QWidget* altul : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (altul == b || altul->isHidden() || altul->objectName() == QLatin1String("lblCaption"))
            continue;
        // The row backgrounds of the main window are pictures under the rows, far above.
        QVERIFY2(!altul->geometry().intersects(b->geometry()),
                 qPrintable(QStringLiteral("%1 %2,%3 %4x%5").arg(altul->objectName()).arg(altul->x()).arg(altul->y()).arg(altul->width()).arg(altul->height())));
    }
}

void TestFrmArhiva::arhivaNefolosibila()
{
    // Without an archive (it could not be opened at start) the button says so.
    IncarcaModel({FaSectiune(QStringLiteral("A. Unu"), {{0, 1}})});
    PregatesteSectiuni();
    Ferestre::Arata(IdFereastra::frmMain);
    Click(principala()->imgArhiva);
    QVERIFY(mesaj() && mesaj()->isVisible());
    QCOMPARE(mesaj()->lblCaption->text(), QStringLiteral("Arhiva"));
    QVERIFY2(mesaj()->lblMessage->text().startsWith(QStringLiteral("Arhiva nu poate fi folosita.")),
             qPrintable(mesaj()->lblMessage->text()));
    QVERIFY(!Incarcata(IdFereastra::frmArhiva));
}

void TestFrmArhiva::deschidereaFerestrei_data()
{
    QTest::addColumn<int>("fereastra");
    QTest::newRow("din fereastra principala") << int(IdFereastra::frmMain);
    QTest::newRow("din formularul de date") << int(IdFereastra::frmDate);
}

void TestFrmArhiva::deschidereaFerestrei()
{
    QFETCH(int, fereastra);
    deschideArhiva();
    IncarcaModel({FaSectiune(QStringLiteral("A. Unu"), {{0, 1}})});
    PregatesteSectiuni();
    Ferestre::Arata(IdFereastra(fereastra));
    Click(Ferestre::Ia(IdFereastra(fereastra))->findChild<ButonImagine*>(QStringLiteral("imgArhiva")));
    QVERIFY(arhiva() && arhiva()->isVisible());
    Activeaza(arhiva());
    QCOMPARE(arhiva()->ImagineFundal().size(), QSize(899, 659));
    QCOMPARE(arhiva()->size(), QSize(900, 660));
    QCOMPARE(arhiva()->lblCaption->text(), QStringLiteral("Arhiva"));
    // The window it was opened from stays as it was.
    QVERIFY(Vizibila(IdFereastra(fereastra)));

    Click(arhiva()->imgInchide);
    QVERIFY(!Incarcata(IdFereastra::frmArhiva));
    QCOMPARE(gSfarsituri, 0);
}

QTEST_MAIN(TestFrmArhiva)
#include "test_frmArhiva.moc"
