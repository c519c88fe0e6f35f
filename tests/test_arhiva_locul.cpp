// The archive under faults from outside the program, made real: its folder removed, its
// file renamed or replaced and its journal removed under a running writer; programs
// killed while they create it; small file systems filled and freed.

#include "CaiTest.h"
#include "DiscMic.h"
#include "FiseArhiva.h"
#include "archive/Arhiva.h"
#include "archive/ArhivaInFundal.h"
#include "archive/records/EroareArhiva.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace
{

using FiseArhiva::Completa;

FisaArhivata FaraId(FisaArhivata f)
{
    f.id = 0;
    return f;
}

// A save of the sheet, as the program marks one: in the history, the evaluation saved.
void Salvare(FisaArhivata& f, int nr)
{
    f.evenimente.append(
        {TipEveniment::Salvare, f.modificata.addSecs(nr), QStringLiteral("/fise/%1.rtf").arg(nr), QString()});
    f.stare = StareFisa::Salvata;
}

// The files kept aside in the folder, without the journal files kept with them.
QStringList Deoparte(const QString& folder)
{
    QStringList fisiere = QDir(folder).entryList({QStringLiteral("*deteriorata*")}, QDir::Files);
    fisiere.removeIf([](const QString& nume) {
        return nume.endsWith(QLatin1String("-wal")) || nume.endsWith(QLatin1String("-shm"));
    });
    return fisiere;
}

// What the archive at cale holds of one evaluation, read by a program of its own.
struct Pastrata {
    std::optional<FisaArhivata> fisa;
    QList<VersiuneFisa> versiuni;
    int fise = 0;
};

Pastrata Citeste(const QString& cale, const QUuid& uid)
{
    Pastrata p;
    Arhiva arhiva(cale, OptiuniArhiva::Citire());
    const QList<FisaArhivata> toate = arhiva.toate();
    p.fise = int(toate.size());
    for (const FisaArhivata& f : toate)
        if (f.uid == uid) {
            p.fisa = f;
            p.versiuni = arhiva.versiuni(f.id);
        }
    return p;
}

QList<FisaArhivata> Toate(const QString& cale)
{
    Arhiva arhiva(cale, OptiuniArhiva::Citire());
    return arhiva.toate();
}

// An archive of its own, closed: one evaluation named nume and alte more.
void ArhivaCu(const QString& cale, const QString& nume, int alte)
{
    Arhiva arhiva(cale, OptiuniArhiva::Scriere());
    FisaArhivata f = Completa(nume);
    arhiva.scrie(f);
    QList<FisaArhivata> multe;
    for (int i = 0; i < alte; ++i) {
        FisaArhivata g = Completa(QStringLiteral("Straina"));
        g.uid = QUuid::createUuid();
        multe.append(g);
    }
    if (!multe.isEmpty())
        arhiva.importa(multe, {});
}

// A program killed while it writes the archive at cale: its last steps are only in the
// journal it leaves beside it.
void LasaJurnal(const QString& cale)
{
    QProcess scriitor;
    scriitor.start(CaiTest::Cale("VELMORA_SCRIITOR_NEOPRIT_EXE"), {cale, QUuid::createUuid().toString()});
    QVERIFY(scriitor.waitForStarted());
    int pasi = 0;
    while (pasi < 30 && scriitor.waitForReadyRead(30000))
        while (scriitor.canReadLine())
            pasi = scriitor.readLine().trimmed().toInt() + 1;
    QVERIFY(pasi >= 30);
    ::kill(pid_t(scriitor.processId()), SIGKILL);
    QVERIFY(scriitor.waitForFinished(30000));
    QVERIFY(QFileInfo(cale + QStringLiteral("-wal")).size() > 0);
}

// Another program's reading of the archive at cale, begun now and kept open: what is written
// after is not in what it sees.
class Citire
{
public:
    explicit Citire(const QString& cale)
    {
        QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("citire"));
        bd.setDatabaseName(cale);
        bd.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QVERIFY(bd.open());
        m_citire = std::make_unique<QSqlQuery>(bd);
        QVERIFY(m_citire->exec(QStringLiteral("BEGIN")));
        QVERIFY(m_citire->exec(QStringLiteral("SELECT count(*) FROM fise")) && m_citire->next());
    }
    ~Citire()
    {
        m_citire->exec(QStringLiteral("ROLLBACK"));
        m_citire.reset();
        QSqlDatabase::database(QStringLiteral("citire"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("citire"));
    }
    Citire(const Citire&) = delete;
    Citire& operator=(const Citire&) = delete;

private:
    std::unique_ptr<QSqlQuery> m_citire;
};

// An empty archive as the program made them before version 6: no uid of its own.
void ArhivaDinVersiunea5(const QString& cale)
{
    {
        Arhiva arhiva(cale, OptiuniArhiva::Scriere());
    }
    {
        QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v5"));
        bd.setDatabaseName(cale);
        QVERIFY(bd.open());
        for (const char* sql : {"DROP TABLE fise_vechi", "ALTER TABLE chestionare DROP COLUMN din_fise",
                                "DROP TABLE identitate", "ALTER TABLE fise DROP COLUMN suma",
                                "ALTER TABLE versiuni DROP COLUMN suma", "PRAGMA user_version = 5"})
            QVERIFY2(QSqlQuery(bd).exec(QString::fromLatin1(sql)), sql);
        bd.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("v5"));
}

ino_t Inod(const QString& cale)
{
    struct stat st {
    };
    return ::stat(QFile::encodeName(cale).constData(), &st) == 0 ? st.st_ino : 0;
}

bool Ruleaza(const QString& program, const QStringList& argumente)
{
    QProcess p;
    p.start(program, argumente);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Every journal file in the folder has its own archive beside it.
void FaraJurnaleStraine(const QString& folder)
{
    for (const QString& nume : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        if (!nume.endsWith(QLatin1String("-wal")) && !nume.endsWith(QLatin1String("-shm")))
            continue;
        QVERIFY2(QFileInfo::exists(folder + QLatin1Char('/') + nume.chopped(4)), qPrintable(nume));
    }
}

// The thorough check of the file, as velmora-arhiva check runs it.
bool Intreaga(const QString& cale)
{
    try {
        Arhiva arhiva(cale, OptiuniArhiva::Verificare());
        return true;
    } catch (const EroareArhiva&) {
        return false;
    }
}

} // namespace

class TestArhivaLocul : public QObject
{
    Q_OBJECT

private slots:
    void arhivaPierdutaSubProgramInceputaDinNou_data();
    void arhivaPierdutaSubProgramInceputaDinNou();
    void bazaStrainaPusaInLoculArhivei_data();
    void bazaStrainaPusaInLoculArhivei();
    void aDouaDeschidereLasaLacatele_data();
    void aDouaDeschidereLasaLacatele();
    void oprireInTimpulCrearii();
    void versiuniPastrateDupaDiscPlin();
    void jurnalMarginitPeDiscDe3MB();
};

void TestArhivaLocul::arhivaPierdutaSubProgramInceputaDinNou_data()
{
    QTest::addColumn<QString>("fel");
    QTest::addColumn<QStringList>("laLoc"); // the evaluations at the archive's place afterwards
    // Where the archive of before is kept whole: "mutata.sqlite", a file "*-pastrata-*" beside
    // the place, or nowhere else (it is still at its place).
    QTest::addColumn<QString>("pastrata");
    QTest::addColumn<bool>("gasitDeoparte"); // the unusable file found at the place kept aside
    QTest::addColumn<QString>("spus");       // a part of what the user is told
    const QString alta = QStringLiteral("Alta");
    const QString fisa = Completa().nume;
    const QString straina = QStringLiteral("Straina");
    QTest::newRow("folderul sters") << "folder" << QStringList{fisa} << "*-pastrata-*" << false
                                    << "A fost inceputa o arhiva noua in acelasi loc.";
    QTest::newRow("fisierul redenumit") << "redenumit" << QStringList{fisa} << "mutata.sqlite" << false
                                        << "tot ce avea este in fisierul '%1'";
    // A reading that began before the last write keeps the journal from being copied whole:
    // it goes with the file, under its new name.
    QTest::newRow("fisierul redenumit in timpul unei citiri")
        << "redenumit in citire" << QStringList{fisa} << "mutata.sqlite" << false
        << "tot ce avea este in fisierul '%1'";
    QTest::newRow("fisierul inlocuit cu altceva")
        << "inlocuit" << QStringList{fisa} << "alt-nume.sqlite" << true << "era deteriorata";
    QTest::newRow("alta arhiva mutata peste el")
        << "mutata peste" << QStringList{straina, fisa} << "*-pastrata-*" << false
        << "Programul foloseste de acum arhiva gasita in locul ei";
    // Its own journal, left by a program killed while writing it, moved with it.
    QTest::newRow("alta arhiva mutata peste el cu jurnalul ei")
        << "mutata peste cu jurnal" << QStringList{straina, QStringLiteral("Neoprit"), fisa} << "*-pastrata-*"
        << false << "Programul foloseste de acum arhiva gasita in locul ei";
    QTest::newRow("alta arhiva mica copiata peste el")
        << "copiata peste" << QStringList{straina, fisa} << "*-pastrata-*" << false << "a fost scris din nou";
    // Made before archives kept their uid: the step up gives it one, which the check reads at once.
    QTest::newRow("alta arhiva copiata peste una adusa la zi")
        << "copiata peste veche" << QStringList{straina, fisa} << "*-pastrata-*" << false
        << "a fost scris din nou";
    QTest::newRow("alta arhiva mare copiata peste el") << "mare copiata peste" << QStringList{straina, fisa}
                                                       << "*-pastrata-*" << false << "a fost scris din nou";
    // Noticed at the copy's first half: what is there is looked at only once it is whole.
    QTest::newRow("alta arhiva mare copiata incet peste el")
        << "mare copiata incet" << QStringList{straina, fisa} << "" << false << "a fost scris din nou";
    QTest::newRow("jurnalul sters") << "jurnal" << QStringList{alta, fisa} << "" << false
                                    << "Jurnalul arhivei";
}

// The evaluation on screen goes on being saved after its archive was taken from under the
// program: the program says so once, naming the file, and the archive at its place holds
// the evaluation whole with every version of it. Nothing committed before is lost: the
// archive of before is kept whole, alone or with its own journal, never with another's, and
// an archive put in its place keeps its own evaluations.
void TestArhivaLocul::arhivaPierdutaSubProgramInceputaDinNou()
{
    QFETCH(QString, fel);
    QFETCH(QStringList, laLoc);
    QFETCH(QString, pastrata);
    QFETCH(bool, gasitDeoparte);
    QFETCH(QString, spus);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("velmora"));
    const QString c = folder + QStringLiteral("/arhiva.sqlite");
    // Another archive, closed, with evaluations of its own; a large one is many times the size
    // of the program's.
    const QString cealalta = dir.filePath(QStringLiteral("cealalta.sqlite"));
    const int alteFise = fel.startsWith(QLatin1String("mare")) ? 1500 : 0;
    ArhivaCu(cealalta, QStringLiteral("Straina"), alteFise);
    if (fel.endsWith(QLatin1String("cu jurnal")))
        LasaJurnal(cealalta);
    const QList<FisaArhivata> aleCeleilalte = Toate(cealalta);
    QVERIFY(QFileInfo(cealalta).size() > (alteFise > 0 ? 8 : 0) * 1024 * 1024);
    FisaArhivata f = Completa();
    FisaArhivata alta = Completa(QStringLiteral("Alta"));
    FisaArhivata primaSalvare;
    std::optional<Citire> citire;
    if (fel.endsWith(QLatin1String("veche")))
        ArhivaDinVersiunea5(c);
    {
        ArhivaInFundal fundal;
        fundal.deschide(c, OptiuniArhiva::Program());
        QSignalSpy repornita(&fundal, &ArhivaInFundal::arhivaRepornita);
        QSignalSpy esecuri(&fundal, &ArhivaInFundal::scriereEsuata);
        fundal.scrie(alta);
        Salvare(f, 1);
        fundal.scrie(f, true);
        fundal.goleste();
        primaSalvare = f;

        if (fel == QLatin1String("folder")) {
            QVERIFY(QDir(folder).removeRecursively());
        } else if (fel.startsWith(QLatin1String("redenumit"))) {
            if (fel.endsWith(QLatin1String("citire"))) {
                citire.emplace(c);
                FiseArhiva::Pas(alta, 1);
                fundal.scrie(alta);
                fundal.goleste();
            }
            QVERIFY(QFile::rename(c, folder + QStringLiteral("/mutata.sqlite")));
        } else if (fel == QLatin1String("inlocuit")) {
            QVERIFY(QFile::rename(c, folder + QStringLiteral("/alt-nume.sqlite")));
            QFile inlocuitor(c);
            QVERIFY(inlocuitor.open(QIODevice::WriteOnly));
            inlocuitor.write("altceva");
        } else if (fel.startsWith(QLatin1String("mutata peste"))) {
            for (const QString& sufix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                if (sufix.isEmpty() || QFileInfo::exists(cealalta + sufix))
                    QVERIFY(Ruleaza(QStringLiteral("mv"), {cealalta + sufix, c + sufix}));
        } else if (fel.endsWith(QLatin1String("incet"))) {
            // Half of it, a pause in which the program writes, then the rest, into the same file.
            const qint64 jumatate = QFileInfo(cealalta).size() / 2;
            QProcess copie;
            copie.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                               QStringLiteral("head -c %1 \"$0\" > \"$1\"; "
                                                              "sleep 0.4; tail -c +%2 \"$0\" >> \"$1\"")
                                                   .arg(jumatate)
                                                   .arg(jumatate + 1),
                                               cealalta, c});
            QVERIFY(QTest::qWaitFor([&] { return QFileInfo(c).size() == jumatate; }, 30000));
            FiseArhiva::Pas(f, 0);
            fundal.scrie(f);
            QVERIFY(copie.waitForFinished(30000));
            QCOMPARE(copie.exitCode(), 0);
        } else if (fel.contains(QLatin1String("copiata peste"))) {
            QVERIFY(Ruleaza(QStringLiteral("cp"), {cealalta, c}));
        } else {
            QVERIFY(QFile::remove(c + QStringLiteral("-wal")));
        }

        for (int pas = 0; pas < 5; ++pas) {
            FiseArhiva::Pas(f, pas);
            fundal.scrie(f);
        }
        Salvare(f, 2);
        fundal.scrie(f, true);
        FiseArhiva::Pas(f, 6);
        fundal.scrie(f);
        fundal.goleste();
        QCOMPARE(esecuri.size(), 0);
        QCOMPARE(repornita.size(), 1);
        const QString mesaj = repornita[0][0].toString();
        QVERIFY2(mesaj.contains(c), qPrintable(mesaj));
        const QString parte =
            spus.contains(QLatin1String("%1")) ? spus.arg(folder + QStringLiteral("/mutata.sqlite")) : spus;
        QVERIFY2(mesaj.contains(parte), qPrintable(mesaj));
        QVERIFY2(!mesaj.contains(f.nume), qPrintable(mesaj));
    }
    if (citire) {
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/mutata.sqlite-wal")));
        citire.reset();
    }
    QCOMPARE(Deoparte(folder).size(), gasitDeoparte ? 1 : 0);
    if (gasitDeoparte) {
        QFile gasit(folder + QLatin1Char('/') + Deoparte(folder).first());
        QVERIFY(gasit.open(QIODevice::ReadOnly));
        QCOMPARE(gasit.readAll(), QByteArray("altceva"));
    }
    FaraJurnaleStraine(folder);

    // At the place: the evaluation whole with both its versions, beside what was there.
    const Pastrata p = Citeste(c, f.uid);
    QVERIFY(p.fisa);
    QCOMPARE(FaraId(*p.fisa), FaraId(f));
    const QList<FisaArhivata> toate = Toate(c);
    QStringList nume;
    for (const FisaArhivata& g : toate)
        nume.append(g.nume);
    nume.removeDuplicates();
    std::sort(nume.begin(), nume.end());
    std::sort(laLoc.begin(), laLoc.end());
    QCOMPARE(nume, laLoc);
    if (laLoc.contains(QStringLiteral("Straina"))) {
        QCOMPARE(toate.size(), aleCeleilalte.size() + 1);
        for (qsizetype i = 0; i < aleCeleilalte.size(); ++i)
            QCOMPARE(toate[i], aleCeleilalte[i]);
    }
    QCOMPARE(p.versiuni.size(), 2);
    QCOMPARE(p.versiuni[0].nr, 1);
    QCOMPARE(p.versiuni[0].cale, QStringLiteral("/fise/1.rtf"));
    QCOMPARE(p.versiuni[1].cale, QStringLiteral("/fise/2.rtf"));
    // Each as it was saved: the first one from the file that is gone.
    QCOMPARE(p.versiuni[0].continut.evenimente.size(), f.evenimente.size() - 1);
    QCOMPARE(p.versiuni[1].continut.evenimente, f.evenimente);

    // The archive of before, opened alone: everything committed before the fault.
    if (pastrata.isEmpty())
        return;
    const QStringList gasite = QDir(folder).entryList({pastrata}, QDir::Files);
    QCOMPARE(gasite.size(), 1);
    const QString inainte = folder + QLatin1Char('/') + gasite.first();
    const Pastrata aceeaAlta = Citeste(inainte, alta.uid);
    QVERIFY(aceeaAlta.fisa);
    QCOMPARE(FaraId(*aceeaAlta.fisa), FaraId(alta));
    const Pastrata salvata = Citeste(inainte, f.uid);
    QCOMPARE(salvata.fise, 2);
    QVERIFY(salvata.fisa);
    QCOMPARE(FaraId(*salvata.fisa), FaraId(primaSalvare));
    QCOMPARE(salvata.versiuni.size(), 1);
    QCOMPARE(Intreaga(inainte), true);
}

