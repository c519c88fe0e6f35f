// The archive under faults from outside the program, made real: its folder removed, its
// file renamed or replaced and its journal removed under a running writer; programs
// killed while they create it; small file systems filled and freed.

#include "CaiTest.h"
#include "DiscMic.h"
#include "FiseArhiva.h"
#include "archive/Arhiva.h"
#include "archive/ArhivaInFundal.h"
#include "archive/EroareArhiva.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>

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

} // namespace

class TestArhivaLocul : public QObject
{
    Q_OBJECT

private slots:
    void arhivaPierdutaSubProgramInceputaDinNou_data();
    void arhivaPierdutaSubProgramInceputaDinNou();
    void oprireInTimpulCrearii();
    void versiuniPastrateDupaDiscPlin();
    void jurnalMarginitPeDiscDe3MB();
};

void TestArhivaLocul::arhivaPierdutaSubProgramInceputaDinNou_data()
{
    QTest::addColumn<QString>("fel");
    QTest::addColumn<bool>("pastratAltul"); // a file found at the archive's place is kept aside
    QTest::addColumn<int>("fiseDupa");      // evaluations in the archive at its place afterwards
    QTest::newRow("folderul sters") << "folder" << false << 1;
    QTest::newRow("fisierul redenumit") << "redenumit" << false << 1;
    QTest::newRow("fisierul inlocuit") << "inlocuit" << true << 1;
    // The file is still the archive: the other evaluation in it stays.
    QTest::newRow("jurnalul sters") << "jurnal" << false << 2;
}

// The evaluation on screen goes on being saved after its archive was taken from under the
// program: the program says so once, naming the file, and the archive at its place holds
// the evaluation whole with every version of it.
void TestArhivaLocul::arhivaPierdutaSubProgramInceputaDinNou()
{
    QFETCH(QString, fel);
    QFETCH(bool, pastratAltul);
    QFETCH(int, fiseDupa);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("velmora"));
    const QString c = folder + QStringLiteral("/arhiva.sqlite");
    FisaArhivata f = Completa();
    {
        ArhivaInFundal fundal;
        fundal.deschide(c, OptiuniArhiva::Program());
        QSignalSpy repornita(&fundal, &ArhivaInFundal::arhivaRepornita);
        QSignalSpy esecuri(&fundal, &ArhivaInFundal::scriereEsuata);
        FisaArhivata alta = Completa(QStringLiteral("Alta"));
        fundal.scrie(alta);
        Salvare(f, 1);
        fundal.scrie(f, true);
        fundal.goleste();

        if (fel == QLatin1String("folder")) {
            QVERIFY(QDir(folder).removeRecursively());
        } else if (fel == QLatin1String("redenumit")) {
            QVERIFY(QFile::rename(c, folder + QStringLiteral("/alt-nume.sqlite")));
        } else if (fel == QLatin1String("inlocuit")) {
            QVERIFY(QFile::rename(c, folder + QStringLiteral("/alt-nume.sqlite")));
            QFile inlocuitor(c);
            QVERIFY(inlocuitor.open(QIODevice::WriteOnly));
            inlocuitor.write("altceva");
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
        QVERIFY2(!mesaj.contains(f.nume), qPrintable(mesaj));
    }
    QCOMPARE(Deoparte(folder).size(), pastratAltul ? 1 : 0);
    if (pastratAltul) {
        QFile gasit(folder + QLatin1Char('/') + Deoparte(folder).first());
        QVERIFY(gasit.open(QIODevice::ReadOnly));
        QCOMPARE(gasit.readAll(), QByteArray("altceva"));
    }
    const Pastrata p = Citeste(c, f.uid);
    QVERIFY(p.fisa);
    QCOMPARE(FaraId(*p.fisa), FaraId(f));
    QCOMPARE(p.fise, fiseDupa);
    QCOMPARE(p.versiuni.size(), 2);
    QCOMPARE(p.versiuni[0].nr, 1);
    QCOMPARE(p.versiuni[0].cale, QStringLiteral("/fise/1.rtf"));
    QCOMPARE(p.versiuni[1].cale, QStringLiteral("/fise/2.rtf"));
    // Each as it was saved: the first one from the file that is gone.
    QCOMPARE(p.versiuni[0].continut.evenimente.size(), f.evenimente.size() - 1);
    QCOMPARE(p.versiuni[1].continut.evenimente, f.evenimente);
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
