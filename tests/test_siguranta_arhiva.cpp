// The archive against the world outside the program: crashes, links planted by others,
// shared folders, files nobody's program wrote, disks that go away, and the copies that
// keep years of evaluations from living in one file.
#include "CaiTest.h"
#include "DiscMic.h"
#include "FiseArhiva.h"
#include "FisiereTest.h"
#include "ProgrameArhiva.h"
#include "archive/Arhiva.h"
#include "archive/ArhivaInFundal.h"
#include "archive/local/CopieArhiva.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/JsonArhiva.h"
#include "archive/records/LocatieArhiva.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using FisiereTest::Continut;
using FisiereTest::Drepturi;

using FiseArhiva::Completa;
using FiseArhiva::Mesaj;
using ProgrameArhiva::Rezultat;

// Replaces what the file held. True only if every byte was taken by write; the file is closed when
// f goes out of scope at the return.
bool Scrie(const QString& cale, const QByteArray& octeti)
{
    QFile f(cale);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(octeti) == octeti.size();
}

// symlink doesn't look at the target, so a link to a name that doesn't exist yet can be planted
// too. It fails if cale is already taken, which is why the tests clear that name first.
bool Legatura(const QString& tinta, const QString& cale)
{
    return ::symlink(QFile::encodeName(tinta).constData(), QFile::encodeName(cale).constData()) == 0;
}

// Runs the command-line tool as a separate process, with --db and the archive put before the
// command. Callers read the exit code from cod, and the two outputs from iesire and erori.
Rezultat Unealta(const QString& arhiva, const QStringList& argumente)
{
    return ProgrameArhiva::Ruleaza(CaiTest::Cale("VELMORA_ARHIVA_EXE"),
                                   QStringList{QStringLiteral("--db"), arhiva} + argumente);
}

// Works on its own copy of the record. Clearing id and uid lets an evaluation built in this
// process be compared with the same one built by another process, where these two may differ.
FisaArhivata FaraId(FisaArhivata f)
{
    f.id = 0;
    f.uid = QUuid();
    return f;
}

// Opens a fresh read-only connection for each call and closes it at the return. What it gives is
// therefore what another program would find in the file, and no connection of the test's own is
// left to stand in the way of a restore.
QList<FisaArhivata> Toate(const QString& cale)
{
    Arhiva a(cale, OptiuniArhiva::Citire());
    return a.toate();
}

// A program holding the archive (tine_arhiva) until it is let go.
class ProgramDeschis
{
public:
    // Returns once the program has printed GATA, has exited, or 30 seconds have passed. The
    // constructor can't fail the test itself, so the caller must check gata() before relying on
    // the archive being held.
    ProgramDeschis(const QString& arhiva, const QString& mod)
    {
        m_p.start(CaiTest::Cale("VELMORA_TINE_EXE"), {arhiva, mod});
        m_gata = m_p.waitForStarted() &&
                 QTest::qWaitFor(
                     [&] {
                         m_p.waitForReadyRead(100);
                         // Output is gathered across polls because GATA may arrive in pieces.
                         // Testing the process state as well ends the wait early when the program
                         // dies without printing it.
                         m_iesire += m_p.readAllStandardOutput();
                         return m_iesire.contains("GATA") || m_p.state() == QProcess::NotRunning;
                     },
                     30000) &&
                 m_iesire.contains("GATA");
    }
    // QVERIFY and QCOMPARE leave a test by returning, so the destructor is what ends the program
    // when a check fails before inchide is called.
    ~ProgramDeschis() { inchide(); }
    bool gata() const { return m_gata; }
    // Closing the program's input is the request to finish; kill comes only after 30 seconds
    // without an answer. The last wait collects a killed process. A second call does nothing, so
    // the destructor may follow an explicit call.
    void inchide()
    {
        if (m_p.state() == QProcess::NotRunning)
            return;
        m_p.closeWriteChannel();
        if (!m_p.waitForFinished(30000))
            m_p.kill();
        m_p.waitForFinished();
    }

private:
    QProcess m_p;
    QByteArray m_iesire;
    bool m_gata = false;
};

// An export of the fixture's records, the second changed by schimba.
QByteArray ExportCu(const std::function<void(QJsonObject&, const QJsonObject& prima)>& schimba)
{
    // The ids are 4 and 5 while the expected messages speak of Fisa 1 and Fisa 2: records are
    // named by their place in the file, not by their id. The first record is left good, so a
    // refusal must also keep out a record that has nothing wrong with it.
    FisaArhivata a = Completa(QStringLiteral("Prima"));
    a.id = 4;
    FisaArhivata b = Completa(QStringLiteral("ADoua"));
    b.id = 5;
    const QJsonObject prima = FisaInJson(a);
    QJsonObject doua = FisaInJson(b);
    schimba(doua, prima);
    return QJsonDocument(
               QJsonObject{{"format", "velmora-arhiva"}, {"versiune", 1}, {"fise", QJsonArray{prima, doua}}})
        .toJson();
}

// An export of n evaluations of children of their own, every third re-evaluating the one
// before it, each with a saved version, its records then changed by strica when given.
// Large enough for an import to commit it in several batches.
QByteArray ExportMare(int n, const std::function<void(QJsonArray&)>& strica = {})
{
    QList<FisaCuVersiuni> fise;
    for (int i = 1; i <= n; ++i) {
        FisaArhivata f = Completa(QStringLiteral("Copil%1").arg(i));
        f.id = i;
        if (i % 3 == 0)
            f.anterioara = fise.last().fisa.uid;
        FisaArhivata versiune = f;
        versiune.prenume = QStringLiteral("la salvare");
        fise.append({f, {{1, f.creata.addSecs(60), QStringLiteral("/home/ev/fisa.rtf"), versiune}}});
    }
    QByteArray json = ScrieJsonArhivaCuVersiuni(fise);
    if (!strica)
        return json;
    QJsonObject tot = QJsonDocument::fromJson(json).object();
    QJsonArray lista = tot["fise"].toArray();
    strica(lista);
    tot["fise"] = lista;
    return QJsonDocument(tot).toJson(QJsonDocument::Compact);
}

// Whatever an archive holds, to compare two: every evaluation with its versions.
QList<FisaCuVersiuni> CuVersiuni(const QString& cale)
{
    Arhiva a(cale, OptiuniArhiva::Citire());
    QList<FisaCuVersiuni> toate;
    for (const FisaArhivata& f : a.toate())
        toate.append({f, a.versiuni(f.id)});
    return toate;
}

qint64 NumarFise(const QString& cale)
{
    Arhiva a(cale, OptiuniArhiva::Citire());
    return a.numarFise();
}

void InPersoana(QJsonObject& f, const char* camp, const QString& text)
{
    // toObject gives a copy, so the changed object has to be put back under its key. Changing the
    // copy alone would leave the export good and the row would test nothing.
    QJsonObject p = f["persoana"].toObject();
    p[QLatin1String(camp)] = text;
    f["persoana"] = p;
}

// The fixture's export with the text din of its second record made in (the record itself,
// byte for byte, since an object of Qt's would never hold what is tried).
QByteArray ExportSchimbat(const QByteArray& din, const QByteArray& in)
{
    QByteArray json = ExportCu([](QJsonObject&, const QJsonObject&) {});
    const qsizetype poz = json.lastIndexOf(din);
    return poz < 0 ? QByteArray("<lipsa>") : json.replace(poz, din.size(), in);
}

// An export of one record, its link to an evaluation the file does not hold.
QByteArray ExportLegat(const FisaArhivata& fisa, const QUuid& anterioara)
{
    FisaArhivata f = fisa;
    f.anterioara = anterioara;
    return ScrieJsonArhiva({f});
}

