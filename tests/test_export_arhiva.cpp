// What leaves the archive for the evaluator: the table for statistics (against fixture
// files, under a Romanian and an English locale) and the data behind a child's progress
// chart.

#include "CaiTest.h"
#include "DiscMic.h"
#include "FisiereTest.h"
#include "archive/formats/ExportCsv.h"
#include "archive/records/SeriiProgres.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>
#include <sys/stat.h>

namespace
{

using FisiereTest::Continut;

QDateTime Utc(const QString& text)
{
    return QDateTime::fromString(text, Qt::ISODate).toUTC();
}

RezultatRand Scor(const QString& titlu, int punctaj, int maxim)
{
    return {titlu, true, qint16(punctaj), qint16(maxim), float(punctaj) / float(maxim) * 100.0f};
}

// Two evaluations of two questionnaires that share one section; the first has a surname
// with the separator, quotes and a line break, and texts a spreadsheet would take for
// a formula.
QList<RandArhiva> Randuri()
{
    RandArhiva a;
    a.idLocal = 3;
    a.nume = QStringLiteral("Ștefănescu; \"Nae\"\r\nII");
    a.prenume = QStringLiteral("Ana");
    a.varsta = QStringLiteral("7");
    a.adresa = QStringLiteral("Iași, str. Lungă 5");
    a.tipHandicap = QStringLiteral("=grav");
    a.numeCompletator = QStringLiteral("Maria Pop");
    a.functiaLocMunca = QStringLiteral("psiholog, DGASPC");
    a.dataCompletarii = QStringLiteral("14.03.2026");
    a.creata = Utc(QStringLiteral("2026-03-14T09:26:53Z"));
    a.modificata = Utc(QStringLiteral("2026-03-14T10:26:53Z"));
    a.stare = StareRand::Tiparita;
    a.sectiuni = {Scor(QStringLiteral("A. Mobilitate"), 3, 4),
                  Scor(QStringLiteral("B. Comunicare"), 5, 9),
                  {QStringLiteral("C. Autonomie"), false, 0, 0, 0.0f}};
    RandArhiva b;
    b.idLocal = 1;
    b.nume = QStringLiteral("Pop");
    b.prenume = QStringLiteral("Ion");
    b.creata = Utc(QStringLiteral("2025-06-01T10:00:00Z"));
    b.modificata = Utc(QStringLiteral("2025-06-01T10:05:00Z"));
    b.sectiuni = {Scor(QStringLiteral("A. Mobilitate"), 1, 4), Scor(QStringLiteral("D. Scoala"), 2, 3)};
    return {a, b};
}

} // namespace

class TestExportArhiva : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void csv_data();
    void csv();
    void csvSeparatorCaVirgula();
    void csvSalvat();
    void csvNescris();

    void progres();
    void progresFaraEvaluari();
};

void TestExportArhiva::initTestCase()
{
    // The dates in the table are the evaluator's local time.
    qputenv("TZ", "Europe/Bucharest");
    tzset();
}

void TestExportArhiva::csv_data()
{
    QTest::addColumn<QLocale>("limba");
    QTest::addColumn<QString>("fixtura");
    QTest::newRow("romana") << QLocale(QLocale::Romanian, QLocale::Romania) << "evaluari_ro.csv";
    QTest::newRow("engleza") << QLocale(QLocale::English, QLocale::UnitedStates) << "evaluari_en.csv";
}