void TestArhivaLocul::bazaStrainaPusaInLoculArhivei_data()
{
    QTest::addColumn<QString>("cum");
    // What is told of the archive of before: kept whole under another name, or, its file
    // written over in place with pages that are no archive's, gone but for its journal.
    QTest::addColumn<QString>("inainte");
    QTest::newRow("mutata peste arhiva") << "mv"
                                         << "Tot ce avea a fost pastrat sub numele";
    QTest::newRow("copiata peste arhiva") << "cp"
                                          << "Ce avea inainte nu mai este in el";
}

// Another program's database put in the archive's place under the running program is never
// written, renamed or moved: the writes are refused, naming it, and the archive of before is
// kept whole beside it when it still can be read. Once it is gone from there, the next write starts the
// archive again and the evaluation on screen is in it whole.
void TestArhivaLocul::bazaStrainaPusaInLoculArhivei()
{
    QFETCH(QString, cum);
    QFETCH(QString, inainte);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("velmora"));
    const QString c = folder + QStringLiteral("/arhiva.sqlite");
    const QString straina = dir.filePath(QStringLiteral("note.sqlite"));
    {
        QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("straina"));
        bd.setDatabaseName(straina);
        QVERIFY(bd.open());
        QVERIFY(QSqlQuery(bd).exec(QStringLiteral("CREATE TABLE note (text TEXT)")));
        QVERIFY(QSqlQuery(bd).exec(QStringLiteral("INSERT INTO note VALUES ('o nota')")));
        bd.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("straina"));
    QFile citire(straina);
    QVERIFY(citire.open(QIODevice::ReadOnly));
    const QByteArray octeti = citire.readAll();
    citire.close();

    FisaArhivata f = Completa();
    FisaArhivata alta = Completa(QStringLiteral("Alta"));
    {
        ArhivaInFundal fundal;
        fundal.deschide(c, OptiuniArhiva::Program());
        QSignalSpy repornita(&fundal, &ArhivaInFundal::arhivaRepornita);
        QSignalSpy esecuri(&fundal, &ArhivaInFundal::scriereEsuata);
        fundal.scrie(alta);
        Salvare(f, 1);
        fundal.scrie(f, true);
        fundal.goleste();
        QVERIFY(Ruleaza(cum, {straina, c}));

        for (int pas = 0; pas < 3; ++pas) {
            FiseArhiva::Pas(f, pas);
            fundal.scrie(f);
        }
        Salvare(f, 2);
        fundal.scrie(f, true);
        fundal.goleste();
        QCOMPARE(esecuri.size(), 1);
        const QString refuz = esecuri[0][0].toString();
        QVERIFY2(refuz.contains(QStringLiteral("Fisierul '%1' nu este o arhiva Velmora").arg(c)),
                 qPrintable(refuz));
        QVERIFY2(refuz.contains(inainte), qPrintable(refuz));
        QVERIFY2(!refuz.contains(f.nume), qPrintable(refuz));
        QCOMPARE(repornita.size(), 0);
        QFile laLoc(c);
        QVERIFY(laLoc.open(QIODevice::ReadOnly));
        QCOMPARE(laLoc.readAll(), octeti);
        laLoc.close();
        QStringList langa = QDir(folder).entryList({QStringLiteral("arhiva.sqlite*")}, QDir::Files);
        QCOMPARE(langa, QStringList{QStringLiteral("arhiva.sqlite")});

        const QStringList pastrate = QDir(folder).entryList({QStringLiteral("*-pastrata-*")}, QDir::Files);
        QCOMPARE(pastrate.size(), cum == QLatin1String("mv") ? 1 : 0);
        if (!pastrate.isEmpty()) {
            const Pastrata pastrata = Citeste(folder + QLatin1Char('/') + pastrate.first(), alta.uid);
            QCOMPARE(pastrata.fise, 2);
            QVERIFY(pastrata.fisa);
        }

        QVERIFY(QFile::remove(c));
        FiseArhiva::Pas(f, 4);
        fundal.scrie(f);
        fundal.goleste();
        QCOMPARE(repornita.size(), 1);
        QVERIFY2(repornita[0][0].toString().contains(c), qPrintable(repornita[0][0].toString()));
    }
    FaraJurnaleStraine(folder);
    const Pastrata p = Citeste(c, f.uid);
    QVERIFY(p.fisa);
    QCOMPARE(FaraId(*p.fisa), FaraId(f));
    QCOMPARE(p.fise, 1);
    QCOMPARE(p.versiuni.size(), 2);
    QCOMPARE(p.versiuni[1].continut.evenimente, f.evenimente);
}

