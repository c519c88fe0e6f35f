// A crash leaves no core file with a child's data: the real program, killed with an
// evaluation in memory.
#include "CaiTest.h"
#include "FiseArhiva.h"
#include "FisiereTest.h"
#include "archive/Arhiva.h"
#include "archive/records/LocatieArhiva.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <signal.h>

namespace
{

using FisiereTest::Continut;

using FiseArhiva::Completa;

} // namespace

class TestFaraCore : public QObject
{
    Q_OBJECT

private:
    // Holds the archive, the settings and any core file, and is deleted together with the test
    // object.
    QTemporaryDir m_dir;
    QString cale(const QString& nume) const { return m_dir.filePath(nume); }
    QString arhivaCu(const FisaArhivata& fisa);

private slots:
    void faraFisierCoreLaPrabusire();
};

QString TestFaraCore::arhivaCu(const FisaArhivata& fisa)
{
    // The child process gets the "date" folder as its XDG_DATA_HOME, so this has to be the path
    // where the program looks for its archive.
    const QString c = cale(QStringLiteral("date/velmora/arhiva.sqlite"));
    // A local object, so the archive is closed again before the program starts and opens it.
    Arhiva arhiva(c, OptiuniArhiva::Scriere());
    FisaArhivata f = fisa;
    arhiva.scrie(f);
    return c;
}

// The real program, with an evaluation taken up from its archive, killed by SIGABRT
// under a core limit raised to unlimited in a folder where the kernel writes cores:
// no core file. A process without the protection, killed the same way, shows that
// a core would be written there.
void TestFaraCore::faraFisierCoreLaPrabusire()
{
    const QString tipar =
        QString::fromLatin1(Continut(QStringLiteral("/proc/sys/kernel/core_pattern"))).trimmed();
    // A pattern starting with "|" hands the core to another program and one with a "/" names a
    // folder. Only a plain name such as "core.%p" puts the file in the process's working folder.
    const bool coreInFolder = !tipar.startsWith(QLatin1Char('|')) && !tipar.contains(QLatin1Char('/'));
    const QString lucru = cale(QStringLiteral("lucru"));
    QVERIFY(QDir().mkpath(lucru));
    const auto cores = [&] {
        // Besides "core*", looks for the fixed text before the first "%" of the pattern: "dump-%p"
        // gives "dump-*".
        return QDir(lucru).entryList(
            {QStringLiteral("core*"), tipar.section(QLatin1Char('%'), 0, 0) + QLatin1Char('*')}, QDir::Files);
    };
    const auto porneste = [&](QProcess& p, const QString& program, const QStringList& argumente) {
        QProcessEnvironment mediu = QProcessEnvironment::systemEnvironment();
        mediu.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        mediu.insert(QStringLiteral("XDG_DATA_HOME"), cale(QStringLiteral("date")));
        mediu.insert(QStringLiteral("XDG_CONFIG_HOME"), cale(QStringLiteral("config")));
        mediu.insert(QStringLiteral("XDG_DATA_DIRS"), cale(QStringLiteral("nicaieri")));
        p.setProcessEnvironment(mediu);
        p.setWorkingDirectory(lucru);
        // The shell raises the limit, then exec replaces it with the program, which inherits the
        // limit and keeps the process id. The signal sent to processId() thus reaches the program
        // and not a shell. The first argument after the script becomes $0, the rest "$@". If the
        // limit cannot be raised, the program is not run.
        p.start(QStringLiteral("/bin/sh"),
                QStringList{QStringLiteral("-c"), QStringLiteral("ulimit -c unlimited && exec \"$0\" \"$@\""),
                            program} +
                    argumente);
        return p.waitForStarted();
    };

    if (coreInFolder) {
        QProcess martor;
        QVERIFY(porneste(martor, QStringLiteral("/bin/sleep"), {QStringLiteral("60")}));
        // waitForStarted() only tells that the shell runs. The pause gives it time to become
        // sleep.
        QTest::qWait(300);
        ::kill(pid_t(martor.processId()), SIGABRT);
        QVERIFY(martor.waitForFinished(30000));
        QVERIFY2(QTest::qWaitFor([&] { return !cores().isEmpty(); }, 10000),
                 "a process without the protection wrote no core file here");
        // The witness's core files must go, or the last check would take them for the program's.
        for (const QString& c : cores())
            QFile::remove(QDir(lucru).filePath(c));
    }

    // The evaluation the program offers to continue at its start.
    QByteArray resc = Continut(CaiTest::Cale("VELMORA_BUILD_DIR", "/resc.dat"));
    QVERIFY(resc != "<lipsa>");
    FisaArhivata fisa = Completa(QStringLiteral("Secret"));
    // The sheet must carry the hash of the same questionnaire file that lies beside the built
    // program.
    fisa.sha256Chestionar = FiseArhiva::Sha256(resc);
    const QString arhiva = arhivaCu(fisa);
    const QUuid uid = fisa.uid;

    QProcess program;
    QVERIFY(porneste(program, CaiTest::Cale("VELMORA_BUILD_DIR", "/velmora"), {}));
    // The lock file of the sheet is the sign that the program holds the evaluation. Killed before
    // that, it would have no child's data to leave behind.
    const bool aLuatFisa =
        QTest::qWaitFor([&] { return QFileInfo::exists(CaleLacatFisa(arhiva, uid)); }, 30000);
    // Read while the process is alive, because its /proc entry goes away once it has ended.
    const QString limite =
        QString::fromLatin1(Continut(QStringLiteral("/proc/%1/limits").arg(program.processId())));
    ::kill(pid_t(program.processId()), SIGABRT);
    QVERIFY(program.waitForFinished(30000));
    QVERIFY2(aLuatFisa, "the program did not take up the evaluation");
    // Both the soft and the hard limit must be 0. The shell had set them to unlimited, so the
    // program itself lowered them.
    QVERIFY2(QRegularExpression(QStringLiteral("Max core file size\\s+0\\s+0")).match(limite).hasMatch(),
             qPrintable(limite));
    if (!coreInFolder)
        QSKIP(qPrintable(QStringLiteral("core_pattern '%1' does not write to the working folder: only the "
                                        "limits were checked")
                             .arg(tipar)));
    // A file that should not appear cannot be waited for, so a late one gets a fixed second to
    // show up.
    QTest::qWait(1000);
    QCOMPARE(cores(), QStringList());
}

QTEST_GUILESS_MAIN(TestFaraCore)
#include "test_fara_core.moc"
