// The progress chart's widget: it shows the series it is given, and its PNG and one-page
// PDF are written whole and private, or the failure is told.

#include "DiscMic.h"
#include "Pdf.h"
#include "screens/GraficProgres.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace
{

// Fixture of three rows with two sections, the three dates each written in a different form, so
// whatever parses them has to cope with all three.
SeriiProgres Serii()
{
    QList<RandArhiva> randuri(3);
    const QStringList date{"14.03.2024", "2025-03-20", "3/3/2026"};
    for (int i = 0; i < 3; ++i) {
        randuri[i].dataCompletarii = date[i];
        // The creation time is the same in every row, so only dataCompletarii can tell the
        // evaluations apart in time.
        randuri[i].creata = QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC);
        // The percentages follow the scores: A goes 1, 2, 3 of 4, so 25, 50, 75; B goes 3, 2, 1 of
        // 3, so 100, 66.7, 33.4. The flag of B is false in the middle row only.
        randuri[i].sectiuni = {
            {QStringLiteral("A. Autonomie personala si mobilitate"), true, qint16(i + 1), 4,
             25.0f * float(i + 1)},
            {QStringLiteral("B. Comunicare"), i != 1, qint16(3 - i), 3, 100.0f - 33.3f * float(i)}};
    }
    return CalculeazaProgres(randuri);
}

// Three evaluations of one child, the last at 8 years old.
SeriiProgres SeriiCopil(const QString& nume, const QString& prenume)
{
    QList<RandArhiva> randuri(3);
    const QStringList date{"14.03.2024", "2025-03-20", "3/3/2026"};
    for (int i = 0; i < 3; ++i) {
        randuri[i].nume = nume;
        randuri[i].prenume = prenume;
        // The ages 6, 7, 8 rise with the dates, so the age shown in a title reveals which row it
        // was taken from.
        randuri[i].varsta = QString::number(6 + i);
        randuri[i].dataCompletarii = date[i];
        randuri[i].creata = QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC);
        // The scores don't depend on the name: two children built here have identical charts and
        // differ only in their titles, which titlulExportului relies on.
        randuri[i].sectiuni = {{QStringLiteral("A. Unu"), true, qint16(i), 4, 25.0f * float(i)}};
    }
    // Given in another order than their days.
    std::swap(randuri[0], randuri[2]);
    // After the swap the rows run 2026, 2025, 2024, so the age 8 sits in the first row and a title
    // built from the last row of the list would say 6.
    return CalculeazaProgres(randuri);
}

// How many pixels of the picture are of that colour, give or take a little.
int Pixeli(const QImage& imagine, const QColor& culoare)
{
    int n = 0;
    for (int y = 0; y < imagine.height(); ++y)
        for (int x = 0; x < imagine.width(); ++x) {
            const QColor c = imagine.pixelColor(x, y);
            // All three channels must be within 11 of the target: for a red of 31, 20 to 42 pass.
            // Pixels blended further towards the background are not counted, and the chart's blue
            // and red are too far apart for one pixel to count as both.
            n += qAbs(c.red() - culoare.red()) < 12 && qAbs(c.green() - culoare.green()) < 12 &&
                         qAbs(c.blue() - culoare.blue()) < 12
                     ? 1
                     : 0;
        }
    return n;
}

// The chart of those sections with no results: its axes and legend only.
QImage Legenda(SeriiProgres serii)
{
    // The series is a copy, so the caller keeps its results. Values are emptied, not removed,
    // which leaves each list as long as the list of dates.
    for (auto& valori : serii.valori)
        for (auto& v : valori)
            v.reset();
    GraficProgres grafic;
    grafic.seteazaSerii(serii);
    // The same size as the picture in seriiEgaleVizibile, otherwise the two pixel counts could not
    // be compared.
    return grafic.imagine(QSize(1120, 790));
}

