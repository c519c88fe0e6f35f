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

SeriiProgres Serii()
{
    QList<RandArhiva> randuri(3);
    const QStringList date{"14.03.2024", "2025-03-20", "3/3/2026"};
    for (int i = 0; i < 3; ++i) {
        randuri[i].dataCompletarii = date[i];
        randuri[i].creata = QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC);
        randuri[i].sectiuni = {
            {QStringLiteral("A. Autonomie personala si mobilitate"), true, qint16(i + 1), 4,
             25.0f * float(i + 1)},
            {QStringLiteral("B. Comunicare"), i != 1, qint16(3 - i), 3, 100.0f - 33.3f * float(i)}};
    }
    return CalculeazaProgres(randuri);
}

int Drepturi(const QString& cale)
{
    struct stat st {
    };
    return ::stat(QFile::encodeName(cale).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

} // namespace

class TestGraficProgres : public QObject
{
    Q_OBJECT

private slots:
    void seriileAratate();
    void pngSiPdf();
    void scriereEsuata_data();
    void scriereEsuata();
};

void TestGraficProgres::seriileAratate()
{
    GraficProgres grafic;
    const SeriiProgres serii = Serii();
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
    QCOMPARE(Drepturi(png), 0600);

    const QString pdf = dir.filePath(QStringLiteral("progres.pdf"));
    r = grafic.salveazaPdf(pdf);
    QVERIFY2(r.reusit, qPrintable(r.motiv));
    QCOMPARE(Drepturi(pdf), 0600);
    if (!Pdf::UneltePrezente())
        QSKIP("poppler-utils lipseste");
    QCOMPARE(Pdf::NumarPagini(pdf), 1);
    // The legend and the axes are text a reader can find.
    const QString text = Pdf::TextAsezat(pdf);
    QVERIFY2(text.contains(QLatin1String("B. Comunicare")), qPrintable(text));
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
    DiscMic disc(QStringLiteral("ro,size=1m"));
    CERE_DISC(disc);
    GraficProgres grafic;
    grafic.seteazaSerii(Serii());
    const QString cale = disc.cale(pdf ? QStringLiteral("progres.pdf") : QStringLiteral("progres.png"));
    const RezultatScriere r = pdf ? grafic.salveazaPdf(cale) : grafic.salveazaPng(cale);
    QVERIFY(!r.reusit);
    QVERIFY2(r.motiv.contains(QLatin1String("discul este protejat la scriere")), qPrintable(r.motiv));
}

QTEST_MAIN(TestGraficProgres)
#include "test_grafic_progres.moc"