void TestExportArhiva::csv()
{
    QFETCH(QLocale, limba);
    QFETCH(QString, fixtura);
    const QByteArray asteptat = Continut(CaiTest::Cale("VELMORA_TEST_DATA", "/") + fixtura);
    QVERIFY(asteptat.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(CsvEvaluari(Randuri(), limba), asteptat);
}

// A locale whose decimal point is the separator: the numbers keep a point.
void TestExportArhiva::csvSeparatorCaVirgula()
{
    const QLocale germana(QLocale::German, QLocale::Germany);
    const QByteArray csv = CsvEvaluari(Randuri(), germana);
    QVERIFY2(csv.contains(",3,4,75.00,5,9,55.56,,,,,,\r\n"), csv.constData());
    // A row of the service's server that this archive does not hold: no number of this one.
    RandArhiva server = Randuri().last();
    server.idLocal.reset();
    server.idServer = 40;
    QVERIFY(CsvEvaluari({server}, germana).contains("\r\n,Pop,Ion,"));
    const QByteArray gol = CsvEvaluari({}, germana);
    QVERIFY(gol.startsWith("\xEF\xBB\xBFNr,Nume,Prenume,"));
    QVERIFY(gol.endsWith(",Stare\r\n"));
    QCOMPARE(gol.count("\r\n"), 1);
}

void TestExportArhiva::csvSalvat()
{
    QTemporaryDir dir;
    const QString cale = dir.filePath(QStringLiteral("statistica.csv"));
    const QLocale romana(QLocale::Romanian, QLocale::Romania);
    const RezultatScriere r = SalveazaCsv(cale, Randuri(), romana);
    QVERIFY2(r.reusit, qPrintable(r.motiv));
    QCOMPARE(Continut(cale), CsvEvaluari(Randuri(), romana));
    struct stat st {
    };
    QCOMPARE(::stat(QFile::encodeName(cale).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0600);
}

void TestExportArhiva::csvNescris()
{
    DiscMic disc(QStringLiteral("ro,size=1m"));
    CERE_DISC(disc);
    const QString cale = disc.cale(QStringLiteral("statistica.csv"));
    const RezultatScriere r = SalveazaCsv(cale, Randuri(), QLocale(QLocale::Romanian, QLocale::Romania));
    QVERIFY(!r.reusit);
    QVERIFY2(r.motiv.contains(cale), qPrintable(r.motiv));
    QVERIFY2(r.motiv.contains(QLatin1String("discul este protejat la scriere")), qPrintable(r.motiv));
    QVERIFY(!QFile::exists(cale));
}

void TestExportArhiva::progres()
{
    // Given newest first, as the list gives them; one typed date is not a date, one
    // evaluation did not score a section, one has a section the others lack.
    QList<RandArhiva> randuri(4);
    randuri[0].dataCompletarii = QStringLiteral("2026-05-04");
    randuri[0].creata = Utc(QStringLiteral("2026-05-04T08:00:00Z"));
    randuri[0].sectiuni = {Scor(QStringLiteral("A"), 3, 4), Scor(QStringLiteral("B"), 1, 2)};
    randuri[1].dataCompletarii = QStringLiteral("luna trecuta");
    randuri[1].creata = Utc(QStringLiteral("2025-09-10T08:00:00Z"));
    randuri[1].sectiuni = {Scor(QStringLiteral("A"), 2, 4),
                           {QStringLiteral("B"), false, 0, 0, 0.0f},
                           Scor(QStringLiteral("C"), 1, 4)};
    randuri[2].dataCompletarii = QStringLiteral("2.5.2024");
    randuri[2].creata = Utc(QStringLiteral("2026-01-01T08:00:00Z"));
    randuri[2].sectiuni = {Scor(QStringLiteral("A"), 1, 4), Scor(QStringLiteral("B"), 0, 2)};
    // Two on the same day: the one begun first comes first.
    randuri[3].dataCompletarii = QStringLiteral("02/05/2024");
    randuri[3].creata = Utc(QStringLiteral("2024-05-02T07:00:00Z"));
    randuri[3].sectiuni = {Scor(QStringLiteral("B"), 2, 2)};

    const SeriiProgres serii = CalculeazaProgres(randuri);
    QCOMPARE(serii.sectiuni, (QStringList{"B", "A", "C"}));
    QCOMPARE(serii.date,
             (QList<QDate>{QDate(2024, 5, 2), QDate(2024, 5, 2), QDate(2025, 9, 10), QDate(2026, 5, 4)}));
    QCOMPARE(serii.etichete, (QList<QString>{"02.05.2024", "02.05.2024", "10.09.2025", "04.05.2026"}));
    using V = QList<std::optional<float>>;
    QCOMPARE(serii.valori.size(), 3);
    QCOMPARE(serii.valori[0], (V{100.0f, 0.0f, std::nullopt, 50.0f}));
    QCOMPARE(serii.valori[1], (V{std::nullopt, 25.0f, 50.0f, 75.0f}));
    QCOMPARE(serii.valori[2], (V{std::nullopt, std::nullopt, 25.0f, std::nullopt}));
}

void TestExportArhiva::progresFaraEvaluari()
{
    QCOMPARE(CalculeazaProgres({}), SeriiProgres());
}

QTEST_GUILESS_MAIN(TestExportArhiva)
#include "test_export_arhiva.moc"
