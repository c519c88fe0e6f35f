// What the windows look like and keep between openings, read from what they draw: the main
// window's bars tell 30 % from 45 %, a long name ends in an ellipsis with the whole name in its
// tooltip, the list's bars write their number in one colour, the corner between the list's scroll
// bars is the list's, the list opens in the order last chosen and the exports in the folder last
// used (in a file of their own, 0600, the sheets' velmora.ini untouched), and a long export shows
// the busy pointer.

#include "AjutorEcrane.h"
#include "ArhivaDeTest.h"
#include "ModelTest.h"

#include "files/PreferinteArhiva.h"
#include "files/UltimulFolder.h"
#include "screens/ListaFoldere.h"
#include "screens/ModelArhiva.h"
#include "screens/frmArhiva.h"
#include "screens/frmExport.h"
#include "screens/frmMain.h"
#include "shell/Controale.h"
#include "shell/frmMB.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

using namespace AjutorEcrane;

namespace
{

int Luminozitate(QRgb c)
{
    return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000;
}

} // namespace

class TestAspect : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void bareleFerestreiPrincipale();
    void numeLungCuPuncte();
    void bareleListeiIntr_oCuloare();
    void coltulBarelorDeDerulare();
    void ordineaListeiRamane();
    void folderulExporturilorRamane();
    void exportulLungArataCursorulOcupat();
    void semnulFocusului_data();
    void semnulFocusului();

private:
    frmArhiva* arhiva() { return DacaExista<frmArhiva>(IdFereastra::frmArhiva); }
    frmArhiva* deschideFereastra();
    frmExport* exportCsv();

    ArhivaDeTest m_arhiva;
};

void TestAspect::initTestCase()
{
    Pregateste();
    IncarcaModel({FaSectiune(QStringLiteral("A. Unu"), {{0, 1, 2}}),
                  FaSectiune(QStringLiteral("B. Doi"), {{0, 1, 2}})});
    PregatesteSectiuni(ModelTest::Evaluarea());
}

void TestAspect::cleanup()
{
    Curata();
    IncarcaModel({FaSectiune(QStringLiteral("A. Unu"), {{0, 1, 2}}),
                  FaSectiune(QStringLiteral("B. Doi"), {{0, 1, 2}})});
    PregatesteSectiuni(ModelTest::Evaluarea());
    m_arhiva.Inchide();
}

frmArhiva* TestAspect::deschideFereastra()
{
    Ferestre::Arata(IdFereastra::frmMain);
    Ferestre::Arata(IdFereastra::frmArhiva);
    if (arhiva())
        Activeaza(arhiva());
    return arhiva();
}

frmExport* TestAspect::exportCsv()
{
    Click(arhiva()->imgExportCsv);
    frmExport* dialog = nullptr;
    const bool deschis = QTest::qWaitFor([&] {
        dialog = arhiva()->findChild<frmExport*>(QStringLiteral("frmExport"));
        return dialog && dialog->isVisible();
    });
    return deschis ? dialog : nullptr;
}

// Along the bottom of each bar, inside it: as many pixels of the bar's fill as its percentage
// says, and past its end a box of quite another lightness.
void TestAspect::bareleFerestreiPrincipale()
{
    Ferestre::Arata(IdFereastra::frmMain);
    auto* principala = Ia<frmMain>(IdFereastra::frmMain);
    QVERIFY(QTest::qWaitForWindowExposed(principala));
    principala->ArataRezultat(0, QStringLiteral("30,00%"), 30.0F);
    principala->ArataRezultat(1, QStringLiteral("45,00%"), 45.0F);
    const QImage poza = principala->grab().toImage();
    if (const QString folder = qEnvironmentVariable("VELMORA_CAPTURI"); !folder.isEmpty())
        poza.save(QDir(folder).filePath(QStringLiteral("bare-fereastra-principala.png")));
    QList<int> lungimi;
    for (int rand : {0, 1}) {
        const QRect bara = principala->shpProcent[rand]->geometry();
        const QRgb umplere = qRgb(255, 255, 255); // the bar's white
        const int y = bara.bottom() - 2;
        int lungime = 0;
        for (int x = bara.left() + 1; x < bara.right(); ++x)
            lungime += poza.pixel(x, y) == umplere ? 1 : 0;
        lungimi << lungime;
        const QRgb dupa = poza.pixel(bara.right() + 3, y);
        QVERIFY2(qAbs(Luminozitate(umplere) - Luminozitate(dupa)) >= 60,
                 qPrintable(QStringLiteral("%1 %2").arg(Luminozitate(umplere)).arg(Luminozitate(dupa))));
    }
    const int plina = principala->shpProcent[0]->width() * 100 / 30;
    QVERIFY2(qAbs(lungimi[0] - plina * 30 / 100) <= 6, qPrintable(QString::number(lungimi[0])));
    QVERIFY2(qAbs(lungimi[1] - plina * 45 / 100) <= 6, qPrintable(QString::number(lungimi[1])));
    QVERIFY(lungimi[1] - lungimi[0] >= plina / 10);
}