// Runs the statement on the SQLite file at cale; the first column of its rows.
QStringList Sql(const QString& cale, const QString& sql)
{
    QStringList randuri;
    {
        QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test-sql"));
        bd.setDatabaseName(cale);
        if (bd.open()) {
            QSqlQuery q(bd);
            q.exec(sql);
            while (q.next())
                randuri.append(q.value(0).toString());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("test-sql"));
    return randuri;
}

QStringList Tabele(const QString& cale)
{
    return Sql(cale, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
}

// The moment is written yyyy-MM-dd-HHmmss: 2026-12-16-170000 gives
// arhiva-copie-2026-12-16-170000.sqlite.
QString CaleCopie(const QString& folder, const QString& moment)
{
    return QDir(folder).filePath(QStringLiteral("arhiva-copie-%1.sqlite").arg(moment));
}

} // namespace

class TestSigurantaArhiva : public QObject
{
    Q_OBJECT

private:
    // Owns the folder of the current test. init replaces it, which deletes the folder of the test
    // before.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString cale(const QString& nume) const { return m_dir->filePath(nume); }
    // The default puts the archive alone in folder a, so the restore tests can list that folder
    // and see exactly what a restore left beside it.
    QString arhivaCu(const QList<FisaArhivata>& fise,
                     const QString& nume = QStringLiteral("a/arhiva.sqlite"));

private slots:
    void init();
    void cleanup();

    void folderulProgramuluiStrans();
    void folderStrainIsiPastreazaDrepturile();
    void legaturaSimbolicaRefuzata_data();
    void legaturaSimbolicaRefuzata();
    void lacatPrinLegaturaNuAtingeTinta();

    void importGresitRefuzatIntreg_data();
    void importGresitRefuzatIntreg();
    void importNeclarRefuzat_data();
    void importNeclarRefuzat();
    void importPreaMareRefuzatInainteDeCitire();
    void importOpritSiReluat();
    void exportulPropriuSeImportaInapoi();
    void unealtaNuTrimiteCaractereDeControl();
    void mesajeleCitiriiVorbescDeCitire();

    void copieConsistentaCatTimpAltProgramScrie();
    void copiiOpriteNuRaman();
    void copiiInAceeasiSecunda();
    void ramaseleAltora_data();
    void ramaseleAltora();
    void copiiPastrate_data();
    void copiiPastrate();
    void copiaZileiLaPrimaScriere();
    void copiiDinViitor_data();
    void copiiDinViitor();
    void alDoileaFolderLipsaSauPlin();
    void alDoileaFolderDemontat_data();
    void alDoileaFolderDemontat();
    void unealtaBackup();
    void restaurareRefuzataCatTimpProgramulRuleaza_data();
    void restaurareRefuzataCatTimpProgramulRuleaza();
    void restaurareAduceInapoiCopia();
    void restaurareAnulataAduceTot();
    void restaurareOpritaLasaOArhiva();
    void restaurareRefuzaCeNuECopie_data();
    void restaurareRefuzaCeNuECopie();
};

void TestSigurantaArhiva::init()
{
    // The new folder is what keeps tests apart: no archive, copy or setting from one is found by
    // the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // A value set in the user's environment would lead CaleImplicitaArhiva out of the test folder.
    // Clearing it here also covers a test that set it and failed before reaching its own
    // qunsetenv.
    qunsetenv("VELMORA_ARHIVA");
    // Programs started by the tests inherit these variables, so the tool and the test agree on
    // where FolderCopii is. The date folder is deliberately not created: folderulProgramuluiStrans
    // looks at the mode it gets when the program makes it.
    qputenv("XDG_DATA_HOME", QFile::encodeName(cale(QStringLiteral("date"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(cale(QStringLiteral("config"))));
    QVERIFY(QDir().mkpath(cale(QStringLiteral("config"))));
}

void TestSigurantaArhiva::cleanup()
{
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
}

QString TestSigurantaArhiva::arhivaCu(const QList<FisaArhivata>& fise, const QString& nume)
{
    const QString c = cale(nume);
    Arhiva arhiva(c, OptiuniArhiva::Scriere());
    // Each record is written through a loop copy, so the caller's list isn't touched. A test that
    // needs the ids or uids the archive holds reads them back with Toate.
    for (FisaArhivata f : fise)
        arhiva.scrie(f);
    return c;
}

void TestSigurantaArhiva::folderulProgramuluiStrans()
{
    {
        // The block closes the archive before the mode is read, so that the second opening below
        // starts from a folder that already exists.
        Arhiva arhiva(CaleImplicitaArhiva(), OptiuniArhiva::Program());
    }
    QCOMPARE(Drepturi(cale(QStringLiteral("date/velmora"))), 0700);
    // Opens the folder up by hand. The next opening has to bring it back to 0700, which shows that
    // the mode is put right on an existing folder and not only set when it is created.
    QVERIFY(::chmod(QFile::encodeName(cale(QStringLiteral("date/velmora"))).constData(), 0755) == 0);
    Arhiva arhiva(CaleImplicitaArhiva(), OptiuniArhiva::Program());
    QCOMPARE(Drepturi(cale(QStringLiteral("date/velmora"))), 0700);
    QCOMPARE(Drepturi(CaleImplicitaArhiva()), 0600);
}

// A shared folder (1777, as /tmp) named through VELMORA_ARHIVA is the administrator's:
// the program neither closes it nor drops its sticky bit; the archive in it is 0600.
void TestSigurantaArhiva::folderStrainIsiPastreazaDrepturile()
{
    const QString comun = cale(QStringLiteral("comun"));
    QVERIFY(QDir().mkpath(comun));
    // An explicit chmod is needed because the mode mkpath gives depends on the umask and carries
    // no sticky bit.
    QVERIFY(::chmod(QFile::encodeName(comun).constData(), 01777) == 0);
    qputenv("VELMORA_ARHIVA", QFile::encodeName(comun + QStringLiteral("/arhiva.sqlite")));
    {
        Arhiva arhiva(CaleImplicitaArhiva(), OptiuniArhiva::Program());
        FisaArhivata f = Completa();
        arhiva.scrie(f);
        // The journal is looked at while the archive is still open, since SQLite removes the -wal
        // file when the last connection closes cleanly. It holds the same personal data as the
        // archive, so it needs the same 0600.
        QCOMPARE(Drepturi(comun + QStringLiteral("/arhiva.sqlite-wal")), 0600);
    }
    QCOMPARE(Drepturi(comun), 01777);
    QCOMPARE(Drepturi(comun + QStringLiteral("/arhiva.sqlite")), 0600);
    // A folder it has to make for the path is its own, made 0700.
    qputenv("VELMORA_ARHIVA", QFile::encodeName(comun + QStringLiteral("/nou/arhiva.sqlite")));
    {
        Arhiva arhiva(CaleImplicitaArhiva(), OptiuniArhiva::Program());
    }
    QCOMPARE(Drepturi(comun + QStringLiteral("/nou")), 0700);
    QCOMPARE(Drepturi(comun), 01777);
    qunsetenv("VELMORA_ARHIVA");
}

void TestSigurantaArhiva::legaturaSimbolicaRefuzata_data()
{
    QTest::addColumn<QString>("legatura"); // where the link is planted, beside the archive
    QTest::addColumn<bool>("tintaExista");
    QTest::addColumn<QString>("lucru"); // what is then done
    QTest::newRow("arhiva spre alt fisier, program") << "arhiva.sqlite" << true << "program";
    QTest::newRow("arhiva spre alt fisier, citire") << "arhiva.sqlite" << true << "citire";
    // With tintaExista false the link names a file that doesn't exist in a folder open to all.
    // Opening through it would create the archive there, so the refusal has to come before
    // anything is created.
    QTest::newRow("arhiva spre un folder deschis tuturor") << "arhiva.sqlite" << false << "program";
    QTest::newRow("jurnalul arhivei") << "arhiva.sqlite-wal" << true << "program";
    QTest::newRow("arhiva, la copiere") << "arhiva.sqlite" << true << "copie";
    QTest::newRow("folderul copiilor") << "copii" << false << "copie";
}

// A link planted by someone else must never make the program change the mode of the
// file it names or write the archive (or a copy) where others can read it.
void TestSigurantaArhiva::legaturaSimbolicaRefuzata()
{
    QFETCH(QString, legatura);
    QFETCH(bool, tintaExista);
    QFETCH(QString, lucru);
    const QString strain = cale(QStringLiteral("strain"));
    QVERIFY(QDir().mkpath(strain));
    QVERIFY(::chmod(QFile::encodeName(strain).constData(), 01777) == 0);
    const QString tinta = strain + (tintaExista ? QStringLiteral("/fisier.txt") : QStringLiteral("/nou"));
    if (tintaExista) {
        QVERIFY(Scrie(tinta, "al altcuiva"));
        QVERIFY(::chmod(QFile::encodeName(tinta).constData(), 0644) == 0);
    }
    const QString arhiva = cale(QStringLiteral("date/velmora/arhiva.sqlite"));
    QString loc = cale(QStringLiteral("date/velmora/") + legatura);
    if (legatura == QLatin1String("copii") || legatura.endsWith(QLatin1String("-wal")) || lucru == "copie") {
        Arhiva a(arhiva, OptiuniArhiva::Program());
        FisaArhivata f = Completa();
        a.scrie(f);
    }
    if (legatura == QLatin1String("arhiva.sqlite") && lucru == "copie") {
        QVERIFY(QFile::rename(arhiva, cale(QStringLiteral("mutata.sqlite"))));
        QFile::remove(arhiva + QStringLiteral("-wal"));
        QFile::remove(arhiva + QStringLiteral("-shm"));
    }
    QVERIFY(QDir().mkpath(cale(QStringLiteral("date/velmora"))));
    QVERIFY(Legatura(tinta, loc));

    QString mesaj;
    if (lucru == "program")
        mesaj = Mesaj([&] { Arhiva a(arhiva, OptiuniArhiva::Program()); });
    else if (lucru == "citire")
        mesaj = Mesaj([&] { Arhiva a(arhiva, OptiuniArhiva::Citire()); });
    else
        mesaj = Mesaj([&] { FaCopie(arhiva, FolderCopiiSiguranta(), QDateTime::currentDateTime()); });
    QVERIFY2(mesaj.contains(QStringLiteral("'%1' este o legatura simbolica").arg(loc)), qPrintable(mesaj));
    if (tintaExista) {
        QCOMPARE(Continut(tinta), QByteArray("al altcuiva"));
        QCOMPARE(Drepturi(tinta), 0644);
    }
    QCOMPARE(QDir(strain).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             tintaExista ? QStringList{QStringLiteral("fisier.txt")} : QStringList());
    QCOMPARE(Drepturi(strain), 01777);
}

// The lock file of an evaluation, replaced by a link to another file: taking the lock
// (here to delete the evaluation) neither writes nor changes that file.
void TestSigurantaArhiva::lacatPrinLegaturaNuAtingeTinta()
{
    FisaArhivata f = Completa();
    const QString c = arhivaCu({f});
    const QString tinta = cale(QStringLiteral("altul.txt"));
    QVERIFY(Scrie(tinta, "al altcuiva"));
    QVERIFY(::chmod(QFile::encodeName(tinta).constData(), 0644) == 0);
    const QList<FisaArhivata> fise = Toate(c);
    // The lock's path is worked out from the archive's path and the uid, so the uid is read from
    // the stored record first. The link must be in place before anything takes the lock.
    QVERIFY(Legatura(tinta, CaleLacatFisa(c, fise[0].uid)));
    Arhiva arhiva(c, OptiuniArhiva::Scriere());
    // The result is dropped on purpose: the test doesn't judge whether the deletion goes through
    // or is refused, only that the file behind the link keeps its bytes and mode.
    Mesaj([&] { arhiva.sterge({fise[0].id}); });
    QCOMPARE(Continut(tinta), QByteArray("al altcuiva"));
    QCOMPARE(Drepturi(tinta), 0644);
}

void TestSigurantaArhiva::importGresitRefuzatIntreg_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("mesaj");
    QTest::newRow("se reevalueaza pe sine")
        << ExportCu([](QJsonObject& f, const QJsonObject&) { f["anterioara"] = f.value("uid").toString(); })
        << "Fisa 2 din fisier, campul 'anterioara': numeste chiar aceasta fisa";
    QTest::newRow("cerc de doua") << [] {
        FisaArhivata a = Completa(QStringLiteral("Prima")), b = Completa(QStringLiteral("ADoua"));
        a.id = 4;
        b.id = 5;
        a.anterioara = b.uid;
        b.anterioara = a.uid;
        return ScrieJsonArhiva({a, b});
    }() << "Fisa 1 din fisier, campul 'anterioara': inchide un cerc";
    QTest::newRow("cerc de trei") << [] {
        FisaArhivata a = Completa(), b = Completa(), c = Completa();
        a.id = 4;
        b.id = 5;
        c.id = 6;
        b.anterioara = a.uid;
        c.anterioara = b.uid;
        a.anterioara = c.uid;
        return ScrieJsonArhiva({a, b, c});
    }() << "Fisa 1 din fisier, campul 'anterioara': inchide un cerc";
    // Found after the import committed its first batches: what they added goes too.
    QTest::newRow("gresita dupa primele loturi") << ExportMare(1500, [](QJsonArray& fise) {
        QJsonObject f = fise[1399].toObject();
        f["sectiune_curenta"] = 8;
        fise[1399] = f;
    }) << "Fisa 1400 din fisier, campul 'sectiune_curenta': nu este una dintre sectiunile fisei";
    // The third re-evaluates the second: the second re-evaluating the third closes a circle,
    // found once the whole file is read.
    QTest::newRow("cerc gasit dupa primele loturi") << ExportMare(1500, [](QJsonArray& fise) {
        QJsonObject f = fise[1].toObject();
        f["anterioara"] = fise[2].toObject()["uid"];
        fise[1] = f;
    }) << "campul 'anterioara': inchide un cerc";
    QTest::newRow("NUL in nume") << ExportCu([](QJsonObject& f, const QJsonObject&) {
        InPersoana(f, "nume", QStringLiteral("Ana") + QChar(0) + QStringLiteral("x"));
    }) << "Fisa 2 din fisier, campul 'persoana.nume': are la pozitia 4 un caracter de control (U+0000)";
    QTest::newRow("ESC in adresa") << ExportCu([](QJsonObject& f, const QJsonObject&) {
        InPersoana(f, "adresa", QStringLiteral("\x1b]0;titlu\x07Str. 1"));
    }) << "campul 'persoana.adresa': are la pozitia 1 un caracter de control (U+001b)";
    QTest::newRow("C1 in tip") << ExportCu([](QJsonObject& f, const QJsonObject&) {
        InPersoana(f, "tip_handicap", QStringLiteral("a") + QChar(0x9b) + QStringLiteral("2J"));
    }) << "campul 'persoana.tip_handicap': are la pozitia 2 un caracter de control (U+009b)";
    QTest::newRow("bidi in titlu") << ExportCu([](QJsonObject& f, const QJsonObject&) {
        QJsonArray s = f["sectiuni"].toArray();
        QJsonObject a = s[1].toObject();
        a["titlu"] = QStringLiteral("B. ") + QChar(0x202e) + QStringLiteral("ateicos");
        s[1] = a;
        f["sectiuni"] = s;
    }) << "campul 'sectiuni[1].titlu': are la pozitia 4 un caracter de control (U+202e)";
    QTest::newRow("izolare bidi in cale") << ExportCu([](QJsonObject& f, const QJsonObject&) {
        QJsonArray e = f["evenimente"].toArray();
        QJsonObject a = e[0].toObject();
        a["cale"] = QStringLiteral("/x/") + QChar(0x2067) + QStringLiteral("fisa.rtf");
        e[0] = a;
        f["evenimente"] = e;
    }) << "campul 'evenimente[0].cale': are la pozitia 4 un caracter de control (U+2067)";
    QTest::newRow("adresa de 50 000 de caractere") << ExportCu([](QJsonObject& f, const QJsonObject&) {
        InPersoana(f, "adresa", QString(50000, QLatin1Char('a')));
    }) << "campul 'persoana.adresa': are mai mult de 32767 de caractere";
    QTest::newRow("titlu peste 500") << ExportCu([](QJsonObject& f, const QJsonObject&) {
        QJsonArray s = f["sectiuni"].toArray();
        QJsonObject a = s[0].toObject();
        a["titlu"] = QString(501, QLatin1Char('t'));
        s[0] = a;
        f["sectiuni"] = s;
    }) << "campul 'sectiuni[0].titlu': are mai mult de 500 de caractere";
    QTest::newRow("prea multe evenimente") << ExportCu([](QJsonObject& f, const QJsonObject&) {
        const QJsonValue unul = f["evenimente"].toArray()[0];
        QJsonArray e;
        for (int i = 0; i < 100001; ++i)
            e.append(unul);
        f["evenimente"] = e;
    }) << "campul 'evenimente': are mai mult de 100000 elemente";
    QTest::newRow("sectiunea curenta in afara")
        << ExportCu([](QJsonObject& f, const QJsonObject&) { f["sectiune_curenta"] = 8; })
        << "campul 'sectiune_curenta': nu este una dintre sectiunile fisei";
    QTest::newRow("intrebarea curenta in afara") << ExportCu([](QJsonObject& f, const QJsonObject&) {
        QJsonArray s = f["sectiuni"].toArray();
        QJsonObject a = s[5].toObject();
        a["variante"] = QJsonArray{0, 1, 2};
        a["intrebare_curenta"] = 2;
        s[5] = a;
        f["sectiuni"] = s;
    }) << "campul 'intrebare_curenta': trece de ultima intrebare a sectiunii curente";
    QTest::newRow("intrebarea unei sectiuni in afara") << ExportCu([](QJsonObject& f, const QJsonObject&) {
        QJsonArray s = f["sectiuni"].toArray();
        QJsonObject a = s[2].toObject();
        a["intrebare_curenta"] = 21;
        a["variante"] = QJsonArray{0, 1};
        s[2] = a;
        f["sectiuni"] = s;
    }) << "campul 'sectiuni[2].intrebare_curenta': trece de ultima intrebare a sectiunii";
}

// An import commits a large file in batches, so that a program writing meanwhile waits for
// one batch only: that program's write succeeds. Killed in the middle, the import leaves
// whole evaluations only; run again, it adds the rest, and the archive is exactly that of
// an import never stopped.
void TestSigurantaArhiva::importOpritSiReluat()
{
    const QString json = cale(QStringLiteral("mare.json"));
    QVERIFY(Scrie(json, ExportMare(3000)));
    const QString intreaga = arhivaCu({}, QStringLiteral("intreaga/arhiva.sqlite"));
    Rezultat r = Unealta(intreaga, {QStringLiteral("import"), json});
    QVERIFY2(r.cod == 0, r.erori.constData());
    const QList<FisaCuVersiuni> asteptate = CuVersiuni(intreaga);
    QCOMPARE(asteptate.size(), 3000);

    const QString oprita = arhivaCu({}, QStringLiteral("oprita/arhiva.sqlite"));
    const QStringList import{QStringLiteral("--db"), oprita, QStringLiteral("import"), json};
    QVERIFY(ProgrameArhiva::OpresteCand(CaiTest::Cale("VELMORA_ARHIVA_EXE"), import,
                                        [&](QProcess&) { return NumarFise(oprita) > 0; }));
    const QList<FisaCuVersiuni> dupaOprire = CuVersiuni(oprita);
    QVERIFY(!dupaOprire.isEmpty());
    QVERIFY(dupaOprire.size() < 3000);
    for (const FisaCuVersiuni& f : dupaOprire)
        QVERIFY2(asteptate.contains(f), qPrintable(f.fisa.nume));
    r = Unealta(oprita, {QStringLiteral("import"), json});
    QVERIFY2(r.cod == 0, r.erori.constData());
    QVERIFY(CuVersiuni(oprita) == asteptate);

    // A program's step while an import runs waits for one batch, not for the import.
    const QString cuProgram = arhivaCu({}, QStringLiteral("program/arhiva.sqlite"));
    QProcess unealta;
    unealta.start(CaiTest::Cale("VELMORA_ARHIVA_EXE"),
                  {QStringLiteral("--db"), cuProgram, QStringLiteral("import"), json});
    QVERIFY(QTest::qWaitFor([&] { return NumarFise(cuProgram) > 0; }, 60000));
    const bool inTimpulImportului = unealta.state() != QProcess::NotRunning;
    FisaArhivata pas = Completa(QStringLiteral("Pasul programului"));
    QCOMPARE(Mesaj([&] {
                 Arhiva program(cuProgram, OptiuniArhiva::Scriere());
                 program.scrie(pas);
             }),
             QStringLiteral("<reusit>"));
    QVERIFY(unealta.waitForFinished(60000));
    QCOMPARE(unealta.exitCode(), 0);
    QVERIFY(inTimpulImportului);
    QCOMPARE(NumarFise(cuProgram), qint64(3001));
}

// Each bad file is refused whole by the tool, the archive left exactly as it was, and
// the message names the record and the field, never what is in it.
void TestSigurantaArhiva::importGresitRefuzatIntreg()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, mesaj);
    const QString c = arhivaCu({Completa(QStringLiteral("Existenta"))});
    const QList<FisaArhivata> inainte = Toate(c);
    QVERIFY(Scrie(cale(QStringLiteral("import.json")), json));
    const Rezultat r = Unealta(c, {QStringLiteral("import"), cale(QStringLiteral("import.json"))});
    QCOMPARE(r.cod, 1);
    QVERIFY2(QString::fromUtf8(r.erori).contains(mesaj), r.erori.constData());
    QVERIFY2(r.erori.contains("Arhiva nu a fost schimbata"), r.erori.constData());
    // Prima and ADoua are names inside the bad file. Finding either in the output would mean that
    // a person's data had been copied into an error message; a raw ESC would mean that the file
    // had reached the terminal.
    QVERIFY2(!r.erori.contains("Prima") && !r.erori.contains("ADoua") && !r.erori.contains('\x1b'),
             r.erori.constData());
    // Comparing whole lists also catches an import that stored the good first record before it met
    // the bad second one.
    QCOMPARE(Toate(c), inainte);
}

void TestSigurantaArhiva::importNeclarRefuzat_data()
{
    QTest::addColumn<QByteArray>("inainte"); // imported first, when given
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("mesaj");
    FisaArhivata a = Completa(QStringLiteral("Prima")), b = Completa(QStringLiteral("ADoua")),
                 c = Completa(QStringLiteral("ATreia"));
    a.id = 4;
    b.id = 5;
    c.id = 6;
    QTest::newRow("cerc peste doua importuri")
        << ExportLegat(a, b.uid) << ExportLegat(b, a.uid)
        << "Fisa 1 din fisier, campul 'anterioara': inchide un cerc de fise care se reevalueaza una pe alta, "
           "prin fisele arhivei";
    FisaArhivata b2 = b, c2 = c;
    b2.anterioara = a.uid;
    c2.anterioara = b.uid;
    QTest::newRow("cerc de trei peste doua importuri")
        << ExportLegat(a, c.uid) << ScrieJsonArhiva({b2, c2})
        << "Fisa 1 din fisier, campul 'anterioara': inchide un cerc";
    QTest::newRow("surogat inalt singur")
        << QByteArray() << ExportSchimbat("\"nume\": \"ADoua\"", "\"nume\": \"A\\ud800B\"")
        << "Fisa 2 din fisier, campul 'persoana.nume': are la pozitia 2 un "
           "surogat UTF-16 fara pereche (U+d800)";
    QTest::newRow("surogat jos singur")
        << QByteArray()
        << ExportSchimbat("\"titlu\": \"C. Sectiunea 3\"", "\"titlu\": \"C. \\uDFFFSectiunea 3\"")
        << "Fisa 2 din fisier, campul 'sectiuni[2].titlu': are la pozitia 4 un surogat UTF-16 fara pereche "
           "(U+dfff)";
    QTest::newRow("surogate in ordine inversa")
        << QByteArray() << ExportSchimbat("\"cale\": \"", "\"cale\": \"\\udc00\\ud800")
        << "campul 'evenimente[0].cale': are la pozitia 1 un surogat UTF-16 fara pereche";
    QTest::newRow("surogat inalt la sfarsit")
        << QByteArray() << ExportSchimbat("\"nume\": \"ADoua\"", "\"nume\": \"ADoua\\uD83D\"")
        << "campul 'persoana.nume': are la pozitia 6 un surogat";
    QTest::newRow("membru de doua ori in persoana")
        << QByteArray() << ExportSchimbat("\"nume\": \"ADoua\"", "\"nume\": \"ADoua\", \"nume\": \"Alta\"")
        << "Fisa 2 din fisier, campul 'persoana.nume': apare de doua ori in acelasi obiect";
    QTest::newRow("membru de doua ori, scris altfel")
        << QByteArray()
        << ExportSchimbat("\"nume\": \"ADoua\"", "\"nume\": \"ADoua\", \"n\\u0075me\": \"Alta\"")
        << "Fisa 2 din fisier, campul 'persoana.nume': apare de doua ori in acelasi obiect";
    QTest::newRow("membru de doua ori in fisa")
        << QByteArray() << ExportSchimbat("\"id\": 5,", "\"id\": 5, \"id\": 7,")
        << "Fisa 2 din fisier, campul 'id': apare de doua ori";
    QTest::newRow("membru de doua ori intr-o sectiune")
        << QByteArray()
        << ExportSchimbat("\"titlu\": \"C. Sectiunea 3\"", "\"titlu\": \"C. Sectiunea 3\", \"titlu\": \"X\"")
        << "Fisa 2 din fisier, campul 'sectiuni[2].titlu': apare de doua ori";
    QTest::newRow("membru de doua ori in fisier")
        << QByteArray() << ExportSchimbat("\"versiune\": 1", "\"versiune\": 1, \"versiune\": 2")
        << "Fisierul, campul 'versiune': apare de doua ori in acelasi obiect";
    QTest::newRow("lista de doua ori in fisier")
        << QByteArray() << ExportSchimbat("\"format\"", "\"fise\": [], \"format\"")
        << "Fisierul, campul 'fise': apare de doua ori in acelasi obiect";
    const struct {
        const char* rand;
        char16_t semn;
        const char* camp;
    } semne[] = {{"semn stanga-dreapta (LRM)", 0x200e, "nume"},
                 {"semn dreapta-stanga (RLM)", 0x200f, "adresa"},
                 {"semn de litera araba (ALM)", 0x061c, "functia_loc_munca"}};
    for (const auto& semn : semne)
        QTest::newRow(semn.rand)
            << QByteArray() << ExportCu([&](QJsonObject& f, const QJsonObject&) {
                   InPersoana(f, semn.camp, QStringLiteral("ab") + QChar(semn.semn) + QStringLiteral("cd"));
               })
            << QStringLiteral(
                   "Fisa 2 din fisier, campul 'persoana.%1': are la pozitia 3 un caracter de control "
                   "(U+%2)")
                   .arg(QLatin1String(semn.camp))
                   .arg(int(semn.semn), 4, 16, QLatin1Char('0'));
}

// What Qt's JSON reader would take as something else, and links that close a circle only with
// what the archive already holds: each file refused whole with the record and the field named,
// the archive as it was and its own export still whole.
void TestSigurantaArhiva::importNeclarRefuzat()
{
    QFETCH(QByteArray, inainte);
    QFETCH(QByteArray, json);
    QFETCH(QString, mesaj);
    const QString c = arhivaCu({Completa(QStringLiteral("Existenta"))});
    const QString fisier = cale(QStringLiteral("import.json"));
    if (!inainte.isEmpty()) {
        QVERIFY(Scrie(fisier, inainte));
        const Rezultat r = Unealta(c, {QStringLiteral("import"), fisier});
        QVERIFY2(r.cod == 0, r.erori.constData());
    } else {
        // The whole-file reader takes the same files the same way.
        const QString citit = Mesaj([&] { CitesteJsonArhivaCuVersiuni(json); });
        QVERIFY2(citit.contains(mesaj), qPrintable(citit));
    }
    const QList<FisaArhivata> dinainte = Toate(c);
    QVERIFY(Scrie(fisier, json));
    Rezultat r = Unealta(c, {QStringLiteral("import"), fisier});
    QCOMPARE(r.cod, 1);
    QVERIFY2(QString::fromUtf8(r.erori).contains(mesaj), r.erori.constData());
    QVERIFY2(r.erori.contains("Arhiva nu a fost schimbata"), r.erori.constData());
    QVERIFY2(!r.erori.contains("Prima") && !r.erori.contains("ADoua"), r.erori.constData());
    QCOMPARE(Toate(c), dinainte);
    r = Unealta(c, {QStringLiteral("export"), cale(QStringLiteral("export.json"))});
    QVERIFY2(r.cod == 0, r.erori.constData());
}

// A file is read as a stream whatever its size, never one record past its bound: a
// large file that is not an export, and an endless pipe, are refused at once.
void TestSigurantaArhiva::importPreaMareRefuzatInainteDeCitire()
{
    const QString c = arhivaCu({Completa()});
    const QString mare = cale(QStringLiteral("mare.json"));
    {
        QFile f(mare);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // resize only sets the length, here 68157440 bytes that read as zeros, so the test needn't
        // write them. The first byte already can't begin an export.
        QVERIFY(f.resize(qint64(65) * 1024 * 1024));
    }
    Rezultat r = Unealta(c, {QStringLiteral("import"), mare});
    QCOMPARE(r.cod, 1);
    QVERIFY2(r.erori.contains("nu este un export al arhivei"), r.erori.constData());
    // The arguments after the script become $0 and $1, which spares quoting the two paths inside
    // it. The exit code of a pipeline is that of its last command, here the tool. Since yes
    // doesn't stop by itself, the tool has to decide from what it has read and not wait for the
    // end of the input.
    r = ProgrameArhiva::Ruleaza(QStringLiteral("/bin/sh"),
                                {QStringLiteral("-c"),
                                 QStringLiteral("yes x | \"$0\" --db \"$1\" import /dev/stdin"),
                                 CaiTest::Cale("VELMORA_ARHIVA_EXE"), c});
    QCOMPARE(r.cod, 1);
    QVERIFY2(r.erori.contains("nu este un export al arhivei"), r.erori.constData());
    // This time the beginning is a good export, so the refusal must come from inside the first
    // record. It is an endless run of opening brackets, with tr taking out the line breaks, so
    // that record has no end to wait for.
    r = ProgrameArhiva::Ruleaza(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral(
             "{ printf '{\"format\":\"velmora-arhiva\",\"versiune\":1,\"fise\":['; yes '[' | tr -d "
             "'\\n'; } | \"$0\" --db \"$1\" import /dev/stdin"),
         CaiTest::Cale("VELMORA_ARHIVA_EXE"), c});
    QCOMPARE(r.cod, 1);
    QVERIFY2(r.erori.contains("Fisa 1 din fisier nu este JSON valid"), r.erori.constData());
    QCOMPARE(Toate(c).size(), 1);
}

