/*
 * Tests the evaluation archive through its own classes, through plain SQL on its file and through
 * the command-line tool. They cover location and file rights, writing and reading back, the
 * background writer, full disks, damaged, foreign, older and newer files, two programs on one
 * file, and JSON export and import. Each test works in a temporary folder that init replaces,
 * often on an archive filled by arhivaCu. Refusals are collected as text by MesajDeschidere or as
 * exit code and output by Unealta, then compared with the file's bytes or records from before.
 * Some tests need a small disk mounted by DiscMic, others the programs whose paths CaiTest gives.
 */
#include "CaiTest.h"
#include "DiscMic.h"
#include "FiseArhiva.h"
#include "FisiereTest.h"
#include "ProgrameArhiva.h"
#include "archive/Arhiva.h"
#include "archive/ArhivaInFundal.h"
#include "archive/local/ConexiuneSqlite.h"
#include "archive/local/SchemaArhiva.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/EvidentaTrimiteri.h"
#include "archive/records/FiseIntregi.h"
#include "archive/records/JsonArhiva.h"
#include "archive/records/LocatieArhiva.h"
#include "archive/records/RandArhiva.h"
#include "archive/records/ValoriArhiva.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace
{

using FisiereTest::Continut;
using FisiereTest::Drepturi;
using ProgrameArhiva::Rezultat;
using ProgrameArhiva::Ruleaza;

using FiseArhiva::Completa;

// A failed check in here marks the test as failed but returns only from this helper, so the caller
// goes on with its next line.
void Scrie(const QString& cale, const QByteArray& octeti)
{
    QFile f(cale);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(cale));
    QCOMPARE(f.write(octeti), octeti.size());
}

// Runs SQL on the file through a connection of the test's own, outside the archive.
QVariant Sql(const QString& cale, const QString& sql)
{
    QVariant rezultat;
    {
        // bd and q live in an inner block because Qt wants no object still using a connection when
        // removeDatabase drops it. The fixed name can be used again since each call removes it
        // before returning.
        QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test"));
        bd.setDatabaseName(cale);
        if (bd.open()) {
            QSqlQuery q(bd);
            // Only the first column of the first row is kept. A statement that fails or gives no
            // row returns an invalid QVariant, whose toInt() is 0, so a failure is not told apart
            // here.
            if (q.exec(sql) && q.next())
                rezultat = q.value(0);
        }
        bd.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("test"));
    return rezultat;
}

// Opens the archive only to learn how it is refused. If it does open, it is closed again at once
// and the marker text is returned; that text holds none of the expected messages, so the caller's
// check fails and shows it.
QString MesajDeschidere(const QString& cale, const OptiuniArhiva& optiuni)
{
    try {
        Arhiva arhiva(cale, optiuni);
    } catch (const EroareArhiva& e) {
        return e.mesaj();
    }
    return QStringLiteral("<s-a deschis>");
}

// Runs the command-line program as a process of its own. The file goes in with --db before the
// command, so the tool works on the test's archive and not on the default one.
Rezultat Unealta(const QString& arhiva, const QStringList& argumente)
{
    return Ruleaza(CaiTest::Cale("VELMORA_ARHIVA_EXE"),
                   QStringList{QStringLiteral("--db"), arhiva} + argumente);
}

// The archive's records without what another archive may number differently.
FisaArhivata FaraId(FisaArhivata f)
{
    f.id = 0;
    f.uid = QUuid();
    return f;
}

// An evaluation among others: its questionnaire ("x" or "y"), status, whether it was
// closed, and when it last changed (minutes after it was begun).
struct DateFisa {
    QByteArray chestionar;
    StareFisa stare;
    bool inchisa;
    int minute;
};

} // namespace

// QTest carries the column's values as QVariant, so the list type has to be known to Qt's
// meta-type system. The macro specialises a Qt template and therefore stands outside the unnamed
// namespace.
Q_DECLARE_METATYPE(QList<DateFisa>)

class TestArhiva : public QObject
{
    Q_OBJECT

private:
    // Owns the folder of the current test; giving it a new one deletes the previous folder with
    // its archives.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString cale(const QString& nume) const { return m_dir->filePath(nume); }
    QString arhivaCu(const QList<FisaArhivata>& fise);

private slots:
    void init();

    void locatiaSiDrepturile();
    void arhivaNouaEsteWalCuVersiune();
    void scrieSiCitesteFisaIntreaga();
    void rescrieFisaCuMaiPutineRanduri();
    void ultimaNeterminata_data();
    void ultimaNeterminata();

    void inFundalScrieInOrdineSiGoleste();
    void inFundalDiscPlinApoiRefacut();
    void inFundalScriereDinAltFir();

    void folderNeinfiintabil_data();
    void folderNeinfiintabil();
    void scriereEsuataPeDiscPlinApoiRecuperata();
    void arhivaDeteriorataMutataDeoparte_data();
    void arhivaDeteriorataMutataDeoparte();
    void versiuneMaiNouaLasataNeatinsa();
    void fisierStrainLasatNeatins_data();
    void fisierStrainLasatNeatins();
    void arhivaDinPrimaVersiuneAdusaLaZi();
    void arhivaDinVersiunea4PrimesteTrimiterile();
    void arhivaDinVersiunea5PrimesteIdentitatea();
    void douaProgrameOArhiva();
    void douaProgrameCreeazaAceeasiArhiva();

    void jsonGresit_data();
    void jsonGresit();
    void importGresitNuSchimbaNimic_data();
    void importGresitNuSchimbaNimic();
    void importPeDiscPlinNuSchimbaNimic();
    void exportApoiImportAceleasiFise();
    void momenteCitite_data();
    void momenteCitite();
    void unealta_data();
    void unealta();
};

// QTest runs this before each test function and again before each data row, so rows do not see one
// another's files.
void TestArhiva::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // A value set by the caller's environment, or left by a test that stopped early, would
    // otherwise redirect the default path.
    qunsetenv("VELMORA_ARHIVA");
}

// Writes the records in the order given into a new archive and closes it before returning the
// path, so that the test may open, alter or cut the file. The path is fixed: a second call in the
// same test would add to the same archive.
QString TestArhiva::arhivaCu(const QList<FisaArhivata>& fise)
{
    const QString c = cale(QStringLiteral("sursa/arhiva.sqlite"));
    Arhiva arhiva(c, OptiuniArhiva::Scriere());
    // scrie sets the id in the record it is given, so the loop works on copies and the caller's
    // records keep the id they had.
    for (FisaArhivata f : fise)
        arhiva.scrie(f);
    return c;
}