void TestAspect::numeLungCuPuncte()
{
    const QString lung = QStringLiteral("Constantinescu-Dumitrescu-Vasilescu-Popescu");
    ModelTest::Evaluarea().SeteazaPersoana({lung, "Ana", "7", "", "", "", "", ""});
    Ferestre::Arata(IdFereastra::frmMain);
    auto* principala = Ia<frmMain>(IdFereastra::frmMain);
    QVERIFY(QTest::qWaitForWindowExposed(principala));
    QLabel* nume = principala->lblNume;
    QVERIFY2(nume->text().endsWith(QChar(0x2026)), qPrintable(nume->text()));
    QVERIFY(lung.startsWith(nume->text().chopped(1)));
    QVERIFY(nume->fontMetrics().horizontalAdvance(nume->text()) <= nume->width());
    QCOMPARE(nume->toolTip(), lung);
    // A name that fits is shown whole, with no tooltip.
    QCOMPARE(principala->lblPrenume->text(), QStringLiteral("Ana"));
    QVERIFY(principala->lblPrenume->toolTip().isEmpty());
}

// The old bars wrote the number white over the bar and dark over the track: "45%" read "4S%".
// Now nothing in a cell is white, and the number's darkest pixels are all of one colour.
void TestAspect::bareleListeiIntr_oCuloare()
{
    QVERIFY(m_arhiva.Deschide());
    m_arhiva.Pastreaza(QStringLiteral("Popescu"), QStringLiteral("Ana"), 3, 1,
                       [](int k) { return k == 0 ? 45.0 : 50.0; });
    QVERIFY(deschideFereastra());
    QTableView* lista = arhiva()->tblFise;
    const QRect celula = lista->visualRect(lista->model()->index(0, ModelArhiva::PrimaSectiune));
    QVERIFY(celula.isValid());
    const QImage poza = lista->viewport()->grab(celula).toImage();
    if (const QString folder = qEnvironmentVariable("VELMORA_CAPTURI"); !folder.isEmpty())
        lista->grab().save(QDir(folder).filePath(QStringLiteral("bare-lista.png")));
    int intunecate = 0;
    for (int y = 4; y < poza.height() - 4; ++y) {
        for (int x = 4; x < poza.width() - 4; ++x) {
            const QRgb c = poza.pixel(x, y);
            QVERIFY2(c != qRgb(255, 255, 255), qPrintable(QStringLiteral("alb la %1,%2").arg(x).arg(y)));
            intunecate += Luminozitate(c) < 80 ? 1 : 0;
        }
    }
    QVERIFY(intunecate > 10); // the number is there
}

void TestAspect::coltulBarelorDeDerulare()
{
    QVERIFY(m_arhiva.Deschide());
    QList<Sectiune> sectiuni;
    for (int s = 0; s < 8; ++s)
        sectiuni.append(
            FaSectiune(QStringLiteral("%1. Sectiunea %2").arg(QChar('A' + s)).arg(s), {{0, 1, 2}}));
    IncarcaModel(sectiuni);
    PregatesteSectiuni(ModelTest::Evaluarea());
    for (int k = 0; k < 30; ++k)
        m_arhiva.Pastreaza(QStringLiteral("Pop%1").arg(k), QStringLiteral("Ana"), k + 1);
    QVERIFY(deschideFereastra());
    QTableView* lista = arhiva()->tblFise;
    QTRY_VERIFY(lista->horizontalScrollBar()->isVisible() && lista->verticalScrollBar()->isVisible());
    const QImage poza = lista->grab().toImage();
    // Right of the horizontal bar, under the vertical one.
    const QScrollBar* verticala = lista->verticalScrollBar();
    const QScrollBar* orizontala = lista->horizontalScrollBar();
    const QPoint colt(verticala->mapTo(lista, QPoint(verticala->width() / 2, 0)).x(),
                      orizontala->mapTo(lista, QPoint(0, orizontala->height() / 2)).y());
    const QRgb culoare = poza.pixel(colt);
    QCOMPARE(QColor(culoare).name(), QColor(0xec, 0xf5, 0xfd).name());
}