// Gives the permission bits of the file, or -1 if it cannot be examined; -1 never equals 0600, so
// a missing file fails the comparison too.
int Drepturi(const QString& cale)
{
    struct stat st {
    };
    // The mask drops the file type: a regular file's 0100600 becomes 0600.
    return ::stat(QFile::encodeName(cale).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

} // namespace

// Qt Test runs each private slot as a test, except those ending in _data, which supply the rows
// for the slot of the same name.
class TestGraficProgres : public QObject
{
    Q_OBJECT

private slots:
    void seriileAratate();
    void pngSiPdf();
    void scriereEsuata_data();
    void scriereEsuata();
    void titlulExportului();
    void seriiEgaleVizibile_data();
    void seriiEgaleVizibile();
};

void TestGraficProgres::seriileAratate()
{
    GraficProgres grafic;
    const SeriiProgres serii = Serii();
    // B still counts as a section although its flag is false in one of the rows.
    QCOMPARE(serii.sectiuni.size(), 2);
    grafic.seteazaSerii(serii);
    QCOMPARE(grafic.serii(), serii);
    QVERIFY(grafic.accessibleDescription().contains(QLatin1String("B. Comunicare")));
    grafic.resize(640, 420);
    grafic.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grafic));
    // Drawn at any size, with nothing to draw too, without failing.
    for (const QSize marime : {QSize(800, 560), QSize(40, 30), QSize(1, 1)})
        QCOMPARE(grafic.imagine(marime).size(), marime);
    grafic.seteazaSerii(SeriiProgres());
    QCOMPARE(grafic.imagine(QSize(300, 200)).size(), QSize(300, 200));
}

void TestGraficProgres::pngSiPdf()
{
    QTemporaryDir dir;
    GraficProgres grafic;
    grafic.seteazaSerii(Serii());
    const QString png = dir.filePath(QStringLiteral("progres.png"));
    RezultatScriere r = grafic.salveazaPng(png);
    QVERIFY2(r.reusit, qPrintable(r.motiv));
    QImage citita;
    QVERIFY(citita.load(png, "PNG"));
    QVERIFY(citita.width() > citita.height());
    // Only the owner may read or write the export.
    QCOMPARE(Drepturi(png), 0600);

    const QString pdf = dir.filePath(QStringLiteral("progres.pdf"));
    r = grafic.salveazaPdf(pdf);
    QVERIFY2(r.reusit, qPrintable(r.motiv));
    QCOMPARE(Drepturi(pdf), 0600);
    // The skip ends the test here, so the checks that need no external tools come first.
    if (!Pdf::UneltePrezente())
        QSKIP("poppler-utils lipseste");
    QCOMPARE(Pdf::NumarPagini(pdf), 1);
    // The legend and the axes are text a reader can find.
    const QString text = Pdf::TextAsezat(pdf);
    QVERIFY2(text.contains(QLatin1String("B. Comunicare")), qPrintable(text));
    // This date was given as 2025-03-20: the chart writes days in one form, whatever the form of
    // the input.
    QVERIFY2(text.contains(QLatin1String("20.03.2025")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("100 %")), qPrintable(text));
}

void TestGraficProgres::scriereEsuata_data()
{
    QTest::addColumn<bool>("pdf");
    QTest::newRow("png") << false;
    QTest::newRow("pdf") << true;
}

void TestGraficProgres::scriereEsuata()
{
    QFETCH(bool, pdf);
    // The disc is mounted read-only, so the write must fail whatever the size of the file.
    DiscMic disc(QStringLiteral("ro,size=1m"));
    CERE_DISC(disc);
    GraficProgres grafic;
    grafic.seteazaSerii(Serii());
    const QString cale = disc.cale(pdf ? QStringLiteral("progres.pdf") : QStringLiteral("progres.png"));
    const RezultatScriere r = pdf ? grafic.salveazaPdf(cale) : grafic.salveazaPng(cale);
    QVERIFY(!r.reusit);
    // Both formats must give the same reason, not just report a failure.
    QVERIFY2(r.motiv.contains(QLatin1String("discul este protejat la scriere")), qPrintable(r.motiv));
}