// What the program makes, tabs and line breaks included, still goes through.
void TestSigurantaArhiva::exportulPropriuSeImportaInapoi()
{
    // The counterpart of the refused rows: tab, carriage return and line feed are control
    // characters too, but ones the program lets a user type, so the import must accept them.
    FisaArhivata a = Completa(QStringLiteral("Tab\tși\r\nrând"));
    FisaArhivata b = Completa();
    b.anterioara = a.uid;
    // Exactly the largest length accepted.
    b.adresa = QString(32767, QLatin1Char('a'));
    const QString sursa = arhivaCu({a, b});
    const QString json = cale(QStringLiteral("e.json"));
    QCOMPARE(Unealta(sursa, {QStringLiteral("export"), json}).cod, 0);
    // The archive named here doesn't exist yet, so the import also has to create it.
    const Rezultat r = Unealta(cale(QStringLiteral("b/arhiva.sqlite")), {QStringLiteral("import"), json});
    QVERIFY2(r.cod == 0, r.erori.constData());
    QCOMPARE(Toate(cale(QStringLiteral("b/arhiva.sqlite"))), Toate(sursa));
}

// Records that came in before these checks (or by SQL) still can't steer the terminal.
void TestSigurantaArhiva::unealtaNuTrimiteCaractereDeControl()
{
    // arhivaCu stores these characters without complaint, unlike an import, and that gives the
    // test a record the tool has to display with care.
    FisaArhivata f = Completa(QStringLiteral("\x1b[2J\x1b]0;x\x07") + QChar(0x202e) + QStringLiteral("ana"));
    f.adresa = QStringLiteral("a") + QChar(0x9b) + QStringLiteral("b");
    const QString c = arhivaCu({f});
    for (const QStringList& comanda :
         {QStringList{QStringLiteral("list")}, QStringList{QStringLiteral("show"), "1"}}) {
        const Rezultat r = Unealta(c, comanda);
        QCOMPARE(r.cod, 0);
        // The output is decoded before the search. In UTF-8 U+009b takes two bytes, and the byte
        // 9b by itself may belong to some quite different character.
        const QString iesire = QString::fromUtf8(r.iesire);
        QVERIFY2(!iesire.contains(QChar(0x1b)) && !iesire.contains(QChar(0x07)) &&
                     !iesire.contains(QChar(0x202e)) && !iesire.contains(QChar(0x9b)),
                 r.iesire.constData());
        if (comanda[0] == QLatin1String("list"))
            QVERIFY2(iesire.contains(QStringLiteral("\\u{001b}[2J\\u{001b}]0;x\\u{0007}\\u{202e}ana")),
                     r.iesire.constData());
        else
            QCOMPARE(QJsonDocument::fromJson(r.iesire)["persoana"]["nume"].toString(), f.nume);
    }
}