void TestArhiva::locatiaSiDrepturile()
{
    const QString date = cale(QStringLiteral("date"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(date));
    const QString implicita = date + QStringLiteral("/velmora/arhiva.sqlite");
    QCOMPARE(CaleImplicitaArhiva(), implicita);
    // With both variables set, the one naming the file itself must win over the data folder.
    qputenv("VELMORA_ARHIVA", QFile::encodeName(cale(QStringLiteral("alta.sqlite"))));
    QCOMPARE(CaleImplicitaArhiva(), cale(QStringLiteral("alta.sqlite")));
    qunsetenv("VELMORA_ARHIVA");

    {
        Arhiva arhiva(CaleImplicitaArhiva(), OptiuniArhiva::Program());
        FisaArhivata f = Completa();
        arhiva.scrie(f);
        // Checked while the archive is open, because SQLite removes the -wal and -shm files when
        // the last connection closes.
        QCOMPARE(Drepturi(date + QStringLiteral("/velmora")), 0700);
        QCOMPARE(Drepturi(implicita), 0600);
        QCOMPARE(Drepturi(implicita + QStringLiteral("-wal")), 0600);
        QCOMPARE(Drepturi(implicita + QStringLiteral("-shm")), 0600);
    }
    // A folder and file left open to others by an earlier copy or by hand are closed again.
    QVERIFY(::chmod(QFile::encodeName(date + QStringLiteral("/velmora")).constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(implicita).constData(), 0644) == 0);
    // Opening alone must restore the rights; no record is written before the two checks.
    Arhiva arhiva(implicita, OptiuniArhiva::Program());
    QCOMPARE(Drepturi(date + QStringLiteral("/velmora")), 0700);
    QCOMPARE(Drepturi(implicita), 0600);
    // init clears only VELMORA_ARHIVA, so this variable is taken back here.
    qunsetenv("XDG_DATA_HOME");
}

void TestArhiva::arhivaNouaEsteWalCuVersiune()
{
    // Neither a nor a/b exists yet, so the opening has to make both folders.
    const QString c = cale(QStringLiteral("a/b/arhiva.sqlite"));
    {
        Arhiva arhiva(c, OptiuniArhiva::Scriere());
    }
    // Read through a separate connection after the archive was closed: the version, the WAL mode
    // and the application id must be kept in the file and not just set for one connection.
    QCOMPARE(Sql(c, QStringLiteral("PRAGMA user_version")).toInt(), kVersiuneSchema);
    QCOMPARE(Sql(c, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    // The mark that tells an archive from other SQLite files; fisierStrainLasatNeatins shows files
    // with another mark being refused.
    QCOMPARE(Sql(c, QStringLiteral("PRAGMA application_id")).toInt(), 0x564C4D41);
    // Opening it again changes nothing.
    {
        Arhiva arhiva(c, OptiuniArhiva::Program());
    }
    QCOMPARE(Sql(c, QStringLiteral("PRAGMA user_version")).toInt(), kVersiuneSchema);
}

void TestArhiva::scrieSiCitesteFisaIntreaga()
{
    const QString c = cale(QStringLiteral("arhiva.sqlite"));
    FisaArhivata f = Completa();
    {
        Arhiva arhiva(c, OptiuniArhiva::Program());
        arhiva.scrie(f);
        // The first write gives the record its id. The second write below must find the same row
        // by it and leave the id at 1.
        QCOMPARE(f.id, 1);
        QCOMPARE(arhiva.citeste(f.id), f);

        FiseArhiva::Pas(f, 7);
        f.sectiuni[6].punctata = true;
        // 200/3 has no exact short decimal form, so reading back the very same float shows that no
        // rounding takes place on the way through the file.
        f.sectiuni[6].procent = 200.0f / 3.0f;
        f.stare = StareFisa::Salvata;
        f.inchisa = true;
        f.evenimente.append({TipEveniment::Salvare, f.modificata, QStringLiteral("/tmp/a.rtf"), {}});
        arhiva.scrie(f);
        QCOMPARE(f.id, 1);
    }
    // Another connection, as after a restart, reads the last write whole.
    Arhiva dupa(c, OptiuniArhiva::Citire());
    QCOMPARE(dupa.iduri(), QList<qint64>{1});
    const std::optional<FisaArhivata> citita = dupa.citeste(1);
    QVERIFY(citita);
    QCOMPARE(*citita, f);
    QCOMPARE(citita->sectiuni[6].procent, 200.0f / 3.0f);
    QCOMPARE(citita->adresa, Completa().adresa);
    // An id that is not in the archive gives an empty optional, not an exception.
    QVERIFY(!dupa.citeste(2));
    // The rows a window lists and charts, without decoding anything.
    QCOMPARE(Sql(c, QStringLiteral("SELECT count(*) FROM raspunsuri WHERE fisa_id = 1")).toInt(), 8 * 21);
    // A float widens to double without loss, so the column must hold exactly this value.
    QCOMPARE(Sql(c, QStringLiteral("SELECT procent FROM sectiuni WHERE fisa_id = 1 AND nr = 6")).toDouble(),
             double(200.0f / 3.0f));
    // nr counts from 0, as with section 6 above, so nr = 2 is the third event: the save appended
    // after the two that Completa brings.
    QCOMPARE(Sql(c, QStringLiteral("SELECT cale FROM evenimente WHERE fisa_id = 1 AND nr = 2")).toString(),
             QStringLiteral("/tmp/a.rtf"));
}

// Writing a record again with fewer sections, answers and events must also remove the rows of the
// longer state, or they would come back at the next reading.
void TestArhiva::rescrieFisaCuMaiPutineRanduri()
{
    const QString c = cale(QStringLiteral("arhiva.sqlite"));
    Arhiva arhiva(c, OptiuniArhiva::Scriere());
    FisaArhivata f = Completa();
    arhiva.scrie(f);
    f.sectiuni.resize(3);
    f.sectiuni[1].variante.resize(4);
    f.evenimente.resize(1);
    arhiva.scrie(f);
    QCOMPARE(arhiva.citeste(f.id), f);
    // Three sections are left and the middle one was cut to 4 answers: 21 + 4 + 21 = 46 rows. The
    // count covers the whole table, so rows left behind by the dropped sections would show too.
    QCOMPARE(Sql(c, QStringLiteral("SELECT count(*) FROM raspunsuri")).toInt(), 21 + 4 + 21);
}

void TestArhiva::ultimaNeterminata_data()
{
    using Fisa = DateFisa;
    QTest::addColumn<QList<Fisa>>("fise");
    QTest::addColumn<int>("aleasa"); // index in fise, -1 for none
    const auto N = StareFisa::Neterminata;
    const auto S = StareFisa::Salvata;
    QTest::newRow("arhiva goala") << QList<Fisa>{} << -1;
    QTest::newRow("alt chestionar") << QList<Fisa>{{"y", N, false, 5}} << -1;
    QTest::newRow("salvata") << QList<Fisa>{{"x", S, false, 5}} << -1;
    QTest::newRow("inchisa") << QList<Fisa>{{"x", N, true, 5}} << -1;
    // The expected record, changed at minute 9, is written second of three, so neither the first
    // nor the last id gives the right answer by chance.
    QTest::newRow("cea mai recenta") << QList<Fisa>{{"x", N, false, 5},
                                                    {"x", N, false, 9},
                                                    {"x", N, false, 7}}
                                     << 1;
    // The only record that fits is the oldest, at minute 1. Each newer one is ruled out by a
    // single thing: another questionnaire, the saved status, or being closed.
    QTest::newRow("mai noi dar de alt fel")
        << QList<Fisa>{{"x", N, false, 1}, {"y", N, false, 9}, {"x", S, false, 8}, {"x", N, true, 7}} << 0;
}

void TestArhiva::ultimaNeterminata()
{
    using Fisa = DateFisa;
    QFETCH(QList<Fisa>, fise);
    QFETCH(int, aleasa);
    Arhiva arhiva(cale(QStringLiteral("arhiva.sqlite")), OptiuniArhiva::Scriere());
    QList<qint64> iduri;
    for (const Fisa& d : fise) {
        FisaArhivata f = Completa();
        // The short names x and y are hashed, because neterminateDeschise is asked for a
        // questionnaire by its hash.
        f.sha256Chestionar = FiseArhiva::Sha256(d.chestionar);
        f.stare = d.stare;
        f.inchisa = d.inchisa;
        // Minute 9 puts the change 540 seconds after creation. Creation is the same for the
        // records compared, so only the change time can order them.
        f.modificata = f.creata.addSecs(60 * d.minute);
        arhiva.scrie(f);
        iduri.append(f.id);
    }
    // The one the next start offers first.
    const QList<qint64> oferite = arhiva.neterminateDeschise(FiseArhiva::Sha256("x"));
    // Several records may be offered, as when three are open; whether there are any is checked
    // here, and then only the first of them.
    QCOMPARE(oferite.isEmpty(), aleasa < 0);
    if (!oferite.isEmpty())
        QCOMPARE(oferite.first(), iduri[aleasa]);
}

void TestArhiva::inFundalScrieInOrdineSiGoleste()
{
    const QString c = cale(QStringLiteral("arhiva.sqlite"));
    FisaArhivata a = Completa(QStringLiteral("A"));
    FisaArhivata b = Completa(QStringLiteral("B"));
    {
        ArhivaInFundal fundal;
        fundal.deschide(c, OptiuniArhiva::Program());
        // Queues 60 states without waiting, b on even steps and a on odd ones, so each record is
        // written 30 times between the other's writes. A state lost or written out of order at the
        // end would leave an older one in the file.
        for (int pas = 0; pas < 60; ++pas) {
            FiseArhiva::Pas(pas % 2 ? a : b, pas);
            fundal.scrie(pas % 2 ? a : b);
        }
        a.inchisa = true;
        fundal.scrie(a);
        // Closing the program writes what is still queued before it ends.
    }
    Arhiva arhiva(c, OptiuniArhiva::Citire());
    const QList<FisaArhivata> fise = arhiva.toate();
    QCOMPARE(fise.size(), 2);
    // The two records may come back in either order, so they are matched by uid before they are
    // compared.
    const bool aPrima = fise[0].uid == a.uid;
    QCOMPARE(FaraId(fise[aPrima ? 0 : 1]), FaraId(a));
    QCOMPARE(FaraId(fise[aPrima ? 1 : 0]), FaraId(b));
}

// Another thread's write runs in the writing thread, after the states queued before it; once the
// writer is gone it runs nothing and says so.
void TestArhiva::inFundalScriereDinAltFir()
{
    const QString c = cale(QStringLiteral("arhiva.sqlite"));
    const FisaArhivata a = Completa(QStringLiteral("A"));
    // Declared outside the block so that it outlives fundal and can be called again after the
    // writer is gone.
    ScriereLocala scriere;
    {
        ArhivaInFundal fundal;
        fundal.deschide(c, OptiuniArhiva::Program());
        fundal.scrie(a);
        scriere = fundal.scriereDinAltFir();
        bool raspuns = false;
        bool peFirulScrierii = false;
        std::optional<qint64> gasita;
        const std::thread::id test = std::this_thread::get_id();
        std::thread alt([&] {
            const std::thread::id eu = std::this_thread::get_id();
            raspuns = scriere([&](ConexiuneArhiva& conexiune) {
                // Being neither the calling thread nor the test's thread leaves only a third one,
                // the writer's.
                peFirulScrierii = std::this_thread::get_id() != eu && std::this_thread::get_id() != test;
                // The test never waited for the queued write of a, so finding its uid here shows
                // that this work ran after that write.
                gasita = FiseIntregi(conexiune).idDupaUid(a.uid);
            });
        });
        // The lambda fills the variables by reference. They are read only after join, and scriere
        // must not return before its work has run.
        alt.join();
        QVERIFY(raspuns);
        QVERIFY(peFirulScrierii);
        QVERIFY(gasita.has_value());
    }
    bool aRulat = false;
    // The writer was destroyed at the end of the block: the call must return false and must
    // neither run the work nor wait for a thread that has ended.
    QVERIFY(!scriere([&](ConexiuneArhiva&) { aRulat = true; }));
    QVERIFY(!aRulat);
}

void TestArhiva::inFundalDiscPlinApoiRefacut()
{
    DiscMic disc(QStringLiteral("size=512k"));
    CERE_DISC(disc);
    const QString c = disc.cale(QStringLiteral("arhiva.sqlite"));
    ArhivaInFundal fundal;
    fundal.deschide(c, OptiuniArhiva::Program());
    QSignalSpy esecuri(&fundal, &ArhivaInFundal::scriereEsuata);
    QSignalSpy refaceri(&fundal, &ArhivaInFundal::scriereRefacuta);
    FisaArhivata f = Completa();
    fundal.scrie(f);
    // Waits for the first write while there is still room, so the archive exists before the disk
    // is filled.
    fundal.goleste();
    QVERIFY(disc.umple());
    for (int pas = 0; pas < 30; ++pas) {
        FiseArhiva::Pas(f, pas);
        // The address grows by 300 characters a step, 9000 after 30 steps, so the writes keep
        // needing more room. Emptying the queue after each step makes every one an attempt of its
        // own.
        f.adresa += QString(300, QChar('y'));
        fundal.scrie(f);
        fundal.goleste();
    }
    // Told once, not at every step.
    QCOMPARE(esecuri.size(), 1);
    QVERIFY(esecuri[0][0].toString().contains(QLatin1String("discul este plin")));
    // No recovery may be reported while the disk is still full.
    QCOMPARE(refaceri.size(), 0);
    disc.elibereaza();
    // A single write after room is freed is enough: each write carries the whole record, so this
    // one also brings in what the failed steps had added. That is why the archive can be compared
    // with f as it stands in memory.
    FiseArhiva::Pas(f, 31);
    fundal.scrie(f);
    fundal.goleste();
    QCOMPARE(refaceri.size(), 1);
    // The archive is still open in fundal, so it is read through the writer. A failed QCOMPARE in
    // the lambda marks the test as failed but returns only from the lambda.
    fundal.executa([&](Arhiva& arhiva) {
        const QList<FisaArhivata> fise = arhiva.toate();
        QCOMPARE(fise.size(), 1);
        QCOMPARE(FaraId(fise[0]), FaraId(f));
    });
}

void TestArhiva::folderNeinfiintabil_data()
{
    QTest::addColumn<QString>("disc"); // mount options of a tmpfs, empty for none
    QTest::addColumn<QString>("motiv");
    QTest::newRow("fisier in locul folderului") << QString() << "in locul unui folder exista un fisier";
    QTest::newRow("disc doar pentru citire") << "ro,size=1m"
                                             << "discul este protejat la scriere";
    QTest::newRow("disc plin") << "size=64k"
                               << "discul este plin";
}

void TestArhiva::folderNeinfiintabil()
{
    QFETCH(QString, disc);
    QFETCH(QString, motiv);
    std::unique_ptr<DiscMic> mic;
    QString radacina = cale(QStringLiteral("date"));
    // Without mount options an ordinary file stands where the data folder should go; with them the
    // folder is on a small disk of that kind.
    if (disc.isEmpty()) {
        Scrie(radacina, "nu sunt un folder");
    } else {
        mic = std::make_unique<DiscMic>(disc);
        CERE_DISC(*mic);
        radacina = mic->cale(QStringLiteral("date"));
        // On the full disk the folder is made before the space is used up, so what finds no room
        // is the archive file. In the other two rows the folder itself cannot be made.
        if (disc.contains(QLatin1String("size=64k"))) {
            QDir().mkpath(radacina + QStringLiteral("/velmora"));
            QVERIFY(mic->umple());
        }
    }
    const QString c = radacina + QStringLiteral("/velmora/arhiva.sqlite");
    const QString mesaj = MesajDeschidere(c, OptiuniArhiva::Program());
    QVERIFY2(mesaj.contains(motiv), qPrintable(mesaj));
    // The message must also name the folder, so that the user knows which place to look at.
    QVERIFY2(mesaj.contains(radacina + QStringLiteral("/velmora")), qPrintable(mesaj));
    // Failing is not success in disguise: nothing half-made is left to be taken for an archive.
    if (disc.isEmpty())
        QCOMPARE(Continut(radacina), QByteArray("nu sunt un folder"));
}

void TestArhiva::scriereEsuataPeDiscPlinApoiRecuperata()
{
    DiscMic disc(QStringLiteral("size=512k"));
    CERE_DISC(disc);
    const QString c = disc.cale(QStringLiteral("arhiva.sqlite"));
    FisaArhivata f = Completa();
    // The last state whose write returned without an exception; after a failure it stays behind f.
    FisaArhivata scrisa;
    {
        Arhiva arhiva(c, OptiuniArhiva::Program());
        arhiva.scrie(f);
        scrisa = f;
        QVERIFY(disc.umple());
        // Steps go on in memory while the disk is full; each write fails and says why.
        int esecuri = 0;
        for (int pas = 0; pas < 40; ++pas) {
            FiseArhiva::Pas(f, pas);
            // The name grows by 200 characters a step, up to 8000 more, so that the writes need
            // new pages and not just the ones the file already has.
            f.nume += QString(200, QChar('x'));
            try {
                arhiva.scrie(f);
                // Reached only when scrie did not throw. A few early steps may still find room,
                // which is why the test asks below for some failures and not for 40.
                scrisa = f;
            } catch (const EroareArhiva& e) {
                ++esecuri;
                QVERIFY2(e.mesaj().contains(QLatin1String("discul este plin")), qPrintable(e.mesaj()));
                QVERIFY2(e.mesaj().contains(c), qPrintable(e.mesaj()));
                // Errors may name the file but not the person: the surname must not appear in
                // them.
                QVERIFY2(!e.mesaj().contains(QStringLiteral("Ștefănescu")), qPrintable(e.mesaj()));
            }
        }
        QVERIFY(esecuri > 0);
        // What the archive holds is the last write that succeeded, whole.
        QCOMPARE(arhiva.citeste(f.id), scrisa);
        disc.elibereaza();
        // The same open archive goes on writing once there is room; it must not need to be opened
        // again after failed writes.
        FiseArhiva::Pas(f, 41);
        arhiva.scrie(f);
    }
    Arhiva dupa(c, OptiuniArhiva::Citire());
    QCOMPARE(dupa.citeste(f.id), f);
}

void TestArhiva::arhivaDeteriorataMutataDeoparte_data()
{
    QTest::addColumn<QString>("fel");
    QTest::newRow("gunoi") << "gunoi";
    QTest::newRow("trunchiata la jumatate") << "jumatate";
    QTest::newRow("trunchiata in antet") << "antet";
}

void TestArhiva::arhivaDeteriorataMutataDeoparte()
{
    QFETCH(QString, fel);
    const QString c = cale(QStringLiteral("arhiva.sqlite"));
    if (fel == QLatin1String("gunoi")) {
        QByteArray gunoi(65536, Qt::Uninitialized);
        // The fixed seed gives the same bytes in every run. The buffer is filled as 65536 / 4 =
        // 16384 numbers of 32 bits.
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(gunoi.data()), gunoi.size() / 4);
        Scrie(c, gunoi);
    } else {
        QList<FisaArhivata> fise;
        // Thirty records make the file large enough that half of it still holds many whole pages;
        // the size check below confirms it.
        for (int i = 0; i < 30; ++i)
            fise.append(Completa(QStringLiteral("Nume%1").arg(i)));
        const QString sursa = arhivaCu(fise);
        QByteArray octeti = Continut(sursa);
        QVERIFY(octeti.size() > 100000);
        // An SQLite header has 100 bytes, so 60 bytes cut into the header itself, while half the
        // file keeps the header and loses the pages at the end.
        octeti.truncate(fel == QLatin1String("antet") ? 60 : octeti.size() / 2);
        Scrie(c, octeti);
    }
    const QByteArray inainte = Continut(c);

    // A tool that does not repair, and the archive window (the program's writer has the
    // file open), refuse and leave the file as it was.
    for (const OptiuniArhiva& optiuni : {OptiuniArhiva::Scriere(), OptiuniArhiva::Fereastra()}) {
        // The opening must fail with the message for an unusable file, and the bytes must be the
        // same after each of the two attempts.
        const QString refuz = MesajDeschidere(c, optiuni);
        QVERIFY2(refuz.contains(QLatin1String("nu poate fi folosita")), qPrintable(refuz));
        QCOMPARE(Continut(c), inainte);
    }

    // The program keeps the file under another name and starts afresh.
    Arhiva arhiva(c, OptiuniArhiva::Program());
    const QString mutata = arhiva.caleMutata();
    QVERIFY2(QFileInfo(mutata).fileName().startsWith(QLatin1String("arhiva-deteriorata-")),
             qPrintable(mutata));
    // The damaged file stays in the archive's own folder under the new name, byte for byte, so
    // nothing of it is lost.
    QCOMPARE(QFileInfo(mutata).absolutePath(), QFileInfo(c).absolutePath());
    QCOMPARE(Continut(mutata), inainte);
    QVERIFY(arhiva.mesajMutare().contains(c));
    QVERIFY(arhiva.mesajMutare().contains(mutata));
    // The archive opened under the old name starts empty and must take a record at once.
    QVERIFY(arhiva.iduri().isEmpty());
    FisaArhivata f = Completa();
    arhiva.scrie(f);
    QCOMPARE(arhiva.citeste(f.id), f);
}

void TestArhiva::fisierStrainLasatNeatins_data()
{
    QTest::addColumn<QStringList>("sql"); // what another program made of the file
    // Tables of its own but no mark: such a file must not be taken for a new, empty archive and
    // filled with the archive's tables.
    QTest::newRow("tabele fara marca") << QStringList{QStringLiteral("CREATE TABLE note (text TEXT)"),
                                                      QStringLiteral("INSERT INTO note VALUES ('a')")};
    QTest::newRow("marca altui program")
        << QStringList{QStringLiteral("PRAGMA application_id = 252006674"),
                       QStringLiteral("CREATE TABLE fise (id INTEGER PRIMARY KEY, nume TEXT)")};
    // With no tables in it, only the mark tells this file from an empty database that could be set
    // up as an archive.
    QTest::newRow("marca altui program, fara tabele")
        << QStringList{QStringLiteral("PRAGMA application_id = 1196444487")};
    // Opening a database in WAL mode can leave journal files beside it, which the folder listing
    // at the end would show.
    QTest::newRow("jurnal WAL") << QStringList{QStringLiteral("PRAGMA journal_mode = WAL"),
                                               QStringLiteral("PRAGMA application_id = 252006674"),
                                               QStringLiteral("CREATE TABLE note (text TEXT)")};
}

// Another program's database named as the archive (VELMORA_ARHIVA, --db) is refused by every
// opening and by the tool, naming it, and is left byte for byte as it was: never renamed,
// moved aside, given a journal or written, not even by the check that moves damaged archives
// aside or by a restore.
void TestArhiva::fisierStrainLasatNeatins()
{
    QFETCH(QStringList, sql);
    const QString c = cale(QStringLiteral("strain/arhiva.sqlite"));
    // SQLite creates a missing file but not a missing folder, so the folder has to be there before
    // Sql runs.
    QVERIFY(QDir().mkpath(QFileInfo(c).absolutePath()));
    for (const QString& instructiune : sql)
        Sql(c, instructiune);
    const QByteArray inainte = Continut(c);
    const QDir folder = QFileInfo(c).absoluteDir();
    const QStringList fisiere = folder.entryList(QDir::Files | QDir::Hidden);
    // Sql has closed its connection, so no journal file may be left; the listing is then the state
    // to compare with at the end.
    QCOMPARE(fisiere, QStringList{QStringLiteral("arhiva.sqlite")});

    // Joins the check with moving damaged files aside, to show that a foreign file is not treated
    // as a damaged one even then.
    OptiuniArhiva verificare = OptiuniArhiva::Verificare();
    verificare.mutaDeteriorata = true;
    for (const OptiuniArhiva& optiuni : {OptiuniArhiva::Program(), OptiuniArhiva::Scriere(),
                                         OptiuniArhiva::Fereastra(), OptiuniArhiva::Citire(), verificare}) {
        const QString mesaj = MesajDeschidere(c, optiuni);
        QVERIFY2(mesaj.contains(QStringLiteral("Fisierul '%1' nu este o arhiva Velmora").arg(c)),
                 qPrintable(mesaj));
    }
    {
        ArhivaInFundal fundal;
        // The refusal must come out of deschide itself as an exception, so the caller learns of it
        // before queueing any write.
        QVERIFY_THROWS_EXCEPTION(EroareArhiva, fundal.deschide(c, OptiuniArhiva::Program()));
    }
    // A good archive to restore from, so that restore can only be refused because of the foreign
    // file it would replace.
    const QString copie = cale(QStringLiteral("copie-buna.sqlite"));
    {
        Arhiva buna(copie, OptiuniArhiva::Scriere());
        FisaArhivata f = Completa();
        buna.scrie(f);
    }
    for (const QStringList& comanda :
         {QStringList{QStringLiteral("check")}, QStringList{QStringLiteral("list")},
          QStringList{QStringLiteral("backup"), cale(QStringLiteral("copii-straine"))},
          QStringList{QStringLiteral("restore"), copie}}) {
        const Rezultat r = Unealta(c, comanda);
        QVERIFY2(r.cod != 0, qPrintable(comanda.join(QLatin1Char(' '))));
        // The tool must name the file it refused as well as the reason, whichever command was
        // given.
        QVERIFY2(r.erori.contains("nu este o arhiva Velmora") && r.erori.contains(QFile::encodeName(c)),
                 r.erori.constData());
    }
    QCOMPARE(Continut(c), inainte);
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), fisiere);
    QVERIFY(QDir(cale(QStringLiteral("copii-straine"))).isEmpty());
}