void TestGraficProgres::titlulExportului()
{
    QTemporaryDir dir;
    GraficProgres grafic;
    grafic.seteazaSerii(SeriiCopil(QStringLiteral("Popescu"), QStringLiteral("Ana")));
    const QString copil = QStringLiteral("Popescu Ana, 8 ani");
    const QString evaluari = QStringLiteral("Evaluarile din 14.03.2024, 20.03.2025, 03.03.2026");
    QCOMPARE(TitluCopil(grafic.serii()), copil);
    // The dates come out sorted by day and in one form, though given in reverse order: 3/3/2026
    // becomes 03.03.2026.
    QCOMPARE(TitluEvaluari(grafic.serii()), evaluari);

    // On the picture: drawn above the chart, and in its title for the programs that show it.
    const QString png = dir.filePath(QStringLiteral("progres.png"));
    QVERIFY(grafic.salveazaPng(png).reusit);
    QImage citita;
    QVERIFY(citita.load(png, "PNG"));
    QCOMPARE(citita.text(QStringLiteral("Title")), copil + QStringLiteral(" - ") + evaluari);
    GraficProgres altCopil;
    altCopil.seteazaSerii(SeriiCopil(QStringLiteral("Ionescu"), QStringLiteral("Dan")));
    // Both charts are drawn at the size of the saved picture, so they can be compared pixel by
    // pixel.
    const QImage alta = altCopil.imagine(citita.size());
    const QImage aceasta = grafic.imagine(citita.size());
    // The top twelfth must differ between the children, and everything below the top sixth must
    // match. At a height of 790 that means rows 0 to 64 and rows from 130 down; the strip between
    // is not compared.
    const int titlu = citita.height() / 12;
    QVERIFY(aceasta.copy(0, 0, aceasta.width(), titlu) != alta.copy(0, 0, alta.width(), titlu));
    QCOMPARE(aceasta.copy(0, titlu * 2, aceasta.width(), aceasta.height() - titlu * 2),
             alta.copy(0, titlu * 2, alta.width(), alta.height() - titlu * 2));

    // In the PDF: text a reader finds.
    const QString pdf = dir.filePath(QStringLiteral("progres.pdf"));
    QVERIFY(grafic.salveazaPdf(pdf).reusit);
    if (!Pdf::UneltePrezente())
        QSKIP("poppler-utils lipseste");
    // Runs of spaces and line breaks become single spaces, so the layout of the page cannot split
    // the phrases searched for.
    const QString text = Pdf::TextAsezat(pdf).simplified();
    QVERIFY2(text.contains(copil), qPrintable(text));
    QVERIFY2(text.contains(evaluari), qPrintable(text));
}

void TestGraficProgres::seriiEgaleVizibile_data()
{
    QTest::addColumn<QList<float>>("prima");
    QTest::addColumn<QList<float>>("aDoua");
    QTest::newRow("aceleasi valori") << QList<float>{25, 50, 75} << QList<float>{25, 50, 75};
    QTest::newRow("constante, egale") << QList<float>{50, 50, 50} << QList<float>{50, 50, 50};
    QTest::newRow("la zero") << QList<float>{0, 0, 0} << QList<float>{0, 0, 0};
    QTest::newRow("la suta") << QList<float>{100, 100, 100} << QList<float>{100, 100, 100};
    // The lines cross here: they share only the middle point, at 50.
    QTest::newRow("egale doar la mijloc") << QList<float>{0, 50, 100} << QList<float>{100, 50, 0};
}

// Two sections with the same results: both lines and every point of each still show.
void TestGraficProgres::seriiEgaleVizibile()
{
    QFETCH(QList<float>, prima);
    QFETCH(QList<float>, aDoua);
    SeriiProgres serii;
    serii.sectiuni = {QStringLiteral("A. Unu"), QStringLiteral("B. Doi")};
    serii.date = {QDate(2024, 3, 14), QDate(2025, 3, 20), QDate(2026, 3, 3)};
    serii.etichete = {QStringLiteral("14.03.2024"), QStringLiteral("20.03.2025"),
                      QStringLiteral("03.03.2026")};
    // Both lists must exist before the loop indexes them; each then gets one value per date.
    serii.valori.resize(2);
    for (int i = 0; i < 3; ++i) {
        serii.valori[0].append(prima[i]);
        serii.valori[1].append(aDoua[i]);
    }
    GraficProgres grafic;
    grafic.seteazaSerii(serii);
    const QImage imagine = grafic.imagine(QSize(1120, 790));
    // The first two colours of the chart, as drawn.
    const int albastru = Pixeli(imagine, QColor(0x1f, 0x4e, 0x9c));
    const int rosu = Pixeli(imagine, QColor(0xc0, 0x39, 0x2b));
    // The legend alone draws a short line and a point of each.
    const int legenda = Pixeli(Legenda(serii), QColor(0x1f, 0x4e, 0x9c));
    // A line hidden under the other would leave its colour at little more than the legend's count.
    // The margin of 400 pixels asks for a line really drawn, and the blue legend count serves as
    // the base for red as well.
    QVERIFY2(albastru > legenda + 400, qPrintable(QStringLiteral("%1 %2").arg(albastru).arg(legenda)));
    QVERIFY2(rosu > legenda + 400, qPrintable(QStringLiteral("%1 %2").arg(rosu).arg(legenda)));
}

// Supplies main() with the application object that widgets need before they can be created.
QTEST_MAIN(TestGraficProgres)
#include "test_grafic_progres.moc"