void TestArhivaLocul::aDouaDeschidereLasaLacatele_data()
{
    QTest::addColumn<QString>("cum"); // how the program opens its archive a second time
    QTest::newRow("fereastra arhivei") << "fereastra";
    QTest::newRow("scriere, cu verificarea urmelor") << "scriere";
}

// The program opening its archive a second time beside its writer (the archive window, a
// check of what a crash left), then another program using it and leaving: the writer keeps
// its locks, so the other program never takes the archive for unused and removes its
// journal from under the writer.
void TestArhivaLocul::aDouaDeschidereLasaLacatele()
{
    QFETCH(QString, cum);
    QTemporaryDir dir;
    const QString c = dir.filePath(QStringLiteral("velmora/arhiva.sqlite"));
    FisaArhivata f = Completa();
    ArhivaInFundal fundal;
    fundal.deschide(c, OptiuniArhiva::Program());
    QSignalSpy repornita(&fundal, &ArhivaInFundal::arhivaRepornita);
    fundal.scrie(f);
    fundal.goleste();
    const ino_t jurnal = Inod(c + QStringLiteral("-wal"));
    QVERIFY(jurnal != 0);
    for (int deschidere = 0; deschidere < 3; ++deschidere) {
        OptiuniArhiva optiuni =
            cum == QLatin1String("fereastra") ? OptiuniArhiva::Fereastra() : OptiuniArhiva::Scriere();
        optiuni.verificaIntegritatea = cum != QLatin1String("fereastra");
        Arhiva aDoua(c, optiuni);
        QCOMPARE(aDoua.iduri().size(), 1);
    }
    QProcess altul;
    altul.start(CaiTest::Cale("VELMORA_SCRIITOR_EXE"), {c, QStringLiteral("Altul"), QStringLiteral("3")});
    QVERIFY(altul.waitForFinished(60000));
    QCOMPARE(altul.exitCode(), 0);
    QVERIFY(QFileInfo::exists(c + QStringLiteral("-wal")));
    QVERIFY(QFileInfo::exists(c + QStringLiteral("-shm")));
    QCOMPARE(Inod(c + QStringLiteral("-wal")), jurnal);
    FiseArhiva::Pas(f, 1);
    fundal.scrie(f);
    fundal.goleste();
    QCOMPARE(repornita.size(), 0);
    QCOMPARE(Toate(c).size(), 2);
}