void TestArhiva::versiuneMaiNouaLasataNeatinsa()
{
    const QString c = arhivaCu({Completa()});
    // One above the version this program knows is enough to make the file look like a newer
    // program's.
    Sql(c, QStringLiteral("PRAGMA user_version = %1").arg(kVersiuneSchema + 1));
    const QByteArray inainte = Continut(c);
    for (const OptiuniArhiva& optiuni :
         {OptiuniArhiva::Program(), OptiuniArhiva::Scriere(), OptiuniArhiva::Citire()}) {
        const QString mesaj = MesajDeschidere(c, optiuni);
        QVERIFY2(mesaj.contains(QLatin1String("versiune mai noua a programului")), qPrintable(mesaj));
        QVERIFY2(mesaj.contains(c), qPrintable(mesaj));
    }
    QCOMPARE(Continut(c), inainte);
    // A newer version is not damage, so nothing may have been moved aside, not even by the
    // program's own opening.
    QCOMPARE(QDir(QFileInfo(c).absolutePath()).entryList({QStringLiteral("*deteriorata*")}), QStringList());
    // Opening a WAL database can create an empty -wal file; what must not be there is content in
    // it.
    const QFileInfo jurnal(c + QStringLiteral("-wal"));
    QVERIFY(!jurnal.exists() || jurnal.size() == 0);
}

