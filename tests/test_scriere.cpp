#include "FisiereTest.h"
#include "files/ScriereAtomica.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

// The checked atomic write under the files that hold the user's work: the reason given for each
// way a write fails, and nothing half-written left behind.
class TestScriere : public QObject
{
    Q_OBJECT

private slots:
    void scriereReusita();
    void motivulEsecului_data();
    void motivulEsecului();
};

namespace
{

using FisiereTest::Continut;

// A short write counts as failure too; the file is closed when fisier goes out of scope.
bool ScrieFisier(const QString& cale, const QByteArray& continut)
{
    QFile fisier(cale);
    return fisier.open(QIODevice::WriteOnly) && fisier.write(continut) == continut.size();
}

// Hidden entries are listed so that a leftover dot file shows, and sorting by name lets two
// listings be compared.
QStringList Intrari(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

void TestScriere::scriereReusita()
{
    QTemporaryDir dir;
    const QString cale = dir.filePath(QStringLiteral("fisa.rtf"));
    // The old content is far longer than "nou": an overwrite in place without truncation would
    // leave a tail of v's.
    QVERIFY(ScrieFisier(cale, QByteArray(100000, 'v')));
    const RezultatScriere rezultat = ScrieAtomic(cale, "nou");
    QVERIFY(rezultat.reusit);
    QCOMPARE(rezultat.motiv, QString());
    QCOMPARE(Continut(cale), QByteArray("nou"));
    QCOMPARE(Intrari(dir.path()), QStringList{QStringLiteral("fisa.rtf")});
}

void TestScriere::motivulEsecului_data()
{
    QTest::addColumn<QString>("relativ"); // "" for no name at all
    QTest::addColumn<QString>("motiv");
    QTest::addColumn<bool>("doarFaraRoot"); // root writes past permissions

    QTest::newRow("fara nume") << ""
                               << "nu a fost dat niciun nume de fisier" << false;
    QTest::newRow("folder inexistent") << "nu_exista/fisa.rtf"
                                       << "folderul nu exista" << false;
    // The parent here, fisier.txt/sub, cannot exist; in the next row the parent is the file
    // itself.
    QTest::newRow("sub un fisier") << "fisier.txt/sub/fisa.rtf"
                                   << "folderul nu exista" << false;
    QTest::newRow("fisier in loc de folder") << "fisier.txt/fisa.rtf"
                                             << "este un fisier, nu un folder" << false;
    QTest::newRow("cale de folder") << "folder"
                                    << "exista deja un folder cu acest nume" << false;
    // 304 characters, over the 255 bytes that common Linux file systems allow for a name.
    QTest::newRow("nume prea lung") << QString(300, QLatin1Char('n')) + QStringLiteral(".rtf")
                                    << "numele fisierului este prea lung" << false;
    // A rename needs rights on the folder only, so a read-only target has to be refused by an
    // explicit check.
    QTest::newRow("fisier protejat la scriere") << "protejat.rtf"
                                                << "fisierul existent este protejat la scriere" << true;
    QTest::newRow("folder fara drept de scriere") << "folder_protejat/fisa.rtf"
                                                  << "nu aveti dreptul sa scrieti in acest folder" << true;
}

void TestScriere::motivulEsecului()
{
    QFETCH(QString, relativ);
    QFETCH(QString, motiv);
    QFETCH(bool, doarFaraRoot);
    if (doarFaraRoot && geteuid() == 0)
        QSKIP("running as root: permissions do not stop root from writing");

    QTemporaryDir dir;
    QVERIFY(ScrieFisier(dir.filePath(QStringLiteral("fisier.txt")), "continut"));
    QVERIFY(ScrieFisier(dir.filePath(QStringLiteral("protejat.rtf")), "vechi"));
    QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("protejat.rtf")), QFile::ReadOwner));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder_protejat")));
    const QString protejat = dir.filePath(QStringLiteral("folder_protejat"));
    // Without the write right the folder can be entered and listed, but no entry can be created in
    // it.
    QVERIFY(QFile::setPermissions(protejat, QFile::ReadOwner | QFile::ExeOwner));
    const QStringList inainte = Intrari(dir.path());

    // Joined to the folder, an empty name would give the folder's own path instead of no path.
    const QString cale = relativ.isEmpty() ? QString() : dir.filePath(relativ);
    const RezultatScriere rezultat = ScrieAtomic(cale, "nou");
    // Restored before the first check, because a failing QVERIFY leaves the slot at once.
    QFile::setPermissions(protejat, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QVERIFY(!rezultat.reusit);
    QVERIFY2(rezultat.motiv.startsWith(QStringLiteral("Fisierul '%1' nu a putut fi scris: ").arg(cale)),
             qPrintable(rezultat.motiv));
    QVERIFY2(rezultat.motiv.endsWith(motiv + QLatin1Char('.')), qPrintable(rezultat.motiv));
    // Nothing half-written is left behind, and what was there is untouched.
    QCOMPARE(Intrari(dir.path()), inainte);
    // The listing above covers the top level only, so the subfolders are looked at separately.
    QVERIFY(Intrari(dir.filePath(QStringLiteral("folder"))).isEmpty());
    QVERIFY(Intrari(protejat).isEmpty());
    QCOMPARE(Continut(dir.filePath(QStringLiteral("fisier.txt"))), QByteArray("continut"));
    QCOMPARE(Continut(dir.filePath(QStringLiteral("protejat.rtf"))), QByteArray("vechi"));
}

QTEST_GUILESS_MAIN(TestScriere)
#include "test_scriere.moc"