// Programs killed at any moment of creating an archive and writing their first steps into
// it, hundreds of times: afterwards there is no archive or a whole one, its journal is rolled
// back or forward, and the next start always takes it up.
void TestArhivaLocul::oprireInTimpulCrearii()
{
    QTemporaryDir dir;
    // How long a whole run takes here, to kill the others anywhere within it.
    QElapsedTimer ceas;
    ceas.start();
    QProcess proba;
    proba.start(CaiTest::Cale("VELMORA_SCRIITOR_EXE"), {dir.filePath(QStringLiteral("proba/arhiva.sqlite")),
                                                        QStringLiteral("Proba"), QStringLiteral("3")});
    QVERIFY(proba.waitForFinished(60000));
    QCOMPARE(proba.exitCode(), 0);
    const int durata = int(std::max<qint64>(ceas.elapsed(), 20));

    int runde = 0, intregi = 0;
    QElapsedTimer total;
    total.start();
    while (runde < 300 && total.elapsed() < 90000) {
        const QString folder = dir.filePath(QStringLiteral("r%1").arg(runde));
        const QString c = folder + QStringLiteral("/arhiva.sqlite");
        QProcess p;
        p.start(CaiTest::Cale("VELMORA_SCRIITOR_EXE"), {c, QStringLiteral("Unu"), QStringLiteral("3")});
        QVERIFY(p.waitForStarted());
        QThread::msleep(QRandomGenerator::global()->bounded(durata));
        ::kill(pid_t(p.processId()), SIGKILL);
        QVERIFY(p.waitForFinished(60000));
        intregi += QFileInfo::exists(c) ? 1 : 0;
        const QString mesaj = FiseArhiva::Mesaj([&] { Arhiva arhiva(c, OptiuniArhiva::Program()); });
        QVERIFY2(mesaj == QLatin1String("<reusit>"),
                 qPrintable(QStringLiteral("runda %1: %2").arg(runde).arg(mesaj)));
        // Nothing taken for damaged, and nothing of a building cut short left behind.
        const QStringList ramase = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        for (const QString& nume : ramase)
            QVERIFY2(
                nume.startsWith(QLatin1String("arhiva.sqlite")) && !nume.contains(QLatin1String(".noua-")),
                qPrintable(QStringLiteral("runda %1: %2").arg(runde).arg(ramase.join(QLatin1Char(' ')))));
        QDir(folder).removeRecursively();
        ++runde;
    }
    qInfo("%d runs killed, %d of them after the archive was made", runde, intregi);
    QVERIFY(runde >= 50);
}