// A file the first version of the program left is brought up to date in place: every
// record as it was, without links or versions, the printed one still told as printed.
void TestArhiva::arhivaDinPrimaVersiuneAdusaLaZi()
{
    const QString c = cale(QStringLiteral("veche.sqlite"));
    QFile sql(CaiTest::Cale("VELMORA_TEST_DATA", "/arhiva-v1.sql"));
    QVERIFY(sql.open(QIODevice::ReadOnly));
    // The SQLite driver runs one statement per exec, so the script is cut at each semicolon that
    // ends a line.
    for (QString instructiune : QString::fromUtf8(sql.readAll()).split(QStringLiteral(";\n"))) {
        // Whole comment lines are removed first, so a piece made only of comments comes out empty
        // and is skipped below.
        instructiune.remove(
            QRegularExpression(QStringLiteral("^--[^\n]*\n"), QRegularExpression::MultilineOption));
        if (!instructiune.trimmed().isEmpty())
            Sql(c, instructiune);
    }
    // Sql does not report a failed statement, so the version and the row count confirm that the
    // script took effect before the upgrade is tested.
    QCOMPARE(Sql(c, QStringLiteral("PRAGMA user_version")).toInt(), 1);
    QCOMPARE(Sql(c, QStringLiteral("SELECT count(*) FROM raspunsuri")).toInt(), 4);

    Arhiva arhiva(c, OptiuniArhiva::Program());
    // An old version must be upgraded where it is, not taken for a damaged file and moved aside.
    QVERIFY(arhiva.caleMutata().isEmpty());
    QCOMPARE(Sql(c, QStringLiteral("PRAGMA user_version")).toInt(), kVersiuneSchema);
    std::optional<FisaArhivata> f = arhiva.citeste(1);
    QVERIFY(f);
    QCOMPARE(f->nume, QStringLiteral("Ștefănescu"));
    QCOMPARE(f->sectiuni.size(), 2);
    QCOMPARE(f->sectiuni[1].variante, (QList<qint16>{0, 3}));
    QCOMPARE(f->evenimente.size(), 2);
    // The first version had no place for these, so after the upgrade they must read as absent: a
    // null uid and an invalid moment.
    QVERIFY(f->anterioara.isNull());
    QVERIFY(!f->schimbata.isValid());
    QCOMPARE(arhiva.versiuni(1), QList<VersiuneFisa>());
    const QList<RandArhiva> lista = arhiva.lista();
    QCOMPARE(lista.size(), 2);
    QCOMPARE(lista[0].nume, QStringLiteral("Pop"));
    QCOMPARE(lista[0].stare, StareRand::Neterminata);
    QCOMPARE(lista[1].stare, StareRand::Tiparita);
    QCOMPARE(lista[1].sectiuni[0].procent, 75.0f);

    // Saved again under this version: its first version kept, the rest as before.
    f->evenimente.append({TipEveniment::Salvare, f->modificata.addSecs(60), QStringLiteral("/a.rtf"), {}});
    // With true as second argument the state before this write is kept as a version, so
    // versiuni(1) goes from empty to one entry.
    arhiva.scrie(*f, true);
    // Links evaluation 2 to evaluation 1, after which asking for the child of either must give
    // both.
    arhiva.leaga(2, 1);
    QCOMPARE(arhiva.versiuni(1).size(), 1);
    QCOMPARE(arhiva.citeste(1), f);
    QCOMPARE(arhiva.evaluariCopil(2), (QList<qint64>{1, 2}));
}

