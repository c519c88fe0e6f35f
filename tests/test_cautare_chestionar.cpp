// Where the questionnaire file is looked for: next to the program, then in the system's
// data folders, and the report that names every place when it is nowhere.
#include "ModelTest.h"
#include "evaluare/IncarcareChestionar.h"
#include "questionnaire/CautareChestionar.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Stands for the unset variable in the table.
const QString kNesetat = QStringLiteral("<nesetat>");

} // namespace

// Each test points XDG_DATA_DIRS at a chosen list of folders, then asks the search either for its
// candidate paths or for the one it settles on. The variable belongs to the whole process and the
// temporary root is shared by all tests, so init() saves the variable and cleanup() restores it
// and empties the root around each data row. Paths in the tables are written relative to that
// root, or with "@" for it, because its real path is known only at run time.
class TestCautareChestionar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void locuri_data();
    void locuri();
    void gaseste_data();
    void gaseste();
    void nicaieriNumesteFiecareLoc();
    void fisierulGasitDarNecititSeRaporteaza();

private:
    // Joins the text as it stands, so a trailing slash survives: "prog/" stays "<root>/prog/", the
    // form in which the tests hand over the program folder.
    QString cale(const QString& relativ) const { return m_radacina.filePath(relativ); }
    // "@" in a table's text stands for the temporary root.
    QString inRadacina(QString text) const { return text.replace(QLatin1Char('@'), m_radacina.path()); }
    void seteazaDosareDate(const QString& valoare);

    QTemporaryDir m_radacina;
    QByteArray m_vechi;
    // qgetenv() gives an empty array both for an unset and for an empty variable, so this flag is
    // what lets cleanup() tell the two apart.
    bool m_aveaValoare = false;
};

void TestCautareChestionar::init()
{
    QVERIFY(m_radacina.isValid());
    m_aveaValoare = qEnvironmentVariableIsSet("XDG_DATA_DIRS");
    m_vechi = qgetenv("XDG_DATA_DIRS");
}

void TestCautareChestionar::cleanup()
{
    if (m_aveaValoare)
        qputenv("XDG_DATA_DIRS", m_vechi);
    else
        qunsetenv("XDG_DATA_DIRS");
    // This removes the root itself too, so it is made again at the same path for the next row.
    QDir(m_radacina.path()).removeRecursively();
    QDir().mkpath(m_radacina.path());
}

// Must run before the search is called, since the search reads the environment. An empty text sets
// the variable to nothing, which is a different case from kNesetat, where it is removed.
void TestCautareChestionar::seteazaDosareDate(const QString& valoare)
{
    if (valoare == kNesetat)
        qunsetenv("XDG_DATA_DIRS");
    else
        qputenv("XDG_DATA_DIRS", inRadacina(valoare).toLocal8Bit());
}

void TestCautareChestionar::locuri_data()
{
    QTest::addColumn<QString>("dosareDate");
    QTest::addColumn<QString>("caleAplicatie");
    QTest::addColumn<QStringList>("asteptat");

    // Expected by both the unset and the empty row: the program's folder first, then the two
    // standard default data folders.
    const QStringList implicit{QStringLiteral("/opt/v/resc.dat"),
                               QStringLiteral("/usr/local/share/velmora/resc.dat"),
                               QStringLiteral("/usr/share/velmora/resc.dat")};
    QTest::newRow("nesetat") << kNesetat << QStringLiteral("/opt/v/") << implicit;
    QTest::newRow("gol") << QString() << QStringLiteral("/opt/v/") << implicit;
    // The order is the variable's, not alphabetical, and the slash ending "/a/" is not doubled in
    // the result.
    QTest::newRow("in ordinea variabilei")
        << QStringLiteral("/b:/a/") << QStringLiteral("/opt/v/")
        << QStringList{QStringLiteral("/opt/v/resc.dat"), QStringLiteral("/b/velmora/resc.dat"),
                       QStringLiteral("/a/velmora/resc.dat")};
    // Splits into "", "date", "", "./x" and "/a"; only the last is an absolute path, so only it
    // yields a place.
    QTest::newRow("relative si goale sarite")
        << QStringLiteral(":date::./x:/a") << QStringLiteral("/opt/v/")
        << QStringList{QStringLiteral("/opt/v/resc.dat"), QStringLiteral("/a/velmora/resc.dat")};
    // Three spellings of /a and the program's own folder all lead to the same path, so four
    // candidates become one.
    QTest::newRow("fiecare loc o data") << QStringLiteral("/a:/a/:/a//") << QStringLiteral("/a/velmora/")
                                        << QStringList{QStringLiteral("/a/velmora/resc.dat")};
    QTest::newRow("radacina") << QStringLiteral("/") << QStringLiteral("/")
                              << QStringList{QStringLiteral("/resc.dat"),
                                             QStringLiteral("/velmora/resc.dat")};
    // A program folder that already ends in a separator still gets one, as before.
    QTest::newRow("separator dublu") << QStringLiteral("/a") << QStringLiteral("/opt/v//")
                                     << QStringList{QStringLiteral("/opt/v//resc.dat"),
                                                    QStringLiteral("/a/velmora/resc.dat")};
}