// Sorted by name, descending; closed; opened again: the same order, from a file of its own.
void TestAspect::ordineaListeiRamane()
{
    QVERIFY(m_arhiva.Deschide());
    QVERIFY(ScrieUltimulFolder(m_arhiva.Folder()));
    const QByteArray ini = [] {
        QFile f(CaleFisierUltimulFolder());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    m_arhiva.Pastreaza(QStringLiteral("Barbu"), QStringLiteral("Ana"), 3);
    m_arhiva.Pastreaza(QStringLiteral("Albu"), QStringLiteral("Ion"), 2);
    m_arhiva.Pastreaza(QStringLiteral("Cozma"), QStringLiteral("Dan"), 1);
    QVERIFY(deschideFereastra());
    QHeaderView* antet = arhiva()->tblFise->horizontalHeader();
    const QPoint laNume(antet->sectionViewportPosition(ModelArhiva::Nume) + 10, antet->height() / 2);
    QTest::mouseClick(antet->viewport(), Qt::LeftButton, {}, laNume);
    if (antet->sortIndicatorOrder() != Qt::DescendingOrder)
        QTest::mouseClick(antet->viewport(), Qt::LeftButton, {}, laNume);
    QCOMPARE(antet->sortIndicatorSection(), int(ModelArhiva::Nume));
    QCOMPARE(arhiva()->Model()->Rand(0).nume, QStringLiteral("Cozma"));
    Click(arhiva()->imgInchide);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(deschideFereastra());
    antet = arhiva()->tblFise->horizontalHeader();
    QCOMPARE(antet->sortIndicatorSection(), int(ModelArhiva::Nume));
    QCOMPARE(antet->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(arhiva()->Model()->Rand(0).nume, QStringLiteral("Cozma"));
    QCOMPARE(arhiva()->Model()->Rand(2).nume, QStringLiteral("Albu"));
    // 0600: read and written by its owner, nothing for the others.
    const QFileDevice::Permissions drepturi = QFileInfo(CaleFisierPreferinteArhiva()).permissions();
    QVERIFY(drepturi.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(int(drepturi & 0x0077), 0);
    QFile f(CaleFisierUltimulFolder());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), ini);
}

void TestAspect::folderulExporturilorRamane()
{
    QVERIFY(m_arhiva.Deschide());
    m_arhiva.Pastreaza(QStringLiteral("Popescu"), QStringLiteral("Ana"), 3);
    const QString folder = QDir(m_arhiva.Folder()).filePath(QStringLiteral("exporturi"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(deschideFereastra());
    frmExport* dialog = exportCsv();
    QVERIFY(dialog);
    QVERIFY(dialog->lstDir->Cale() != folder);
    QVERIFY(dialog->lstDir->SeteazaCale(folder));
    Click(dialog->imgOK);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/evaluari.csv")));
    Click(DacaExista<frmMB>(IdFereastra::frmMB)->imgX);
    Click(arhiva()->imgInchide);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(CitestePreferinteArhiva().folderExport, folder);

    QVERIFY(deschideFereastra());
    dialog = exportCsv();
    QVERIFY(dialog);
    QCOMPARE(dialog->lstDir->Cale(), folder);
}

// While a list of many rows is written the pointer is the busy one, and the usual one after.
void TestAspect::exportulLungArataCursorulOcupat()
{
    QVERIFY(m_arhiva.Deschide());
    m_arhiva.Pastreaza(QStringLiteral("Popescu"), QStringLiteral("Ana"), 3);
    QVERIFY(deschideFereastra());
    frmExport* dialog = exportCsv();
    QVERIFY(dialog);
    QVERIFY(dialog->lstDir->SeteazaCale(m_arhiva.Folder()));
    QList<int> forme;
    // The first thing run once the pointer has been changed for the work.
    QTimer::singleShot(0, arhiva(), [&forme] {
        forme << (QGuiApplication::overrideCursor() ? int(QGuiApplication::overrideCursor()->shape()) : -1);
    });
    Click(dialog->imgOK);
    QTRY_VERIFY(!forme.isEmpty());
    QCOMPARE(forme.first(), int(Qt::WaitCursor));
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QVERIFY(QFileInfo::exists(m_arhiva.Folder() + QStringLiteral("/evaluari.csv")));
}

void TestAspect::semnulFocusului_data()
{
    QTest::addColumn<int>("fereastra");
    QTest::addColumn<QString>("control");
    QTest::newRow("tipul fisei") << int(IdFereastra::frmSalveaza) << "cboTip";
    QTest::newRow("al doilea folder") << int(IdFereastra::frmArhiva) << "lblAlDoileaFolder";
    QTest::newRow("versiunile") << int(IdFereastra::frmArhiva) << "lstVersiuni";
}

// With the keyboard a control wears the save dialog's dark mark along its edge; without it, none.
void TestAspect::semnulFocusului()
{
    QFETCH(int, fereastra);
    QFETCH(QString, control);
    QVERIFY(m_arhiva.Deschide());
    Ferestre::Arata(IdFereastra::frmMain);
    Ferestre::Arata(IdFereastra(fereastra));
    QWidget* w = Ferestre::DacaExista(IdFereastra(fereastra));
    QVERIFY(w);
    Activeaza(w);
    auto* c = w->findChild<QWidget*>(control);
    QVERIFY(c);
    const QColor semn(0x14, 0x26, 0x5a);
    const auto margine = [c] {
        const QImage poza = c->grab().toImage();
        return QColor(poza.pixel(0, poza.height() / 2));
    };
    c->clearFocus();
    QVERIFY(!c->hasFocus());
    QVERIFY2(margine() != semn, qPrintable(margine().name()));
    c->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(c->hasFocus());
    QCOMPARE(margine().name(), semn.name());
}

QTEST_MAIN(TestAspect)
#include "test_aspect.moc"