// A file of version 4 gets the tables of what is sent, and marks nothing until a sender
// starts on it; from then every write marks its evaluation, in the order of the changes.
void TestArhiva::arhivaDinVersiunea4PrimesteTrimiterile()
{
    FisaArhivata a = Completa(QStringLiteral("A"));
    // arhivaCu writes a copy, so the id that the first record of a new archive gets is set here by
    // hand, for the comparison with citeste.
    a.id = 1;
    FisaArhivata b = Completa(QStringLiteral("B"));
    b.id = 2;
    const QString c = arhivaCu({a});
    // Takes a present-day archive back to version 4 by dropping what the later steps add, then
    // sets the version back so that the next opening runs those steps again. A table or column
    // added by a new step has to be dropped here too, or that step would find it already there.
    for (const char* sql : {"DROP TRIGGER trimiteri_adaugare", "DROP TRIGGER trimiteri_schimbare",
                            "DROP TRIGGER trimiteri_stergere", "DROP TABLE trimiteri", "DROP TABLE trimitere",
                            "DROP TABLE fise_vechi", "ALTER TABLE chestionare DROP COLUMN din_fise",
                            "DROP TABLE identitate", "ALTER TABLE fise DROP COLUMN suma",
                            "ALTER TABLE versiuni DROP COLUMN suma", "PRAGMA user_version = 4"})
        Sql(c, QString::fromLatin1(sql));
    // The pattern matches the two tables and the three triggers, so 0 shows that the drops took
    // effect.
    QCOMPARE(Sql(c, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE 'trimiter%'")).toInt(),
             0);

    Arhiva arhiva(c, OptiuniArhiva::Program());
    QCOMPARE(Sql(c, QStringLiteral("PRAGMA user_version")).toInt(), kVersiuneSchema);
    QCOMPARE(arhiva.citeste(a.id), a);
    arhiva.scrie(b);
    // Without a sender the write of b must leave no mark; otherwise the marks would pile up on
    // archives that are never sent.
    QVERIFY(arhiva.stariTrimitere().empty());
    QCOMPARE(Sql(c, QStringLiteral("SELECT count(*) FROM trimiteri")).toInt(), 0);

    // A second connection to the same file, beside arhiva: marks made through one must be seen
    // through the other.
    ConexiuneSqlite conexiune(c, OptiuniArhiva::Scriere());
    EvidentaTrimiteri evidenta(conexiune);
    evidenta.incepe();
    // Starting marks the records already in the archive as well: a came through the upgrade and b
    // was written before incepe, yet both are now to be sent.
    QCOMPARE(arhiva.stariTrimitere(), (std::map<QUuid, StareTrimitere>{{a.uid, StareTrimitere::Netrimisa},
                                                                       {b.uid, StareTrimitere::Netrimisa}}));
    // Each mark carries the change number read together with the record, so it confirms that
    // change and not a later one.
    for (const TrimitereFisa& t : evidenta.deTrimis())
        conexiune.inTranzactie([&] { evidenta.marcheazaTrimisa(t.uid, t.schimbare, 1, 1, 0); });
    QCOMPARE(arhiva.stareTrimitere(a.uid), StareTrimitere::PeServer);
    // Changed after it was read to be sent: still to be sent.
    const QList<TrimitereFisa> inainte = {evidenta.fisa(b.uid).value()};
    FiseArhiva::Pas(b, 1);
    arhiva.scrie(b);
    // The change number in inainte is older than the write just made, so this must not mark b as
    // sent; b is still listed below.
    conexiune.inTranzactie([&] { evidenta.marcheazaTrimisa(b.uid, inainte[0].schimbare, 1, 1, 0); });
    FiseArhiva::Pas(a, 1);
    arhiva.scrie(a);
    // The link counts as a change of b. b was written before a, but through the link it becomes
    // the latest change and comes after a in the order expected below.
    arhiva.leaga(b.id, a.id);
    QList<QUuid> ordine;
    for (const TrimitereFisa& t : evidenta.deTrimis())
        ordine.append(t.uid);
    QCOMPARE(ordine, (QList<QUuid>{a.uid, b.uid}));
    arhiva.sterge({a.id});
    // Deleting a record removes its state entirely, so the answer is nullopt and not a state of
    // its own; b is not touched by it.
    QCOMPARE(arhiva.stareTrimitere(a.uid), std::nullopt);
    QCOMPARE(arhiva.stareTrimitere(b.uid), StareTrimitere::Netrimisa);
}

// Every archive has a uid of its own from when it is made; one made before gets its own at
// the step up, kept from then on.
void TestArhiva::arhivaDinVersiunea5PrimesteIdentitatea()
{
    FisaArhivata a = Completa(QStringLiteral("A"));
    a.id = 1;
    const QString c = arhivaCu({a});
    const QString alta = cale(QStringLiteral("alta.sqlite"));
    {
        Arhiva arhiva(alta, OptiuniArhiva::Program());
    }
    const QString uid = Sql(c, QStringLiteral("SELECT uid FROM identitate")).toString();
    QVERIFY(!QUuid::fromString(uid).isNull());
    // Two archives made by the same program must not share a uid.
    QVERIFY(uid != Sql(alta, QStringLiteral("SELECT uid FROM identitate")).toString());
    QVERIFY(MomentDinText(Sql(c, QStringLiteral("SELECT creata FROM identitate")).toString()).isValid());

    // Takes the archive back to version 5. The tables for sending stay, because a file of that
    // version already has them; only what later steps add is dropped.
    for (const char* sql : {"DROP TABLE fise_vechi", "ALTER TABLE chestionare DROP COLUMN din_fise",
                            "DROP TABLE identitate", "ALTER TABLE fise DROP COLUMN suma",
                            "ALTER TABLE versiuni DROP COLUMN suma", "PRAGMA user_version = 5"})
        Sql(c, QString::fromLatin1(sql));
    QString data;
    // The first opening runs the upgrade and gives the uid; the second finds the archive up to
    // date and must leave that uid alone.
    for (int deschidere = 0; deschidere < 2; ++deschidere) {
        Arhiva arhiva(c, OptiuniArhiva::Program());
        QCOMPARE(arhiva.citeste(a.id), a);
        QCOMPARE(Sql(c, QStringLiteral("SELECT count(*) FROM identitate")).toInt(), 1);
        const QString dupa = Sql(c, QStringLiteral("SELECT uid FROM identitate")).toString();
        QVERIFY(!QUuid::fromString(dupa).isNull());
        // The table was dropped, so a uid different from the first one shows that it was really
        // made again by the upgrade.
        QVERIFY(dupa != uid);
        if (deschidere == 1)
            QCOMPARE(dupa, data);
        data = dupa;
    }
    QCOMPARE(Sql(c, QStringLiteral("PRAGMA user_version")).toInt(), kVersiuneSchema);
}

void TestArhiva::douaProgrameOArhiva()
{
    // Both start on an archive that does not exist yet, so they also race to create it.
    const QString c = cale(QStringLiteral("comuna/arhiva.sqlite"));
    const int pasi = 150;
    QProcess unu, doi;
    // start does not wait, so both processes run side by side, each writing its own record step by
    // step.
    unu.start(CaiTest::Cale("VELMORA_SCRIITOR_EXE"), {c, QStringLiteral("Unu"), QString::number(pasi)});
    doi.start(CaiTest::Cale("VELMORA_SCRIITOR_EXE"), {c, QStringLiteral("Doi"), QString::number(pasi)});
    QVERIFY(unu.waitForFinished(120000));
    QVERIFY(doi.waitForFinished(120000));
    // The error output is compared before the exit code, so that a failing program's own message
    // is what the test shows.
    QCOMPARE(unu.readAllStandardError(), QByteArray());
    QCOMPARE(doi.readAllStandardError(), QByteArray());
    QCOMPARE(unu.exitCode(), 0);
    QCOMPARE(doi.exitCode(), 0);
    // Each program prints the id of its record. Different ids show that neither took over or wrote
    // over the other's.
    const qint64 idUnu = unu.readAllStandardOutput().trimmed().toLongLong();
    const qint64 idDoi = doi.readAllStandardOutput().trimmed().toLongLong();
    QVERIFY(idUnu != idDoi);

    Arhiva arhiva(c, OptiuniArhiva::Citire());
    QCOMPARE(arhiva.iduri().size(), 2);
    for (const auto& [id, nume] :
         {std::pair{idUnu, QStringLiteral("Unu")}, std::pair{idDoi, QStringLiteral("Doi")}}) {
        FisaArhivata asteptata = Completa(nume);
        // The same steps are repeated in memory, from 0 to 149, to build the state each program
        // should have left. A single lost write that mattered would make the records differ.
        for (int pas = 0; pas < pasi; ++pas)
            FiseArhiva::Pas(asteptata, pas);
        const std::optional<FisaArhivata> citita = arhiva.citeste(id);
        QVERIFY(citita);
        QCOMPARE(FaraId(*citita), FaraId(asteptata));
    }
}

// Two copies started at the same moment on an archive that does not exist yet, again and again
// (the race lasts a moment): one creates it, and the other must take it up, never find it
// "not ours" half-made and move it aside, writing its evaluation where neither will look again.
void TestArhiva::douaProgrameCreeazaAceeasiArhiva()
{
    // Each round has a folder of its own, so the archive is created anew 40 times; one step per
    // program keeps a round short and the weight on the creation.
    for (int runda = 0; runda < 40; ++runda) {
        const QString c = cale(QStringLiteral("runda%1/arhiva.sqlite").arg(runda));
        QProcess unu, doi;
        unu.start(CaiTest::Cale("VELMORA_SCRIITOR_EXE"), {c, QStringLiteral("Unu"), QStringLiteral("1")});
        doi.start(CaiTest::Cale("VELMORA_SCRIITOR_EXE"), {c, QStringLiteral("Doi"), QStringLiteral("1")});
        QVERIFY(unu.waitForFinished(60000));
        QVERIFY(doi.waitForFinished(60000));
        QCOMPARE(unu.readAllStandardError() + doi.readAllStandardError(), QByteArray());
        const QDir dosar = QFileInfo(c).absoluteDir();
        QCOMPARE(dosar.entryList({QStringLiteral("*deteriorata*")}), QStringList());
        Arhiva arhiva(c, OptiuniArhiva::Citire());
        // Both records must be in the one file under the expected name. A single record would mean
        // that one program wrote elsewhere or was overwritten.
        QCOMPARE(arhiva.iduri().size(), 2);
    }
}

void TestArhiva::jsonGresit_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("mesaj");
    const QJsonObject buna = FisaInJson([] {
        FisaArhivata f = Completa();
        f.id = 4;
        return f;
    }());
    // Builds a file with two records: an unchanged one with a new uid, then the one altered by
    // schimba. The fault is therefore in the second, and the messages must say Fisa 2, not Fisa 1.
    const auto cu = [&](const std::function<void(QJsonObject&)>& schimba) {
        QJsonObject f = buna;
        schimba(f);
        QJsonObject g = buna;
        g.insert("uid", QUuid::createUuid().toString(QUuid::WithoutBraces));
        return QJsonDocument(
                   QJsonObject{{"format", "velmora-arhiva"}, {"versiune", 1}, {"fise", QJsonArray{g, f}}})
            .toJson();
    };
    // Reading from a QJsonObject or QJsonArray gives copies, so the section is taken out, changed
    // and put back at each level. It is the third section, hence sectiuni[2] in the messages.
    const auto inSectiune = [](QJsonObject& f, const QString& camp, const QJsonValue& v) {
        QJsonArray s = f["sectiuni"].toArray();
        QJsonObject a = s[2].toObject();
        a[camp] = v;
        s[2] = a;
        f["sectiuni"] = s;
    };
    QTest::newRow("nu e JSON") << QByteArray("{\"format\": ") << "nu este JSON valid";
    QTest::newRow("gol") << QByteArray() << "nu este JSON valid";
    QTest::newRow("lista") << QByteArray("[]") << "nu este un export al arhivei";
    QTest::newRow("alt format") << QByteArray(R"({"format":"alt","versiune":1,"fise":[]})")
                                << "nu este un export al arhivei";
    // Files of version 1 are read, while 4 must be refused as newer, even with an empty list of
    // records.
    QTest::newRow("versiune noua") << QByteArray(R"({"format":"velmora-arhiva","versiune":4,"fise":[]})")
                                   << "versiune mai noua";
    QTest::newRow("fise nu e lista") << QByteArray(R"({"format":"velmora-arhiva","versiune":1,"fise":{}})")
                                     << "campul 'fise': trebuie sa fie o lista";
    QTest::newRow("fisa nu e obiect") << QByteArray(R"({"format":"velmora-arhiva","versiune":1,"fise":[3]})")
                                      << "Fisa 1 din fisier nu este un obiect";
    QTest::newRow("nume lipsa") << cu([](QJsonObject& f) {
        QJsonObject p = f["persoana"].toObject();
        p.remove("nume");
        f["persoana"] = p;
    }) << "Fisa 2 din fisier, campul 'persoana.nume': lipseste";
    QTest::newRow("prenume numar") << cu([](QJsonObject& f) {
        QJsonObject p = f["persoana"].toObject();
        p["prenume"] = 5;
        f["persoana"] = p;
    }) << "Fisa 2 din fisier, campul 'persoana.prenume': trebuie sa fie un text";
    QTest::newRow("id zecimal") << cu([](QJsonObject& f) { f["id"] = 1.5; })
                                << "campul 'id': trebuie sa fie un numar intreg";
    QTest::newRow("uid gresit") << cu([](QJsonObject& f) { f["uid"] = "x"; }) << "campul 'uid'";
    QTest::newRow("moment fara fus") << cu([](QJsonObject& f) { f["creata"] = "2026-03-14T09:26:53"; })
                                     << "campul 'creata': trebuie sa fie un moment UTC";
    QTest::newRow("anterioara gresita") << cu([](QJsonObject& f) { f["anterioara"] = "ana"; })
                                        << "campul 'anterioara': trebuie sa fie un identificator UUID";
    QTest::newRow("schimbata fara fus") << cu([](QJsonObject& f) { f["schimbata"] = "2026-03-14"; })
                                        << "campul 'schimbata': trebuie sa fie un moment UTC";
    QTest::newRow("stare") << cu([](QJsonObject& f) { f["stare"] = "pierduta"; }) << "campul 'stare'";
    QTest::newRow("sha scurt") << cu([](QJsonObject& f) { f["chestionar_sha256"] = "abc"; })
                               << "campul 'chestionar_sha256'";
    // Variants go from 0 to 7. The 8 stands second in the list, so the message must point to
    // variante[1].
    QTest::newRow("varianta 8") << cu([&](QJsonObject& f) {
        inSectiune(f, "variante", QJsonArray{0, 8});
    }) << "campul 'sectiuni[2].variante[1]': trebuie sa fie un numar intreg intre 0 si 7";
    // The marks are 16-bit signed numbers, at most 32767; 40000 must be refused and not wrapped to
    // a negative mark.
    QTest::newRow("punctaj peste 16 biti")
        << cu([&](QJsonObject& f) { inSectiune(f, "punctaj", 40000); }) << "campul 'sectiuni[2].punctaj'";
    QTest::newRow("procent text") << cu([&](QJsonObject& f) { inSectiune(f, "procent", "50"); })
                                  << "campul 'sectiuni[2].procent': trebuie sa fie un numar";
    // Repeats the first section until there are 12, one above the 11 allowed.
    QTest::newRow("12 sectiuni") << cu([](QJsonObject& f) {
        QJsonArray s = f["sectiuni"].toArray();
        while (s.size() < 12)
            s.append(s[0]);
        f["sectiuni"] = s;
    }) << "campul 'sectiuni': are mai mult de 11 elemente";
    QTest::newRow("eveniment necunoscut") << cu([](QJsonObject& f) {
        QJsonArray e = f["evenimente"].toArray();
        QJsonObject a = e[1].toObject();
        a["tip"] = "stergere";
        e[1] = a;
        f["evenimente"] = e;
    }) << "campul 'evenimente[1].tip'";
    // The second event is a printing, and a printing must name its printer.
    QTest::newRow("tiparire fara imprimanta") << cu([](QJsonObject& f) {
        QJsonArray e = f["evenimente"].toArray();
        QJsonObject a = e[1].toObject();
        a.remove("imprimanta");
        e[1] = a;
        f["evenimente"] = e;
    }) << "campul 'evenimente[1].imprimanta': lipseste";
}