// A tool that only reads, on an archive it may not write (a read-only disk) and whose
// journal a program killed while writing left without its shared-memory file, fails
// speaking of reading, never of writing.
void TestSigurantaArhiva::mesajeleCitiriiVorbescDeCitire()
{
    // A disk of its own is needed because the remount below makes everything on it read-only at
    // once.
    DiscMic disc(QStringLiteral("size=16m"));
    CERE_DISC(disc);
    const QString c = disc.cale(QStringLiteral("arhiva.sqlite"));
    {
        Arhiva a(c, OptiuniArhiva::Scriere());
        FisaArhivata f = Completa();
        a.scrie(f);
    }
    QProcess scriitor;
    // A million steps is far more than the program gets to do, so it is still writing when it is
    // killed.
    scriitor.start(CaiTest::Cale("VELMORA_SCRIITOR_EXE"),
                   {c, QStringLiteral("Oprit"), QStringLiteral("1000000")});
    QVERIFY(scriitor.waitForStarted());
    // Waiting for the journal to grow past 100000 bytes makes sure that there are writes in it
    // which the kill will strand.
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo(c + QStringLiteral("-wal")).size() > 100000; }, 60000));
    scriitor.kill();
    scriitor.waitForFinished();
    // In WAL mode SQLite needs the -shm file to read the journal, and normally makes it again when
    // it is gone. The file has to be removed before the remount, after which it can be neither
    // removed nor made.
    QVERIFY(QFile::remove(c + QStringLiteral("-shm")));
    QCOMPARE(QProcess::execute(QStringLiteral("mount"),
                               {QStringLiteral("-o"), QStringLiteral("remount,ro"), disc.cale(QString())}),
             0);
    // export and backup are given places in the test folder, which can still be written, so only
    // the reading of the archive can make them fail.
    for (const QStringList& comanda :
         {QStringList{QStringLiteral("list")}, QStringList{QStringLiteral("show"), "1"},
          QStringList{QStringLiteral("export"), cale(QStringLiteral("e.json"))},
          QStringList{QStringLiteral("backup"), cale(QString())}}) {
        const Rezultat r = Unealta(c, comanda);
        QCOMPARE(r.cod, 1);
        QVERIFY2(r.erori.contains("nu poate fi citita: citirea are nevoie"), r.erori.constData());
        QVERIFY2(!r.erori.contains("scris"), r.erori.constData());
    }
}