// Saves made while the disk is full are written with the first write after space comes
// back: every version is found.
void TestArhivaLocul::versiuniPastrateDupaDiscPlin()
{
    DiscMic disc(QStringLiteral("size=512k"));
    CERE_DISC(disc);
    const QString c = disc.cale(QStringLiteral("arhiva.sqlite"));
    FisaArhivata f = Completa();
    {
        ArhivaInFundal fundal;
        fundal.deschide(c, OptiuniArhiva::Program());
        QSignalSpy esecuri(&fundal, &ArhivaInFundal::scriereEsuata);
        Salvare(f, 1);
        fundal.scrie(f, true);
        fundal.goleste();
        QVERIFY(disc.umple());
        for (int nr = 2; nr <= 4; ++nr) {
            FiseArhiva::Pas(f, nr);
            f.adresa += QString(2000, QChar('y'));
            Salvare(f, nr);
            fundal.scrie(f, true);
            fundal.goleste();
        }
        QCOMPARE(esecuri.size(), 1);
        disc.elibereaza();
        FiseArhiva::Pas(f, 5);
        fundal.scrie(f);
        fundal.goleste();
    }
    const Pastrata p = Citeste(c, f.uid);
    QVERIFY(p.fisa);
    QCOMPARE(FaraId(*p.fisa), FaraId(f));
    QCOMPARE(p.versiuni.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(p.versiuni[i].nr, i + 1);
        QCOMPARE(p.versiuni[i].cale, QStringLiteral("/fise/%1.rtf").arg(i + 1));
        QCOMPARE(p.versiuni[i].continut.evenimente.size(), f.evenimente.size() - (3 - i));
    }
}