void TestArhiva::jsonGresit()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, mesaj);
    try {
        // Must throw. If it returns, QFAIL ends the test with its own message; QFAIL is not an
        // exception, so the catch below does not take it.
        CitesteJsonArhiva(json);
        QFAIL("fisierul gresit a fost primit");
    } catch (const EroareArhiva& e) {
        // Only a part is looked for, so a row may give just the field's name where the rest of the
        // message does not matter.
        QVERIFY2(e.mesaj().contains(mesaj), qPrintable(e.mesaj()));
        // The message names the place, never what a person typed there.
        QVERIFY2(!e.mesaj().contains(QStringLiteral("Ștefănescu")), qPrintable(e.mesaj()));
        QVERIFY2(!e.mesaj().contains(QStringLiteral("Țepeș")), qPrintable(e.mesaj()));
    }
}

void TestArhiva::importGresitNuSchimbaNimic_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("mesaj");
    // The two names are unlike anything in the tool's messages, so the test can check that neither
    // shows up in the error output.
    FisaArhivata noua = Completa(QStringLiteral("Noua"));
    noua.id = 9;
    FisaArhivata stricata = Completa(QStringLiteral("Stricata"));
    stricata.id = 10;
    QJsonObject s = FisaInJson(stricata);
    // The first record is good, so an import that wrote while it read would already have added it
    // when it met the -1 in the second.
    s["sectiune_curenta"] = -1;
    QJsonDocument doc(QJsonObject{
        {"format", "velmora-arhiva"}, {"versiune", 1}, {"fise", QJsonArray{FisaInJson(noua), s}}});
    QTest::newRow("a doua fisa stricata") << doc.toJson() << "Fisa 2 din fisier, campul 'sectiune_curenta'";
    // Records are read in order: the cut must come before any wrong one.
    QByteArray taiat = QJsonDocument(QJsonObject{{"format", "velmora-arhiva"},
                                                 {"versiune", 1},
                                                 {"fise", QJsonArray{FisaInJson(noua)}}})
                           .toJson();
    // Removing the last 40 bytes takes away the closing brackets and the end of the record, so the
    // text is no longer valid JSON.
    taiat.chop(40);
    QTest::newRow("fisier taiat") << taiat << "nu este JSON valid";
}