// Copies taken again and again while another program writes an evaluation step by
// step: each is sound and holds the evaluation as one of its writes left it, whole.
void TestSigurantaArhiva::copieConsistentaCatTimpAltProgramScrie()
{
    const QString c = arhivaCu({Completa(QStringLiteral("Alta"))});
    constexpr int kPasi = 300;
    QList<FisaArhivata> stari;
    FisaArhivata stare = Completa(QStringLiteral("Scrisa"));
    for (int pas = 0; pas < kPasi; ++pas) {
        FiseArhiva::Pas(stare, pas);
        stari.append(FaraId(stare));
    }
    QProcess scriitor;
    scriitor.start(CaiTest::Cale("VELMORA_SCRIITOR_EXE"),
                   {c, QStringLiteral("Scrisa"), QString::number(kPasi)});
    QVERIFY(scriitor.waitForStarted());
    const QString folder = FolderCopiiSiguranta();
    QDateTime moment(QDate(2026, 3, 1), QTime(8, 0));
    int copii = 0, inTimpulScrierii = 0;
    while (scriitor.state() != QProcess::NotRunning || copii < 3) {
        const QString copie = FaCopie(c, folder, moment.addSecs(copii++));
        QCOMPARE(Drepturi(copie), 0600);
        const QList<FisaArhivata> fise = Toate(copie);
        QVERIFY(fise.size() == 1 || fise.size() == 2);
        if (fise.size() == 2) {
            QVERIFY2(stari.contains(FaraId(fise[1])), "a copy holds an evaluation no write left");
            inTimpulScrierii += FaraId(fise[1]) != stari.last() ? 1 : 0;
        }
        scriitor.waitForFinished(0);
    }
    QCOMPARE(scriitor.exitCode(), 0);
    QCOMPARE(Drepturi(folder), 0700);
    QVERIFY(QDir(folder).entryList({QStringLiteral("*.partiala")}, QDir::Files).isEmpty());
    qInfo("%d copies, %d of them while the evaluation was being written", copii, inTimpulScrierii);
}

// backup killed (SIGKILL) again and again while its copy is being written: the next copy
// removes what the killed ones left, and every copy that got its name is whole.
void TestSigurantaArhiva::copiiOpriteNuRaman()
{
    // Four hundred records make the copy last long enough to be caught half-written.
    QList<FisaArhivata> fise;
    for (int i = 0; i < 400; ++i)
        fise.append(Completa(QStringLiteral("Copil%1").arg(i)));
    const QString c = arhivaCu(fise);
    const QString folder = cale(QStringLiteral("copii"));
    QVERIFY(QDir().mkpath(folder));
    const auto partiale = [&] {
        return QDir(folder).entryList({QStringLiteral("*.partiala")}, QDir::Files | QDir::Hidden);
    };
    int oprite = 0;
    for (int i = 0; i < 30; ++i) {
        oprite += ProgrameArhiva::OpresteCand(CaiTest::Cale("VELMORA_ARHIVA_EXE"),
                                              {QStringLiteral("--db"), c, QStringLiteral("backup"), folder},
                                              [&](QProcess&) { return !partiale().isEmpty(); })
                      ? 1
                      : 0;
    }
    // If every backup had finished before its kill, the checks below would pass without having
    // tested anything.
    QVERIFY2(oprite > 0, "no backup was killed while writing its copy");
    // SIGKILL leaves a program no chance to tidy up, so an unfinished copy must still be there for
    // the next backup to remove.
    QVERIFY(!partiale().isEmpty());
    const Rezultat r = Unealta(c, {QStringLiteral("backup"), folder});
    QCOMPARE(r.cod, 0);
    QCOMPARE(partiale(), QStringList());
    const QStringList copii = QDir(folder).entryList({QStringLiteral("*.sqlite")}, QDir::Files);
    QVERIFY(!copii.isEmpty());
    // A copy that bears its final name has to hold all 400 records, including any finished by a
    // backup before the kill reached it.
    for (const QString& copie : copii)
        QCOMPARE(Toate(QDir(folder).filePath(copie)).size(), fise.size());
    qInfo("%d of 30 backups killed while copying; %lld copies finished", oprite, qlonglong(copii.size()));
}

// Two programs copying the same archive at the same moment: each finishes its own copy under
// its own name, neither takes the other's file for a planted link.
void TestSigurantaArhiva::copiiInAceeasiSecunda()
{
    const QString c = arhivaCu({Completa()});
    const QString folder = cale(QStringLiteral("copii"));
    QVERIFY(QDir().mkpath(folder));
    // A set of the paths printed by the tool. Two backups that claimed the same name would count
    // once, so five rounds of two programs must give ten.
    QSet<QString> facute;
    for (int runda = 0; runda < 5; ++runda) {
        QProcess a, b;
        const QStringList argumente{QStringLiteral("--db"), c, QStringLiteral("backup"), folder};
        a.start(CaiTest::Cale("VELMORA_ARHIVA_EXE"), argumente);
        b.start(CaiTest::Cale("VELMORA_ARHIVA_EXE"), argumente);
        // Both are started before either is waited for; b goes on running while a is awaited.
        for (QProcess* p : {&a, &b}) {
            QVERIFY(p->waitForFinished(60000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
            facute.insert(QString::fromUtf8(p->readAllStandardOutput()).trimmed());
        }
    }
    QCOMPARE(facute.size(), 10);
    for (const QString& copie : facute)
        QCOMPARE(Toate(copie).size(), 1);
    QCOMPARE(QDir(folder).entryList({QStringLiteral("*.partiala")}, QDir::Files | QDir::Hidden),
             QStringList());
}

void TestSigurantaArhiva::ramaseleAltora_data()
{
    QTest::addColumn<QString>("nume");   // the leftover's name after the copy's own
    QTest::addColumn<int>("vechimeMin"); // minutes since it last changed
    QTest::addColumn<bool>("ramane");
    const QString gazda = QSysInfo::machineHostName();
    const QString viu = QString::number(QCoreApplication::applicationPid());
    // The process is this test itself, which is surely running. The file stays although it is two
    // hours old: for a live owner, age doesn't count.
    QTest::newRow("al unui program viu") << QStringLiteral(".%1@%2.partiala").arg(viu, gazda) << 120 << true;
    // A process number beyond what Linux gives out, so no such process can be running. The file
    // goes although it was only just written.
    QTest::newRow("al unui program oprit")
        << QStringLiteral(".999999999@%1.partiala").arg(gazda) << 0 << false;
    // A process number from another computer says nothing here, so age decides: changed just now
    // it stays, at 90 minutes it goes.
    QTest::newRow("al altui calculator, acum")
        << QStringLiteral(".4242@alt-calculator.partiala") << 0 << true;
    QTest::newRow("al altui calculator, de o ora")
        << QStringLiteral(".4242@alt-calculator.partiala") << 90 << false;
    // With no owner in the name age decides as well, with the same two outcomes.
    QTest::newRow("al unei versiuni vechi, acum") << QStringLiteral(".partiala") << 0 << true;
    QTest::newRow("al unei versiuni vechi, de o ora") << QStringLiteral(".partiala") << 90 << false;
}

// What a copy removes from its folder before it starts: unfinished copies nobody will finish,
// never one a live program is writing.
void TestSigurantaArhiva::ramaseleAltora()
{
    QFETCH(QString, nume);
    QFETCH(int, vechimeMin);
    QFETCH(bool, ramane);
    const QString c = arhivaCu({Completa()});
    const QString folder = cale(QStringLiteral("copii"));
    QVERIFY(QDir().mkpath(folder));
    const QString ramasa = CaleCopie(folder, QStringLiteral("2026-01-01-080000")) + nume;
    QVERIFY(Scrie(ramasa, "o copie neterminata"));
    QFile f(ramasa);
    // setFileTime needs an open file. Nothing is written through this handle, so closing it
    // doesn't bring the time forward again.
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-60 * vechimeMin),
                          QFileDevice::FileModificationTime));
    f.close();
    // Called for its side effect: clearing the folder is part of making a copy.
    FaCopie(c, folder, QDateTime::currentDateTime());
    QCOMPARE(QFileInfo::exists(ramasa), ramane);
}