void TestCautareChestionar::locuri()
{
    QFETCH(QString, dosareDate);
    QFETCH(QString, caleAplicatie);
    QFETCH(QStringList, asteptat);
    seteazaDosareDate(dosareDate);
    QCOMPARE(LocuriChestionar(caleAplicatie), asteptat);
}

void TestCautareChestionar::gaseste_data()
{
    QTest::addColumn<QString>("dosareDate");
    QTest::addColumn<QStringList>("fisiere"); // made under the temporary root
    QTest::addColumn<QString>("asteptat");

    QTest::newRow("langa program inaintea datelor")
        << QStringLiteral("@/a")
        << QStringList{QStringLiteral("prog/resc.dat"), QStringLiteral("a/velmora/resc.dat")}
        << QStringLiteral("prog/resc.dat");
    QTest::newRow("al doilea dosar de date")
        << QStringLiteral("@/a:@/b") << QStringList{QStringLiteral("b/velmora/resc.dat")}
        << QStringLiteral("b/velmora/resc.dat");
    QTest::newRow("primul dosar de date castiga")
        << QStringLiteral("@/a:@/b")
        << QStringList{QStringLiteral("a/velmora/resc.dat"), QStringLiteral("b/velmora/resc.dat")}
        << QStringLiteral("a/velmora/resc.dat");
    // The velmora folder in a exists but holds another file, so the search must go on to b: the
    // file decides, not its folder.
    QTest::newRow("dosar velmora fara fisier")
        << QStringLiteral("@/a:@/b")
        << QStringList{QStringLiteral("a/velmora/alt.dat"), QStringLiteral("b/velmora/resc.dat")}
        << QStringLiteral("b/velmora/resc.dat");
}

void TestCautareChestionar::gaseste()
{
    QFETCH(QString, dosareDate);
    QFETCH(QStringList, fisiere);
    QFETCH(QString, asteptat);

    QVERIFY(QDir().mkpath(cale(QStringLiteral("prog"))));
    for (const QString& f : fisiere) {
        QVERIFY(QDir().mkpath(QFileInfo(cale(f)).absolutePath()));
        QFile fisier(cale(f));
        // Left empty on purpose of the check: the search is asked only where the file is, and
        // nothing here reads it.
        QVERIFY(fisier.open(QIODevice::WriteOnly));
    }
    seteazaDosareDate(dosareDate);
    QCOMPARE(GasesteChestionar(cale(QStringLiteral("prog/"))), cale(asteptat));
}

void TestCautareChestionar::nicaieriNumesteFiecareLoc()
{
    // Of the three places only this folder exists, and it is empty; the report must still list all
    // three, in search order.
    QVERIFY(QDir().mkpath(cale(QStringLiteral("a/velmora"))));
    seteazaDosareDate(QStringLiteral("@/a:@/b"));
    try {
        GasesteChestionar(cale(QStringLiteral("prog/")));
        // Reached only if the search returns without throwing, which would otherwise let the test
        // pass unnoticed.
        QFAIL("a questionnaire was found where there is none");
    } catch (const EroareChestionar& e) {
        const QString asteptat =
            QStringLiteral("Fisierul chestionarului (resc.dat) nu a fost gasit. Locuri cautate:\n"
                           "@/prog/resc.dat\n@/a/velmora/resc.dat\n@/b/velmora/resc.dat");
        QCOMPARE(e.mesaj(), inRadacina(asteptat));
    }
}

void TestCautareChestionar::fisierulGasitDarNecititSeRaporteaza()
{
    // Something named resc.dat next to the program that cannot be read as a file: it is
    // the one chosen, and reading it says so, although a good copy waits in the data folder.
    QVERIFY(QDir().mkpath(cale(QStringLiteral("prog/resc.dat"))));
    QVERIFY(QDir().mkpath(cale(QStringLiteral("a/velmora"))));
    QFile bun(cale(QStringLiteral("a/velmora/resc.dat")));
    QVERIFY(bun.open(QIODevice::WriteOnly));
    bun.close();
    seteazaDosareDate(QStringLiteral("@/a"));

    const QString gasit = GasesteChestionar(cale(QStringLiteral("prog/")));
    QCOMPARE(gasit, cale(QStringLiteral("prog/resc.dat")));
    try {
        CitesteChestionar(ModelTest::Evaluarea(), gasit);
        QFAIL("a folder was read as the questionnaire");
    } catch (const EroareChestionar& e) {
        // The message must carry the full path, so the user can tell which of the possible places
        // holds the bad entry.
        QVERIFY2(e.mesaj().contains(gasit), qPrintable(e.mesaj()));
    }
}

QTEST_GUILESS_MAIN(TestCautareChestionar)
#include "test_cautare_chestionar.moc"