// The archive alone on a 3 MB disk: a long evaluation with a dozen saves fits, its journal
// kept small.
void TestArhivaLocul::jurnalMarginitPeDiscDe3MB()
{
    DiscMic disc(QStringLiteral("size=3m"));
    CERE_DISC(disc);
    const QString c = disc.cale(QStringLiteral("arhiva.sqlite"));
    FisaArhivata f = Completa();
    qint64 jurnalMaxim = 0;
    {
        ArhivaInFundal fundal;
        fundal.deschide(c, OptiuniArhiva::Program());
        QSignalSpy esecuri(&fundal, &ArhivaInFundal::scriereEsuata);
        int salvari = 0;
        for (int pas = 0; pas < 300; ++pas) {
            FiseArhiva::Pas(f, pas);
            f.adresa = QStringLiteral("Str. Lunga %1 ").arg(pas) + QString(400, QChar('a' + pas % 26));
            const bool salveaza = pas % 25 == 24;
            if (salveaza)
                Salvare(f, ++salvari);
            fundal.scrie(f, salveaza);
            fundal.goleste();
            jurnalMaxim = std::max(jurnalMaxim, QFileInfo(c + QStringLiteral("-wal")).size());
        }
        QCOMPARE(salvari, 12);
        QVERIFY2(esecuri.isEmpty(), esecuri.isEmpty() ? "" : qPrintable(esecuri[0][0].toString()));
    }
    qInfo("largest journal: %lld bytes", jurnalMaxim);
    QVERIFY(jurnalMaxim <= 1024 * 1024);
    const Pastrata p = Citeste(c, f.uid);
    QVERIFY(p.fisa);
    QCOMPARE(FaraId(*p.fisa), FaraId(f));
    QCOMPARE(p.versiuni.size(), 12);
}

QTEST_GUILESS_MAIN(TestArhivaLocul)
#include "test_arhiva_locul.moc"