void TestSigurantaArhiva::copiiPastrate_data()
{
    QTest::addColumn<QStringList>("copii");    // moments of the copies in the folder
    QTest::addColumn<QStringList>("pastrate"); // those kept
    QStringList doua;
    // 46 days with two copies each, 92 in all. Nine are to stay: the afternoon copies of the last
    // seven days, and two more for the older weeks.
    for (QDate zi(2026, 11, 1); zi <= QDate(2026, 12, 16); zi = zi.addDays(1))
        for (const char* ora : {"090000", "170000"})
            doua.append(zi.toString(QStringLiteral("yyyy-MM-dd-")) + QLatin1String(ora));
    QStringList zilnice;
    for (QDate zi(2026, 12, 10); zi <= QDate(2026, 12, 16); zi = zi.addDays(1))
        zilnice.append(zi.toString(QStringLiteral("yyyy-MM-dd-170000")));
    // Dec 16 is a Wednesday: the weeks before the two the days cover end on Dec 6 and Nov 29.
    QTest::newRow("doua pe zi, sase saptamani")
        << doua << QStringList{"2026-11-29-170000", "2026-12-06-170000"} + zilnice;
    // The seven days are counted among the days that have a copy, not on the calendar. There are
    // four such days here, so all are kept though two weeks apart, and only the earlier of the two
    // copies of December 15 goes.
    QTest::newRow("zile lipsa") << QStringList{"2026-12-01-090000", "2026-12-02-090000", "2026-12-15-090000",
                                               "2026-12-15-100000", "2026-12-16-090000"}
                                << QStringList{"2026-12-01-090000", "2026-12-02-090000", "2026-12-15-100000",
                                               "2026-12-16-090000"};
    QStringList lunare;
    for (int luna = 1; luna <= 12; ++luna)
        lunare.append(QStringLiteral("2026-%1-01-120000").arg(luna, 2, 10, QLatin1Char('0')));
    // Twelve days have a copy and the last seven of them are June to December, the items from
    // index 5 on. The four newest weeks are among these and add nothing.
    QTest::newRow("una pe luna") << lunare << lunare.mid(5);
    // Four copies on four different days across the new year. All fit within the seven days, so
    // none may go.
    QTest::newRow("peste an nou") << QStringList{"2025-12-28-120000", "2025-12-29-120000",
                                                 "2026-01-04-120000", "2026-01-05-120000"}
                                  << QStringList{"2025-12-28-120000", "2025-12-29-120000",
                                                 "2026-01-04-120000", "2026-01-05-120000"};
}

// 7 daily and 4 weekly: the newest copy of each of the last 7 days that have one and of
// each of the last 4 weeks that have one; files that are not our copies stay.
void TestSigurantaArhiva::copiiPastrate()
{
    QFETCH(QStringList, copii);
    QFETCH(QStringList, pastrate);
    const QString folder = cale(QStringLiteral("copii"));
    QVERIFY(QDir().mkpath(folder));
    for (const QString& m : copii)
        QVERIFY(Scrie(CaleCopie(folder, m), "copie"));
    const QStringList straine{QStringLiteral("arhiva-copie-notite.sqlite"),
                              QStringLiteral("alta-copie-2020-01-01-000000.sqlite"),
                              QStringLiteral("citeste.txt")};
    for (const QString& n : straine)
        QVERIFY(Scrie(QDir(folder).filePath(n), "al utilizatorului"));
    const QStringList sterse = PastreazaCopiileSiguranta(cale(QStringLiteral("a/arhiva.sqlite")), folder);
    QStringList asteptate;
    for (const QString& m : pastrate)
        asteptate.append(QFileInfo(CaleCopie(folder, m)).fileName());
    QStringList ramase = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString& n : straine) {
        QVERIFY2(ramase.removeOne(n), qPrintable(n));
    }
    asteptate.sort();
    QCOMPARE(ramase, asteptate);
    QCOMPARE(sterse.size(), copii.size() - pastrate.size());
}

// The program's writer copies the archive at the first write of a day, as the day found
// it, once; its later writes that day and a second program make no other.
void TestSigurantaArhiva::copiaZileiLaPrimaScriere()
{
    const QString c = CaleImplicitaArhiva();
    {
        Arhiva a(c, OptiuniArhiva::Program());
        FisaArhivata ieri = Completa(QStringLiteral("Ieri"));
        a.scrie(ieri);
    }
    FisaArhivata azi = Completa(QStringLiteral("Azi"));
    {
        ArhivaInFundal fundal;
        QSignalSpy probleme(&fundal, &ArhivaInFundal::copieEsuata);
        fundal.deschide(c, OptiuniArhiva::Program());
        QVERIFY(CopiileSigurantaDin(c, FolderCopiiSiguranta()).isEmpty());
        for (int pas = 0; pas < 5; ++pas) {
            FiseArhiva::Pas(azi, pas);
            fundal.scrie(azi);
            fundal.goleste();
        }
        QCOMPARE(probleme.count(), 0);
    }
    {
        ArhivaInFundal alDoilea;
        alDoilea.deschide(c, OptiuniArhiva::Program());
        alDoilea.scrie(Completa(QStringLiteral("Alt program")));
    }
    const QList<CopieGasita> copii = CopiileSigurantaDin(c, FolderCopiiSiguranta());
    QCOMPARE(copii.size(), 1);
    QCOMPARE(copii[0].moment.date(), QDate::currentDate());
    const QList<FisaArhivata> inCopie = Toate(copii[0].cale);
    QCOMPARE(inCopie.size(), 1);
    QCOMPARE(inCopie[0].nume, QStringLiteral("Ieri"));
    QCOMPARE(Drepturi(FolderCopiiSiguranta()), 0700);
    QCOMPARE(Drepturi(copii[0].cale), 0600);
    QCOMPARE(StareaCopiilorSiguranta(c).ultima.cale, copii[0].cale);
}

void TestSigurantaArhiva::copiiDinViitor_data()
{
    QTest::addColumn<QList<int>>("reale");    // days before today of the copies of a true age (0: today)
    QTest::addColumn<QList<int>>("viitoare"); // days after now of those taken while the clock was ahead
    QTest::addColumn<bool>("faraMoment");     // those taken by an earlier version, without the moment inside
    QTest::addColumn<int>("noi");             // copies the two starts of today make
    const QList<int> saptamana{1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("sapte zile din viitor, trei reale") << QList<int>{1, 2, 3} << saptamana << false << 1;
    QTest::newRow("sapte zile din viitor, una de azi") << QList<int>{0, 1} << saptamana << false << 0;
    QTest::newRow("doar din viitor") << QList<int>{} << saptamana << false << 1;
    QTest::newRow("din viitor, de o versiune veche") << QList<int>{1, 2, 3} << saptamana << true << 1;
    QTest::newRow("sase saptamani din viitor")
        << QList<int>{1, 3, 9} << QList<int>{1, 8, 15, 22, 29, 36} << false << 1;
}

// A clock that was ahead, then set back, left copies dated in the days to come (in their names and
// inside them): they are kept aside, never taken for the newest nor deleted as spares of the
// recent ones, and today's starts make one copy between them, not one each.
void TestSigurantaArhiva::copiiDinViitor()
{
    QFETCH(QList<int>, reale);
    QFETCH(QList<int>, viitoare);
    QFETCH(bool, faraMoment);
    QFETCH(int, noi);
    const QString c = CaleImplicitaArhiva();
    arhivaCu({Completa()}, QStringLiteral("date/velmora/arhiva.sqlite"));
    const QString folder = FolderCopiiSiguranta();
    const QDateTime acum = QDateTime::currentDateTime();
    QStringList recente, dinViitor;
    for (int zile : reale)
        recente.append(
            FaCopie(c, folder, zile == 0 ? QDateTime(acum.date(), QTime(0, 0)) : acum.addDays(-zile)));
    for (int zile : viitoare) {
        dinViitor.append(FaCopie(c, folder, acum.addDays(zile)));
        if (faraMoment)
            QCOMPARE(Sql(dinViitor.last(), QStringLiteral("DROP TABLE copie_facuta")), QStringList());
    }
    QCOMPARE(Sql(dinViitor.last(), QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = "
                                                  "'copie_facuta'")),
             QStringList{faraMoment ? "0" : "1"});
    const QStringList inainte = QDir(folder).entryList(QDir::Files);

    const RaportCopie prima = CopieZilnica(c, acum);
    const RaportCopie aDoua = CopieZilnica(c, acum.addSecs(1));
    QCOMPARE(prima.probleme, QStringList());
    QCOMPARE(prima.copiiSiguranta.size(), noi);
    QCOMPARE(aDoua.copiiSiguranta, QStringList());
    for (const QString& copie : recente + dinViitor)
        QVERIFY2(QFileInfo::exists(copie), qPrintable(copie));
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), inainte.size() + noi);

    const QList<CopieGasita> gasite = CopiileSigurantaDin(c, folder, acum.addSecs(1));
    QCOMPARE(gasite.size(), inainte.size() + noi);
    QVERIFY(!gasite.first().dinViitor);
    QCOMPARE(gasite.first().cale, noi == 1 ? prima.copiiSiguranta[0] : recente.first());
    QCOMPARE(StareaCopiilorSiguranta(c).ultima.cale, gasite.first().cale);
    for (const CopieGasita& g : gasite)
        QCOMPARE(g.dinViitor, dinViitor.contains(g.cale));
}