void TestArhiva::importGresitNuSchimbaNimic()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, mesaj);
    const QString c = arhivaCu({Completa(), Completa()});
    QList<FisaArhivata> inainte;
    {
        Arhiva a(c, OptiuniArhiva::Citire());
        inainte = a.toate();
    }
    Scrie(cale(QStringLiteral("import.json")), json);
    const Rezultat r = Unealta(c, {QStringLiteral("import"), cale(QStringLiteral("import.json"))});
    // The tool must end with 1 and say both what is wrong and that the archive was not changed;
    // the comparison of all records below proves the second.
    QCOMPARE(r.cod, 1);
    QVERIFY2(r.erori.contains(mesaj.toUtf8()), r.erori.constData());
    QVERIFY2(r.erori.contains("Arhiva nu a fost schimbata"), r.erori.constData());
    QVERIFY2(!r.erori.contains("Noua") && !r.erori.contains("Stricata"), r.erori.constData());
    Arhiva dupa(c, OptiuniArhiva::Citire());
    QCOMPARE(dupa.toate(), inainte);
}

void TestArhiva::importPeDiscPlinNuSchimbaNimic()
{
    DiscMic disc(QStringLiteral("size=512k"));
    CERE_DISC(disc);
    const QString c = disc.cale(QStringLiteral("arhiva.sqlite"));
    // The program stays open on the archive, as during an evaluation, so the tool
    // finds its journal files and fails only when the import's writes need room.
    Arhiva program(c, OptiuniArhiva::Program());
    FisaArhivata f = Completa();
    program.scrie(f);
    const QList<FisaArhivata> inainte = program.toate();
    QList<FisaArhivata> multe;
    for (int i = 0; i < 60; ++i) {
        FisaArhivata noua = Completa(QStringLiteral("Import%1").arg(i));
        // Ids from 100 to 159 keep the imported records apart from the one already there.
        noua.id = 100 + i;
        multe.append(noua);
    }
    // The JSON file lies in the test's temporary folder and not on the small disk, so the tool can
    // still read it when that disk is full.
    Scrie(cale(QStringLiteral("multe.json")), ScrieJsonArhiva(multe));
    QVERIFY(disc.umple());
    const Rezultat r = Unealta(c, {QStringLiteral("import"), cale(QStringLiteral("multe.json"))});
    QCOMPARE(r.cod, 1);
    QVERIFY2(r.erori.contains("discul este plin"), r.erori.constData());
    QVERIFY2(r.erori.contains("scrierii nu a reusit"), r.erori.constData());
    disc.elibereaza();
    // The same records as before, with none of the 60: what the import wrote before room ran out
    // must have been undone along with the rest.
    QCOMPARE(program.toate(), inainte);
    // The program's own connection, open all along, must still be able to write after the tool's
    // failed import.
    FiseArhiva::Pas(f, 1);
    program.scrie(f);
    QCOMPARE(program.iduri(), QList<qint64>{f.id});
}