// A second folder that is not there (a stick not plugged in) or full: the copy in the
// program's folder is made all the same and the problem named; nothing half-written
// is left on the full disk.
void TestSigurantaArhiva::alDoileaFolderLipsaSauPlin()
{
    const QString c = CaleImplicitaArhiva();
    QList<FisaArhivata> multe;
    for (int i = 0; i < 40; ++i)
        multe.append(Completa(QStringLiteral("Fisa %1").arg(i)));
    arhivaCu(multe, QStringLiteral("date/velmora/arhiva.sqlite"));

    const QString lipsa = cale(QStringLiteral("stick"));
    QCOMPARE(AlegeAlDoileaFolderCopiiSiguranta(lipsa), QString());
    QCOMPARE(AlDoileaFolderCopiiSiguranta(), lipsa);
    RaportCopie r = CopieZilnica(c, QDateTime(QDate(2026, 5, 4), QTime(8, 0)));
    QCOMPARE(r.copiiSiguranta.size(), 1);
    QVERIFY(r.copiiSiguranta[0].startsWith(FolderCopiiSiguranta()));
    QCOMPARE(r.probleme.size(), 1);
    QVERIFY2(r.probleme[0].contains(QStringLiteral("'%1' nu este disponibil").arg(lipsa)),
             qPrintable(r.probleme[0]));
    QVERIFY(!QFileInfo::exists(lipsa));
    QVERIFY2(StareaCopiilorSiguranta(c).problemaAlDoilea.contains(lipsa),
             qPrintable(StareaCopiilorSiguranta(c).problemaAlDoilea));

    DiscMic disc(QStringLiteral("size=2m"));
    CERE_DISC(disc);
    QCOMPARE(AlegeAlDoileaFolderCopiiSiguranta(disc.cale(QString())), QString());
    QVERIFY(disc.umple());
    r = CopieZilnica(c, QDateTime(QDate(2026, 5, 5), QTime(8, 0)));
    QCOMPARE(r.copiiSiguranta.size(), 1);
    QCOMPARE(r.probleme.size(), 1);
    QVERIFY2(r.probleme[0].contains(QStringLiteral("discul este plin")), qPrintable(r.probleme[0]));
    QCOMPARE(QDir(disc.cale(QString())).entryList(QDir::Files), QStringList{QStringLiteral("umplutura")});
    QVERIFY2(StareaCopiilorSiguranta(c).problemaAlDoilea.contains(QStringLiteral("plin")),
             qPrintable(StareaCopiilorSiguranta(c).problemaAlDoilea));
    // Room again: the next day's copy goes to both.
    disc.elibereaza();
    r = CopieZilnica(c, QDateTime(QDate(2026, 5, 6), QTime(8, 0)));
    QCOMPARE(r.probleme, QStringList());
    QCOMPARE(r.copiiSiguranta.size(), 2);
    QCOMPARE(Toate(r.copiiSiguranta[1]), Toate(c));
}

void TestSigurantaArhiva::alDoileaFolderDemontat_data()
{
    QTest::addColumn<QString>("schimbare");        // what happens to the stick after the first copy
    QTest::addColumn<bool>("alesDeVersiuneVeche"); // the folder kept without its disk
    QTest::addColumn<bool>("primesteCopia");       // whether the next day's copy goes there
    QTest::newRow("stick scos") << "scos" << false << false;
    QTest::newRow("alt disc in locul lui") << "alt" << false << false;
    QTest::newRow("acelasi stick din nou") << "acelasi" << false << true;
    QTest::newRow("ales de o versiune veche, stick scos") << "scos" << true << false;
}

// A stick (a tmpfs really mounted) chosen as the second folder, then unplugged: its mount point
// stays as an empty folder on the local disk, and no copy is written there, nor on another disk
// mounted in its place; the window's line says the folder is not available. The same stick
// plugged in again takes the copies again.
void TestSigurantaArhiva::alDoileaFolderDemontat()
{
    QFETCH(QString, schimbare);
    QFETCH(bool, alesDeVersiuneVeche);
    QFETCH(bool, primesteCopia);
    const QString c = CaleImplicitaArhiva();
    arhivaCu({Completa()}, QStringLiteral("date/velmora/arhiva.sqlite"));
    DiscMic stick(QStringLiteral("size=8m"), QStringLiteral("velmora-stick"));
    CERE_DISC(stick);
    const QString folder = stick.cale(QString());
    if (alesDeVersiuneVeche)
        QVERIFY(Scrie(cale(QStringLiteral("config/velmora-copii.txt")), folder.toUtf8() + '\n'));
    else
        QCOMPARE(AlegeAlDoileaFolderCopiiSiguranta(folder), QString());
    RaportCopie r = CopieZilnica(c, QDateTime(QDate(2026, 5, 4), QTime(8, 0)));
    QCOMPARE(r.probleme, QStringList());
    QCOMPARE(r.copiiSiguranta.size(), 2);
    QVERIFY(r.copiiSiguranta[1].startsWith(folder));

    if (schimbare == QLatin1String("alt"))
        QVERIFY(stick.monteaza(QStringLiteral("alt-stick")));
    else
        stick.demonteaza();
    if (schimbare == QLatin1String("acelasi"))
        QVERIFY(stick.monteaza(QStringLiteral("velmora-stick")));
    const auto continut = [&] {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    QCOMPARE(continut(), QStringList());
    r = CopieZilnica(c, QDateTime(QDate(2026, 5, 5), QTime(8, 0)));
    QVERIFY(r.copiiSiguranta[0].startsWith(FolderCopiiSiguranta()));
    const StareCopiiSiguranta stare = StareaCopiilorSiguranta(c);
    if (primesteCopia) {
        QCOMPARE(r.probleme, QStringList());
        QCOMPARE(r.copiiSiguranta.size(), 2);
        QCOMPARE(continut(), QStringList{QFileInfo(r.copiiSiguranta[1]).fileName()});
        QVERIFY(!stare.alDoileaIndisponibil);
        return;
    }
    QCOMPARE(r.copiiSiguranta.size(), 1);
    QCOMPARE(r.probleme.size(), 1);
    QVERIFY2(r.probleme[0].contains(QStringLiteral("'%1' nu este disponibil").arg(folder)),
             qPrintable(r.probleme[0]));
    QCOMPARE(continut(), QStringList());
    QVERIFY(stare.alDoileaIndisponibil);
    QVERIFY2(stare.problemaAlDoilea.contains(QStringLiteral("nu este disponibil")),
             qPrintable(stare.problemaAlDoilea));
    QCOMPARE(stare.ultima.cale, r.copiiSiguranta[0]);
}

void TestSigurantaArhiva::unealtaBackup()
{
    const QString c = arhivaCu({Completa(), Completa(QStringLiteral("Doi"))});
    Rezultat r = Unealta(c, {QStringLiteral("backup")});
    QVERIFY2(r.cod == 0, r.erori.constData());
    const QString copie = QString::fromUtf8(r.iesire).trimmed();
    QVERIFY2(copie.startsWith(FolderCopiiSiguranta() + QStringLiteral("/arhiva-copie-")), qPrintable(copie));
    QCOMPARE(Toate(copie), Toate(c));
    QCOMPARE(Drepturi(copie), 0600);
    const QString usb = cale(QStringLiteral("usb"));
    QVERIFY(QDir().mkpath(usb));
    QVERIFY(::chmod(QFile::encodeName(usb).constData(), 0755) == 0);
    r = Unealta(c, {QStringLiteral("backup"), usb});
    QVERIFY2(r.cod == 0, r.erori.constData());
    QVERIFY(QString::fromUtf8(r.iesire).trimmed().startsWith(usb));
    QCOMPARE(Drepturi(usb), 0755);
    r = Unealta(c, {QStringLiteral("backup"), cale(QStringLiteral("lipsa"))});
    QCOMPARE(r.cod, 1);
    QVERIFY2(r.erori.contains("nu este disponibil"), r.erori.constData());
}

void TestSigurantaArhiva::restaurareRefuzataCatTimpProgramulRuleaza_data()
{
    QTest::addColumn<QString>("mod");
    // The word is handed to the helper program and says how it holds the archive: by an open
    // connection, or by having taken an evaluation.
    QTest::newRow("conexiune deschisa") << "conexiune";
    QTest::newRow("fisa luata de un program") << "lacat";
}

void TestSigurantaArhiva::restaurareRefuzataCatTimpProgramulRuleaza()
{
    QFETCH(QString, mod);
    const QString c = arhivaCu({Completa()});
    QVERIFY(QDir().mkpath(cale(QStringLiteral("copii"))));
    const QString copie = FaCopie(c, cale(QStringLiteral("copii")), QDateTime::currentDateTime());
    {
        Arhiva a(c, OptiuniArhiva::Scriere());
        FisaArhivata noua = Completa(QStringLiteral("Dupa copie"));
        // The archive moves on after the copy, to two records against one, so a restore that went
        // ahead in spite of the refusal couldn't pass unnoticed.
        a.scrie(noua);
    }
    const QList<FisaArhivata> inainte = Toate(c);
    ProgramDeschis program(c, mod);
    QVERIFY(program.gata());
    Rezultat r = Unealta(c, {QStringLiteral("restore"), copie});
    QCOMPARE(r.cod, 1);
    QVERIFY2(r.erori.contains("este deschisa intr-un program Velmora"), r.erori.constData());
    // The pattern covers both the archive kept aside and a working file, so the refusal must come
    // before either is made.
    QCOMPARE(QDir(cale(QStringLiteral("a"))).entryList({QStringLiteral("*restaurare*")}), QStringList());
    program.inchide();
    QCOMPARE(Toate(c), inainte);
    // The same command now succeeds, so it was the open program alone that stood in the way.
    r = Unealta(c, {QStringLiteral("restore"), copie});
    QVERIFY2(r.cod == 0, r.erori.constData());
    QCOMPARE(Toate(c).size(), 1);
}

// The archive after a restore holds exactly the copy's records; the one it replaced is
// kept beside it, whole.
void TestSigurantaArhiva::restaurareAduceInapoiCopia()
{
    const QString c = arhivaCu({Completa(QStringLiteral("A")), Completa(QStringLiteral("B"))});
    const QList<FisaArhivata> copiate = Toate(c);
    const Rezultat copie = Unealta(c, {QStringLiteral("backup")});
    QCOMPARE(copie.cod, 0);
    {
        Arhiva a(c, OptiuniArhiva::Scriere());
        a.sterge({copiate[1].id});
        FisaArhivata f = Completa(QStringLiteral("C"));
        a.scrie(f);
    }
    const QList<FisaArhivata> inlocuite = Toate(c);
    const Rezultat r = Unealta(c, {QStringLiteral("restore"), QString::fromUtf8(copie.iesire).trimmed()});
    QVERIFY2(r.cod == 0, r.erori.constData());
    QCOMPARE(Toate(c), copiate);
    QCOMPARE(Drepturi(c), 0600);
    const QStringList deoparte =
        QDir(cale(QStringLiteral("a"))).entryList({QStringLiteral("arhiva-inainte-de-restaurare-*.sqlite")});
    QCOMPARE(deoparte.size(), 1);
    QVERIFY2(r.iesire.contains(deoparte[0].toUtf8()), r.iesire.constData());
    QCOMPARE(Toate(cale(QStringLiteral("a/")) + deoparte[0]), inlocuite);
    // An archive again, with the archive's tables, not the copy's mark of its moment.
    QCOMPARE(Tabele(c), Tabele(cale(QStringLiteral("a/")) + deoparte[0]));
    // The program takes the restored archive up as its own.
    Arhiva a(c, OptiuniArhiva::Program());
    QCOMPARE(a.toate(), copiate);
}

// A restore undone: the archive kept aside, put back in its turn, holds all it held, also what a
// killed program had left only in its journal (-wal).
void TestSigurantaArhiva::restaurareAnulataAduceTot()
{
    const QString c = arhivaCu({Completa(QStringLiteral("A"))});
    const Rezultat copie = Unealta(c, {QStringLiteral("backup")});
    QCOMPARE(copie.cod, 0);
    // The writer is killed once its journal has passed 200000 bytes, leaving the second record's
    // latest writes there and not yet in the main file.
    QVERIFY(ProgrameArhiva::OpresteCand(
        CaiTest::Cale("VELMORA_SCRIITOR_EXE"), {c, QStringLiteral("Scrisa"), QStringLiteral("100000")},
        [&](QProcess&) { return QFileInfo(c + QStringLiteral("-wal")).size() > 200000; }));
    const QList<FisaArhivata> inainte = Toate(c);
    QCOMPARE(inainte.size(), 2);
    // Makes sure that the reading just above didn't move the journal into the main file; with an
    // empty journal the test would prove nothing.
    QVERIFY(QFileInfo(c + QStringLiteral("-wal")).size() > 0);

    const Rezultat r = Unealta(c, {QStringLiteral("restore"), QString::fromUtf8(copie.iesire).trimmed()});
    QVERIFY2(r.cod == 0, r.erori.constData());
    QCOMPARE(Toate(c).size(), 1);
    const QStringList deoparte =
        QDir(cale(QStringLiteral("a"))).entryList({QStringLiteral("arhiva-inainte-de-restaurare-*.sqlite")});
    QCOMPARE(deoparte.size(), 1);
    const QString pastrata = cale(QStringLiteral("a/")) + deoparte[0];
    // The file kept aside is the whole archive on its own: no journal of another file beside it.
    QVERIFY(!QFileInfo::exists(pastrata + QStringLiteral("-wal")) ||
            QFileInfo(pastrata + QStringLiteral("-wal")).size() == 0);

    const Rezultat inapoi = Unealta(c, {QStringLiteral("restore"), pastrata});
    QVERIFY2(inapoi.cod == 0, inapoi.erori.constData());
    // Equality with the state from before the first restore shows that the journal's content was
    // carried along both when the archive was put aside and when it came back.
    QCOMPARE(Toate(c), inainte);
}

// restore killed (SIGKILL) at every moment of its work: the path always holds a whole archive,
// the one it had or the copy, and what killed restores left beside it goes at the next one.
void TestSigurantaArhiva::restaurareOpritaLasaOArhiva()
{
    // A large copy: putting it in place takes a while, every moment of which a kill may hit.
    const QList<FisaArhivata> vechi{Completa(QStringLiteral("Vechi1")), Completa(QStringLiteral("Vechi2"))};
    const QString c = arhivaCu(vechi);
    QList<FisaArhivata> copiate;
    for (int i = 0; i < 300; ++i)
        copiate.append(Completa(QStringLiteral("Copie%1").arg(i)));
    const QString copie = arhivaCu(copiate, QStringLiteral("copii/copie.sqlite"));
    const QDir folder(cale(QStringLiteral("a")));
    // Tells files apart by inode, which a rename keeps and a copy doesn't. 0 stands for a file
    // that can't be examined.
    const auto inod = [](const QString& f) {
        struct stat st {
        };
        return ::stat(QFile::encodeName(f).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    // The file kept aside that is the archive which was at the path (the same file, another name).
    ino_t deInlocuit = inod(c);
    // Archives put aside pile up from round to round under similar names, so the one just replaced
    // is found by its inode. An empty answer means that it wasn't kept.
    const auto pastrata = [&] {
        for (const QString& n : folder.entryList({QStringLiteral("arhiva-inainte-de-restaurare-*.sqlite")}))
            if (inod(folder.filePath(n)) == deInlocuit)
                return folder.filePath(n);
        return QString();
    };
    int vechiRamase = 0, copiiPuse = 0;
    for (int i = 0; i < 40; ++i) {
        QProcess p;
        p.start(CaiTest::Cale("VELMORA_ARHIVA_EXE"),
                {QStringLiteral("--db"), c, QStringLiteral("restore"), copie});
        QVERIFY(p.waitForStarted());
        // Waits from 0 to 249 milliseconds, so that over forty rounds the kill falls at different
        // points of the work. A restore that finishes earlier simply counts as done.
        p.waitForFinished(int(QRandomGenerator::global()->bounded(250)));
        ProgrameArhiva::OmoaraDacaRuleaza(p);
        const qsizetype n = Toate(c).size();
        // Any other number would be a mixture or a torn file. The read itself is a check too,
        // since Toate has to open whatever the kill left at the path.
        QVERIFY2(n == vechi.size() || n == copiate.size(),
                 qPrintable(QStringLiteral("%1 evaluations after kill %2").arg(n).arg(i)));
        if (n == copiate.size()) {
            ++copiiPuse;
            // The archive it replaced is aside, whole: put back for the next round.
            const QString deoparte = pastrata();
            QVERIFY(!deoparte.isEmpty());
            // This restore isn't interrupted, so each round starts from the two old records again.
            const Rezultat inapoi = Unealta(c, {QStringLiteral("restore"), deoparte});
            QVERIFY2(inapoi.cod == 0, inapoi.erori.constData());
            QCOMPARE(Toate(c).size(), vechi.size());
            deInlocuit = inod(c);
        } else {
            ++vechiRamase;
        }
    }
    const Rezultat r = Unealta(c, {QStringLiteral("restore"), copie});
    QVERIFY2(r.cod == 0, r.erori.constData());
    // The dot in the pattern matters: it matches the working files, but not the archives put
    // aside, whose names have a dash before restaurare.
    QCOMPARE(folder.entryList({QStringLiteral("*.restaurare*")}, QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(Toate(pastrata()).size(), vechi.size());
    qInfo("40 restores killed: %d left the archive, %d had put the copy in place", vechiRamase, copiiPuse);
}

void TestSigurantaArhiva::restaurareRefuzaCeNuECopie_data()
{
    QTest::addColumn<QByteArray>("continut"); // of the file given as the copy
    QTest::addColumn<QString>("mesaj");
    QTest::newRow("text") << QByteArray("nu e o arhiva") << "nu poate fi pus in locul arhivei";
    // Empty content means that no file is written at all, which gives the row for a missing copy.
    // The contents beginning with @ are signs for the test to build something itself.
    QTest::newRow("lipsa") << QByteArray() << "nu exista";
    QTest::newRow("legatura") << QByteArray("@legatura") << "este o legatura simbolica";
    QTest::newRow("alta baza SQLite") << QByteArray("@sqlite") << "nu este o arhiva Velmora";
}

void TestSigurantaArhiva::restaurareRefuzaCeNuECopie()
{
    QFETCH(QByteArray, continut);
    QFETCH(QString, mesaj);
    const QString c = arhivaCu({Completa()});
    const QList<FisaArhivata> inainte = Toate(c);
    const QString copie = cale(QStringLiteral("copie.sqlite"));
    QVERIFY(QDir().mkpath(cale(QStringLiteral("copii"))));
    if (continut == "@legatura") {
        // The link leads to a perfectly good copy, so being a link is the only reason there can be
        // to refuse it.
        QVERIFY(Legatura(FaCopie(c, cale(QStringLiteral("copii")), QDateTime::currentDateTime()), copie));
    } else if (continut == "@sqlite") {
        // The connection has a name of its own so that it doesn't become the default one. The file
        // is a sound database, just not an archive, so checking that SQLite can open it isn't
        // enough.
        QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("alta"));
        bd.setDatabaseName(copie);
        QVERIFY(bd.open());
        QSqlQuery(bd).exec(QStringLiteral("CREATE TABLE t (x)"));
        bd.close();
        // Qt wants no handle left on a connection when it is removed, so bd is emptied first. The
        // query was a temporary and is already gone.
        bd = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("alta"));
    } else if (!continut.isEmpty()) {
        QVERIFY(Scrie(copie, continut));
    }
    const Rezultat r = Unealta(c, {QStringLiteral("restore"), copie});
    QCOMPARE(r.cod, 1);
    QVERIFY2(QString::fromUtf8(r.erori).contains(mesaj), r.erori.constData());
    // Each refusal has to come before the archive is touched: the records are the same, and
    // nothing has been put aside in its folder.
    QCOMPARE(Toate(c), inainte);
    QCOMPARE(QDir(cale(QStringLiteral("a"))).entryList({QStringLiteral("*restaurare*")}), QStringList());
}

// Runs the tests under a QCoreApplication, so no display is needed, while qWaitFor still has
// events to process.
QTEST_GUILESS_MAIN(TestSigurantaArhiva)
#include "test_siguranta_arhiva.moc"