void TestArhiva::exportApoiImportAceleasiFise()
{
    // Three records that differ in what can be lost on the way: a full one, one that is saved and
    // linked to the first, and one without a name, sections or events.
    QList<FisaArhivata> fise{Completa(), Completa(QStringLiteral("Al doilea")), Completa(QString())};
    fise[1].stare = StareFisa::Salvata;
    fise[2].sectiuni.clear();
    fise[2].evenimente.clear();
    fise[1].anterioara = fise[0].uid;
    fise[1].schimbata = fise[1].modificata.addSecs(-5);
    const QString sursa = arhivaCu(fise);
    const QString json = cale(QStringLiteral("export.json"));
    Rezultat r = Unealta(sursa, {QStringLiteral("export"), json});
    QVERIFY2(r.cod == 0, r.erori.constData());
    // The export holds the same personal data as the archive, so it must be readable by its owner
    // alone, too.
    QCOMPARE(Drepturi(json), 0600);

    // Neither the folder nor the archive exists, so the import has to create both.
    const QString tinta = cale(QStringLiteral("tinta/arhiva.sqlite"));
    r = Unealta(tinta, {QStringLiteral("import"), json});
    QVERIFY2(r.cod == 0, r.erori.constData());
    QVERIFY2(r.iesire.contains("Au fost adaugate 3 fise; 0 erau deja"), r.iesire.constData());
    QList<FisaArhivata> exportate;
    {
        Arhiva a(sursa, OptiuniArhiva::Citire());
        exportate = a.toate();
    }
    {
        Arhiva b(tinta, OptiuniArhiva::Citire());
        // Compared whole, without FaraId: an import into an empty archive must keep the ids and
        // uids as well as the contents.
        QCOMPARE(b.toate(), exportate);
    }

    // The same file again: every evaluation is already there, each one said, nothing doubled.
    r = Unealta(tinta, {QStringLiteral("import"), json});
    QVERIFY2(r.cod == 0, r.erori.constData());
    // The records are recognised as already present, each reported on its own, and the tool still
    // ends with 0.
    QCOMPARE(r.iesire.count("exista deja in arhiva"), 3);
    QVERIFY2(r.iesire.contains("Au fost adaugate 0 fise; 3 erau deja"), r.iesire.constData());
    Arhiva b(tinta, OptiuniArhiva::Citire());
    QCOMPARE(b.toate(), exportate);
}

// Moments as either database writes them in text: ours (TextMoment) and a PostgreSQL
// timestamptz in a session in UTC. Each must read as the same moment in UTC, whatever the
// process's time zone, and the forms read without Qt's reader must agree with it.
void TestArhiva::momenteCitite_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("moment"); // invalid: not a moment
    const QDateTime m(QDate(2026, 3, 14), QTime(9, 26, 53, 589), Qt::UTC);
    QTest::newRow("al nostru") << "2026-03-14T09:26:53.589Z" << m;
    QTest::newRow("postgres") << "2026-03-14 09:26:53.589+00" << m;
    // No fraction means 0 milliseconds, so the expected moment is 589 ms before m.
    QTest::newRow("postgres fara milisecunde") << "2026-03-14 09:26:53+00" << m.addMSecs(-589);
    // One digit is tenths of a second: .5 is 500 ms and not 5 ms, which is 89 ms before m.
    QTest::newRow("postgres zecimi") << "2026-03-14 09:26:53.5+00" << m.addMSecs(-89);
    // Digits past the milliseconds are cut off, not rounded: .589999 stays 589 and does not become
    // 590.
    QTest::newRow("postgres microsecunde") << "2026-03-14 09:26:53.589999+00" << m;
    QTest::newRow("postgres +00:00") << "2026-03-14 09:26:53.589+00:00" << m;
    // 11:26 at two hours ahead of UTC is 09:26 UTC, the same moment as m.
    QTest::newRow("alt fus") << "2026-03-14 11:26:53.589+02" << m;
    QTest::newRow("alt fus, T") << "2026-03-14T11:26:53.589+02:00" << m;
    // The form is right but the day does not exist, so the text must be refused and not moved on
    // to March; the hour 24 in the next row likewise.
    QTest::newRow("zi care nu exista") << "2026-02-30 09:26:53.589+00" << QDateTime();
    QTest::newRow("ora 24") << "2026-03-14 24:26:53.589+00" << QDateTime();
    QTest::newRow("gol") << "" << QDateTime();
    QTest::newRow("text") << "ieri" << QDateTime();
}

void TestArhiva::momenteCitite()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, moment);
    // Kept so that the process gets its own time zone back at the end; a null value means that the
    // variable was not set at all.
    const QByteArray fus = qgetenv("TZ");
    // One zone without an offset, one ahead of UTC and one behind it whose offset is not a whole
    // number of hours.
    for (const char* tz : {"UTC", "Europe/Bucharest", "America/St_Johns"}) {
        qputenv("TZ", tz);
        // The C library goes on using the zone it has already read until tzset makes it look at TZ
        // again.
        tzset();
        const QDateTime citit = MomentDinText(text);
        QCOMPARE(citit.isValid(), moment.isValid());
        if (moment.isValid()) {
            // Checked apart from the value, because two QDateTime objects in different zones
            // compare equal when they are the same moment.
            QCOMPARE(citit.timeSpec(), Qt::UTC);
            QCOMPARE(citit, moment);
        }
        // The reader that takes UTF-8 bytes must give the same result as the one that takes text,
        // also for texts that are not moments.
        QCOMPARE(MomentDinUtf8(text.toUtf8()), citit);
    }
    if (fus.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", fus);
    tzset();
}

void TestArhiva::unealta_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<int>("cod");
    QTest::addColumn<QString>("iesire"); // expected in standard output
    QTest::addColumn<QString>("erori");  // expected in standard error
    // The row gives the first record's line whole, with tabs between the columns and the newline
    // that ends it.
    QTest::newRow("list") << QStringList{"list"} << 0
                          << QStringLiteral(
                                 "1\tneterminata\tȘtefănescu\tIon-Țepeș \"Nelu\"\t14.03.2026\t"
                                 "2026-03-14T10:26:53.589Z\t33,33%\t50%\t55,56%\t58,33%\t60%\t-\t-\t-\n")
                          << QString();
    // Saved, then printed: the status the archive window shows for it.
    QTest::newRow("list ascunde liniile noi")
        << QStringList{"list"} << 0 << QStringLiteral("2\ttiparita\tDoi\\trânduri\\n\\\\x\t") << QString();
    // The same record that list shows as printed: show gives the stored status, while list also
    // takes its events into account.
    QTest::newRow("show") << QStringList{"show", "2"} << 0 << QStringLiteral("\"stare\": \"salvata\"")
                          << QString();
    QTest::newRow("show fisa lipsa") << QStringList{"show", "99"} << 1 << QString()
                                     << QStringLiteral("Fisa 99 nu exista");
    QTest::newRow("show fara numar") << QStringList{"show", "x"} << 1 << QString()
                                     << QStringLiteral("'x' nu este numarul unei fise");
    // An id that is not in the archive is counted apart and is not a failure: of 2 and 7 only 2
    // exists, and the tool still ends with 0.
    QTest::newRow("delete") << QStringList{"delete", "2", "7"} << 0
                            << QStringLiteral("Au fost sterse 1 fise; 1 nu erau in arhiva.") << QString();
    QTest::newRow("delete fara numar") << QStringList{"delete", "1", "x"} << 1 << QString()
                                       << QStringLiteral("'x' nu este numarul unei fise");
    // Wrong usage ends with 2, apart from the 1 of a command that was understood but failed.
    QTest::newRow("comanda necunoscuta")
        << QStringList{"sterge"} << 2 << QString() << QStringLiteral("Utilizare");
    QTest::newRow("import fisier lipsa") << QStringList{"import", "/nu/exista.json"} << 1 << QString()
                                         << QStringLiteral("'/nu/exista.json' nu poate fi citit");
    QTest::newRow("export in folder lipsa") << QStringList{"export", "/nu/exista/e.json"} << 1 << QString()
                                            << QStringLiteral("'/nu/exista/e.json' nu poate fi scris");
}

void TestArhiva::unealta()
{
    QFETCH(QStringList, argumente);
    QFETCH(int, cod);
    QFETCH(QString, iesire);
    QFETCH(QString, erori);
    // The name holds a tab, a newline and a backslash. list must print them as \t, \n and \\, or
    // one record would spread over several columns and lines.
    FisaArhivata doi = Completa(QStringLiteral("Doi\trânduri\n\\x"));
    doi.stare = StareFisa::Salvata;
    // Gives the records the ids that the rows count on: 1 for the complete one, 2 for doi.
    const QString c = arhivaCu({Completa(), doi});
    const Rezultat r = Unealta(c, argumente);
    QVERIFY2(r.cod == cod, r.erori.constData());
    QVERIFY2(QString::fromUtf8(r.iesire).contains(iesire), r.iesire.constData());
    QVERIFY2(QString::fromUtf8(r.erori).contains(erori), r.erori.constData());
    // list and show may print the name as their result, but the error output of a failed command
    // must not hold it.
    if (cod != 0)
        QVERIFY2(!r.erori.contains("Ștefănescu"), r.erori.constData());
}

// Runs on a QCoreApplication without a display, which is enough for the processes and signals used
// here.
QTEST_GUILESS_MAIN(TestArhiva)
#include "test_arhiva.moc"
