// The archive after what a kill or a damaged disk leaves in its file: a journal to be rolled back
// by whichever program or tool opens it first, pages and records overwritten by hand, an archive
// cut to nothing. After each, every evaluation committed before is kept (in the archive, in the
// set moved aside or in a copy) and the user is told.
#include "CaiTest.h"
#include "DiscMic.h"
#include "FiseArhiva.h"
#include "FisiereTest.h"
#include "ProgrameArhiva.h"
#include "archive/Arhiva.h"
#include "archive/ArhivaInFundal.h"
#include "archive/local/CopieArhiva.h"
#include "archive/records/LocatieArhiva.h"
#include "archive/records/SumeArhiva.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>

namespace
{

using FisiereTest::Continut;

using ProgrameArhiva::Rezultat;

Rezultat Unealta(const QString& arhiva, const QStringList& argumente)
{
    return ProgrameArhiva::Ruleaza(CaiTest::Cale("VELMORA_ARHIVA_EXE"),
                                   QStringList{QStringLiteral("--db"), arhiva} + argumente);
}

qint64 Marime(const QString& cale)
{
    return QFileInfo(cale).size();
}

// An archive as the second version of the program wrote it, with a rollback journal (the file
// the fixture's statements make).
void IncarcaSql(const QString& fixtura, const QString& cale)
{
    QFile sql(fixtura);
    QVERIFY(sql.open(QIODevice::ReadOnly));
    QVERIFY(QDir().mkpath(QFileInfo(cale).absolutePath()));
    {
        QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixtura"));
        bd.setDatabaseName(cale);
        QVERIFY(bd.open());
        for (QString instructiune : QString::fromUtf8(sql.readAll()).split(QStringLiteral(";\n"))) {
            instructiune.remove(
                QRegularExpression(QStringLiteral("^--[^\n]*\n"), QRegularExpression::MultilineOption));
            if (!instructiune.trimmed().isEmpty())
                QVERIFY2(QSqlQuery(bd).exec(instructiune), qPrintable(instructiune.left(80)));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixtura"));
}

// Overwrites whole pages of the file with random bytes (the first page, the header, is left when
// more than one is damaged), spread over the file, as a failing disk would.
bool StricaPagini(const QString& cale, int pagini)
{
    constexpr qint64 kPagina = 4096;
    QFile f(cale);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const qint64 total = f.size() / kPagina;
    if (total < pagini + 2)
        return false;
    QRandomGenerator aleator{quint32(pagini)};
    for (int i = 0; i < pagini; ++i) {
        const qint64 pagina = pagini == 1 ? total / 2 : 1 + i * (total - 1) / pagini;
        QByteArray gunoi(kPagina, Qt::Uninitialized);
        aleator.fillRange(reinterpret_cast<quint32*>(gunoi.data()), int(kPagina / 4));
        if (!f.seek(pagina * kPagina) || f.write(gunoi) != kPagina)
            return false;
    }
    return f.flush();
}

// Flips 16 bytes of the file where the text marcaj is (its only place), as a bad sector would.
bool Inverseaza16Octeti(const QString& cale, const QByteArray& marcaj)
{
    QFile f(cale);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const QByteArray tot = f.readAll();
    const qsizetype unde = tot.indexOf(marcaj);
    if (unde < 0 || tot.indexOf(marcaj, unde + 1) >= 0 || marcaj.size() < 16)
        return false;
    QByteArray octeti = tot.mid(unde, 16);
    for (char& c : octeti)
        c = char(c ^ 0x01);
    return f.seek(unde) && f.write(octeti) == 16 && f.flush();
}

// Overwrites every page of one table of a closed archive (dbstat names them), as a disk failing
// under it would.
bool StricaTabela(const QString& cale, const char* tabela)
{
    QList<qint64> pagini;
    {
        QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pagini"));
        bd.setDatabaseName(cale);
        QSqlQuery q(bd);
        if (bd.open() && q.prepare(QStringLiteral("SELECT pageno FROM dbstat WHERE name = ?"))) {
            q.addBindValue(QString::fromLatin1(tabela));
            if (q.exec())
                while (q.next())
                    pagini.append(q.value(0).toLongLong());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("pagini"));
    QFile f(cale);
    if (pagini.size() < 5 || !f.open(QIODevice::ReadWrite))
        return false;
    for (qint64 pagina : pagini)
        if (!f.seek((pagina - 1) * 4096) || f.write(QByteArray(4096, '\x5a')) != 4096)
            return false;
    return f.flush();
}

bool CopiazaSetul(const QString& din, const QString& in)
{
    if (!QDir().mkpath(QFileInfo(in).absolutePath()))
        return false;
    for (const QString& sufix : {QString(), QStringLiteral("-journal")})
        if (QFileInfo::exists(din + sufix) && !QFile::copy(din + sufix, in + sufix))
            return false;
    return true;
}

} // namespace

class TestArhivaDeteriorata : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString cale(const QString& nume) const { return m_dir->filePath(nume); }
    QString migrareOprita(QByteArray& lista, QByteArray& continut);

private slots:
    void init();
    void cleanup();

    void jurnalulMigrariiOpriteIntorsDeOrice_data();
    void jurnalulMigrariiOpriteIntorsDeOrice();
    void jurnalulPeUnDiscProtejatSpuneMotivul();

    void deteriorataLaDeschidereMutataCuCopiaOferita_data();
    void deteriorataLaDeschidereMutataCuCopiaOferita();

    void fisaStricataNumitaSiSarita_data();
    void fisaStricataNumitaSiSarita();
    void sumaCuprindeFiecareCamp_data();
    void sumaCuprindeFiecareCamp();
    void sumeleUrmeazaFiecareScriere();
    void sumeleDateArhivelorVechi();
    void scriereaGasesteDeteriorarea();
    void copiaZileiGasesteDeteriorarea();
};

void TestArhivaDeteriorata::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    qunsetenv("VELMORA_ARHIVA");
    qputenv("XDG_DATA_HOME", QFile::encodeName(cale(QStringLiteral("date"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(cale(QStringLiteral("config"))));
    QVERIFY(QDir().mkpath(cale(QStringLiteral("config"))));
}

void TestArhivaDeteriorata::cleanup()
{
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
}

// An archive of the second version killed while the program brought it up to date, its rollback
// journal hot and half of the changes in the file; lista and continut are its list and its file
// as they were before.
QString TestArhivaDeteriorata::migrareOprita(QByteArray& lista, QByteArray& continut)
{
    const QString veche = cale(QStringLiteral("v2/arhiva.sqlite"));
    IncarcaSql(CaiTest::Cale("VELMORA_TEST_DATA", "/arhiva-v2.sql"), veche);
    if (QTest::currentTestFailed())
        return veche;
    const Rezultat inainte = Unealta(veche, {QStringLiteral("list")});
    [&] { QCOMPARE(inainte.cod, 0); }();
    lista = inainte.iesire;
    continut = Continut(veche);
    [&] {
        QVERIFY(ProgrameArhiva::OpresteCand(CaiTest::Cale("VELMORA_TINE_EXE"),
                                            {veche, QStringLiteral("migrare")}, [](QProcess& p) {
                                                p.waitForReadyRead(50);
                                                return p.peek(16).contains("GATA");
                                            }));
        QVERIFY(Marime(veche + QStringLiteral("-journal")) > 0);
        QVERIFY2(Continut(veche) != continut, "migrarea oprita nu a atins fisierul");
    }();
    return veche;
}

void TestArhivaDeteriorata::jurnalulMigrariiOpriteIntorsDeOrice_data()
{
    QTest::addColumn<QStringList>("comanda"); // velmora-arhiva's, or the program's opening
    QTest::addColumn<QByteArray>("spune");    // what it prints
    QTest::newRow("check") << QStringList{"check"} << QByteArray("este intreaga");
    QTest::newRow("list") << QStringList{"list"} << QByteArray("neterminata");
    QTest::newRow("export") << QStringList{"export", "EXPORT"} << QByteArray("Au fost exportate 4 fise");
    QTest::newRow("backup") << QStringList{"backup"} << QByteArray("arhiva-copie-");
    QTest::newRow("chestionare") << QStringList{"chestionare"} << QByteArray("4 fise");
    QTest::newRow("programul") << QStringList{} << QByteArray();
}

// The migration killed (above): each tool rolls the journal back and does its work, never
// refusing for a reason that is not the real one; the evaluations are those committed before.
void TestArhivaDeteriorata::jurnalulMigrariiOpriteIntorsDeOrice()
{
    QFETCH(QStringList, comanda);
    QFETCH(QByteArray, spune);
    QByteArray listaInainte, continutInainte;
    const QString veche = migrareOprita(listaInainte, continutInainte);
    if (QTest::currentTestFailed())
        return;
    const QString arhiva = cale(QStringLiteral("a/arhiva.sqlite"));
    QVERIFY(CopiazaSetul(veche, arhiva));
    if (comanda.isEmpty()) {
        Arhiva program(arhiva, OptiuniArhiva::Program());
        QCOMPARE(program.iduri().size(), 4);
    } else {
        comanda.replaceInStrings(QStringLiteral("EXPORT"), cale(QStringLiteral("export.json")));
        const Rezultat r = Unealta(arhiva, comanda);
        QVERIFY2(r.cod == 0, r.erori.constData());
        QVERIFY2(r.iesire.contains(spune), r.iesire.constData());
    }
    QVERIFY(!QFileInfo::exists(arhiva + QStringLiteral("-journal")));
    const Rezultat dupa = Unealta(arhiva, {QStringLiteral("list")});
    QVERIFY2(dupa.cod == 0, dupa.erori.constData());
    QCOMPARE(dupa.iesire, listaInainte);
    // A tool that reads leaves the file as the last commit left it, byte for byte: rolled back,
    // not brought up to date.
    if (!comanda.isEmpty())
        QVERIFY(Continut(arhiva) == continutInainte);
}

// On a disk that can't be written the journal can't be rolled back: the tools say so, naming the
// journal, not the working files of a reading.
void TestArhivaDeteriorata::jurnalulPeUnDiscProtejatSpuneMotivul()
{
    QByteArray lista, continut;
    const QString veche = migrareOprita(lista, continut);
    if (QTest::currentTestFailed())
        return;
    DiscMic disc(QStringLiteral("size=3m"));
    CERE_DISC(disc);
    const QString arhiva = disc.cale(QStringLiteral("arhiva.sqlite"));
    QVERIFY(CopiazaSetul(veche, arhiva));
    QCOMPARE(QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"),
                                                         QFileInfo(arhiva).absolutePath()}),
             0);
    for (const char* comanda : {"list", "check", "backup"}) {
        const Rezultat r = Unealta(arhiva, {QString::fromLatin1(comanda)});
        QVERIFY2(r.cod != 0, comanda);
        QVERIFY2(r.erori.contains("a lasat jurnalul '" + QFile::encodeName(arhiva) + "-journal'"),
                 r.erori.constData());
        QVERIFY2(r.erori.contains("nu permite scrierea"), r.erori.constData());
        QVERIFY2(!r.erori.contains("-wal, -shm"), r.erori.constData());
    }
    QCOMPARE(Marime(arhiva + QStringLiteral("-journal")), Marime(veche + QStringLiteral("-journal")));
}

void TestArhivaDeteriorata::deteriorataLaDeschidereMutataCuCopiaOferita_data()
{
    QTest::addColumn<int>("pagini"); // overwritten; -1 cuts the file to nothing
    QTest::newRow("1 pagina") << 1;
    QTest::newRow("5 pagini") << 5;
    QTest::newRow("40 de pagini") << 40;
    QTest::newRow("0 octeti") << -1;
}

// The program's archive damaged by hand on a day without a copy, yesterday's copy sound: the
// opening reads it through, moves it aside whole (the set under one name, byte for byte as it
// was) and starts a new one, never silently; the newest good copy is found, and put in place it
// gives back every evaluation it holds, no empty archive left beside.
void TestArhivaDeteriorata::deteriorataLaDeschidereMutataCuCopiaOferita()
{
    QFETCH(int, pagini);
    const QString arhiva = CaleImplicitaArhiva();
    QStringList nume;
    {
        Arhiva a(arhiva, OptiuniArhiva::Program());
        for (int i = 0; i < 40; ++i) {
            FisaArhivata f = FiseArhiva::Completa(QStringLiteral("Copil %1").arg(i));
            a.scrie(f);
            FiseArhiva::PasSalvat(f, i);
            a.scrie(f, true);
            nume.append(f.nume);
        }
    }
    const QDateTime ieri = QDateTime::currentDateTime().addDays(-1);
    const QString copie = FaCopie(arhiva, FolderCopiiSiguranta(), ieri);
    // A worse copy, older: never offered before the newest good one.
    FaCopie(arhiva, FolderCopiiSiguranta(), ieri.addDays(-1));
    if (pagini < 0)
        QVERIFY(QFile::resize(arhiva, 0));
    else
        QVERIFY(StricaPagini(arhiva, pagini));
    const QByteArray stricata = Continut(arhiva);

    ArhivaInFundal fundal;
    fundal.deschide(arhiva, OptiuniArhiva::Program());
    QVERIFY2(!fundal.caleMutata().isEmpty(), "arhiva deteriorata a fost folosita");
    QVERIFY2(fundal.mesajMutare().contains(QStringLiteral("era deteriorata")),
             qPrintable(fundal.mesajMutare()));
    QVERIFY(fundal.mesajMutare().contains(fundal.caleMutata()));
    QCOMPARE(Continut(fundal.caleMutata()), stricata);
    QVERIFY(!QFileInfo::exists(arhiva + QStringLiteral("-journal")));
    const CopieGasita oferita = UltimaCopieBuna(arhiva);
    QCOMPARE(oferita.cale, copie);
    QCOMPARE(oferita.moment.toString(QStringLiteral("dd.MM.yyyy hh:mm")),
             ieri.toString(QStringLiteral("dd.MM.yyyy hh:mm")));

    fundal.folosesteCopia(oferita.cale);
    QStringList dupa;
    fundal.executa([&](Arhiva& a) {
        for (const FisaArhivata& f : a.toate())
            dupa.append(f.nume);
    });
    QCOMPARE(dupa, nume);
    // Beside the archive: the damaged set only (with its journal files, if any), not the empty
    // archive started in its place.
    const QStringList alaturi = QDir(QFileInfo(arhiva).absolutePath())
                                    .entryList({QStringLiteral("arhiva-*")}, QDir::Files | QDir::Hidden);
    for (const QString& n : alaturi)
        QVERIFY2(n.startsWith(QFileInfo(fundal.caleMutata()).fileName()), qPrintable(alaturi.join(' ')));
}

void TestArhivaDeteriorata::fisaStricataNumitaSiSarita_data()
{
    QTest::addColumn<bool>("versiune"); // the bytes are in a saved version, not in the record
    QTest::newRow("16 octeti intr-o fisa") << false;
    QTest::newRow("16 octeti intr-o versiune") << true;
}

// 16 bytes flipped in one record's text (or in a saved version), where SQLite's own checks do
// not look: check names it and leaves the archive in place, show refuses it naming it, the
// program's reading refuses it, export leaves it out with a count and exports the rest, the
// list goes on; the copy taken before has it whole.
void TestArhivaDeteriorata::fisaStricataNumitaSiSarita()
{
    QFETCH(bool, versiune);
    const QString arhiva = cale(QStringLiteral("a/arhiva.sqlite"));
    const QByteArray marcaj = "Strada Marcajului 17, bloc M, scara 3";
    qint64 stricata = 0;
    {
        Arhiva a(arhiva, OptiuniArhiva::Program());
        for (int i = 0; i < 30; ++i) {
            FisaArhivata f = FiseArhiva::Completa(QStringLiteral("Copil %1").arg(i));
            if (i == 17 && versiune)
                f.adresa = QString::fromLatin1(marcaj);
            a.scrie(f);
            FiseArhiva::PasSalvat(f, i);
            a.scrie(f, true);
            if (i == 17) {
                stricata = f.id;
                // The text lives in one place only: the version kept at the save, or the record.
                f.adresa = versiune ? QStringLiteral("Alta adresa") : QString::fromLatin1(marcaj);
                a.scrie(f);
            }
        }
    }
    const QString copie = FaCopie(arhiva, FolderCopiiSiguranta(), QDateTime::currentDateTime().addDays(-1));
    QVERIFY(Inverseaza16Octeti(arhiva, marcaj));
    const QString id = QString::number(stricata);

    const Rezultat verificare = Unealta(arhiva, {QStringLiteral("check")});
    QCOMPARE(verificare.cod, 3);
    const QByteArray numita = versiune ? "versiunea 1 a fisei " + id.toLatin1() + " este deteriorata"
                                       : "fisa " + id.toLatin1() + " este deteriorata";
    QVERIFY2(verificare.erori.contains(numita), verificare.erori.constData());
    QVERIFY2(verificare.erori.contains(versiune ? "are 0 fise si 1 versiuni deteriorate"
                                                : "are 1 fise si 0 versiuni deteriorate"),
             verificare.erori.constData());
    QVERIFY(QFileInfo::exists(arhiva));
    QVERIFY(QDir(QFileInfo(arhiva).absolutePath()).entryList({QStringLiteral("*deteriorata*")}).isEmpty());

    const Rezultat arata = Unealta(arhiva, {QStringLiteral("show"), id});
    QCOMPARE(arata.cod, versiune ? 0 : 3);
    if (!versiune) {
        QVERIFY2(arata.erori.contains(numita), arata.erori.constData());
        Arhiva program(arhiva, OptiuniArhiva::Program());
        QVERIFY(FiseArhiva::Mesaj([&] { program.citeste(stricata); }).contains(QString::fromLatin1(numita)));
    }
    const Rezultat lista = Unealta(arhiva, {QStringLiteral("list")});
    QCOMPARE(lista.cod, 0);
    QCOMPARE(lista.iesire.count('\n'), 30);

    const QString json = cale(QStringLiteral("export.json"));
    const Rezultat exportul = Unealta(arhiva, {QStringLiteral("export"), json});
    QCOMPARE(exportul.cod, 3);
    QVERIFY2(exportul.iesire.contains(versiune ? "Au fost exportate 30 fise" : "Au fost exportate 29 fise"),
             exportul.iesire.constData());
    QVERIFY2(exportul.erori.contains(versiune ? "Au fost sarite 0 fise si 1 versiuni deteriorate"
                                              : "Au fost sarite 1 fise si 0 versiuni deteriorate"),
             exportul.erori.constData());
    QVERIFY2(exportul.erori.contains(numita), exportul.erori.constData());
    // What was exported imports whole into another archive.
    const QString alta = cale(QStringLiteral("b/arhiva.sqlite"));
    const Rezultat import = Unealta(alta, {QStringLiteral("import"), json});
    QVERIFY2(import.cod == 0, import.erori.constData());
    QCOMPARE(Unealta(alta, {QStringLiteral("check")}).cod, 0);
    // The copy taken before the damage has it whole.
    QCOMPARE(Unealta(copie, {QStringLiteral("check")}).cod, 0);
}

// Every way a record's row changes keeps its sum with it: steps, saves, a link, a deletion that
// relinks the child's chain, an import.
using Schimbare = std::function<void(FisaArhivata&)>;

// A record's sum stands for all of it: a change to any field, however small, is a record
// that was not written so; only the id, which an import may give anew, is left out.
void TestArhivaDeteriorata::sumaCuprindeFiecareCamp_data()
{
    QTest::addColumn<Schimbare>("schimba");
    QTest::addColumn<bool>("alta");
    const auto rand = [](const char* nume, bool alta, Schimbare schimba) {
        QTest::newRow(nume) << schimba << alta;
    };
    rand("id", false, [](FisaArhivata& f) { f.id += 7; });
    rand("uid", true, [](FisaArhivata& f) { f.uid = QUuid::createUuid(); });
    rand("anterioara", true, [](FisaArhivata& f) { f.anterioara = QUuid::createUuid(); });
    rand("creata", true, [](FisaArhivata& f) { f.creata = f.creata.addMSecs(1); });
    rand("modificata", true, [](FisaArhivata& f) { f.modificata = f.modificata.addMSecs(1); });
    rand("schimbata", true, [](FisaArhivata& f) { f.schimbata = f.modificata; });
    rand("stare", true, [](FisaArhivata& f) { f.stare = StareFisa::Salvata; });
    rand("inchisa", true, [](FisaArhivata& f) { f.inchisa = true; });
    rand("nume", true, [](FisaArhivata& f) { f.nume += QLatin1Char('x'); });
    rand("prenume", true, [](FisaArhivata& f) { f.prenume.chop(1); });
    rand("varsta", true, [](FisaArhivata& f) { f.varsta = QStringLiteral("7"); });
    rand("adresa", true, [](FisaArhivata& f) { f.adresa.replace(QLatin1Char('5'), QLatin1Char('6')); });
    rand("tip", true, [](FisaArhivata& f) { f.tipHandicap += QLatin1Char(' '); });
    rand("completator", true, [](FisaArhivata& f) { f.numeCompletator = f.numeCompletator.toUpper(); });
    rand("functia", true, [](FisaArhivata& f) { f.functiaLocMunca.clear(); });
    rand("data", true, [](FisaArhivata& f) { f.dataCompletarii = QStringLiteral("15.03.2026"); });
    // Two texts side by side: a byte moved from one into the next is another record.
    rand("granita intre texte", true, [](FisaArhivata& f) {
        f.nume += f.prenume.front();
        f.prenume.remove(0, 1);
    });
    rand("chestionar", true, [](FisaArhivata& f) { f.sha256Chestionar[0] = QLatin1Char('0'); });
    rand("sectiunea curenta", true, [](FisaArhivata& f) { ++f.sectiuneCurenta; });
    rand("intrebarea curenta", true, [](FisaArhivata& f) { ++f.intrebareCurenta; });
    rand("titlu", true, [](FisaArhivata& f) { f.sectiuni[3].titlu += QLatin1Char('.'); });
    rand("punctata", true, [](FisaArhivata& f) { f.sectiuni[6].punctata = true; });
    rand("punctaj", true, [](FisaArhivata& f) { ++f.sectiuni[0].punctaj; });
    rand("punctaj maxim", true, [](FisaArhivata& f) { ++f.sectiuni[0].punctajMaxim; });
    rand("procent", true,
         [](FisaArhivata& f) { f.sectiuni[1].procent = std::nextafter(f.sectiuni[1].procent, 200.0f); });
    rand("intrebarea sectiunii", true, [](FisaArhivata& f) { ++f.sectiuni[2].intrebareCurenta; });
    rand("un raspuns", true, [](FisaArhivata& f) { f.sectiuni[7].variante[20] ^= 1; });
    rand("un raspuns mai putin", true, [](FisaArhivata& f) { f.sectiuni[7].variante.removeLast(); });
    rand("o sectiune mai putin", true, [](FisaArhivata& f) { f.sectiuni.removeLast(); });
    rand("tipul evenimentului", true, [](FisaArhivata& f) { f.evenimente[0].tip = TipEveniment::Tiparire; });
    rand("momentul evenimentului", true,
         [](FisaArhivata& f) { f.evenimente[1].moment = f.evenimente[1].moment.addSecs(1); });
    rand("calea", true, [](FisaArhivata& f) { f.evenimente[0].cale += QLatin1Char('x'); });
    rand("imprimanta", true, [](FisaArhivata& f) { f.evenimente[1].imprimanta = QStringLiteral("Alta"); });
    rand("un eveniment mai putin", true, [](FisaArhivata& f) { f.evenimente.removeLast(); });
}

void TestArhivaDeteriorata::sumaCuprindeFiecareCamp()
{
    QFETCH(Schimbare, schimba);
    QFETCH(bool, alta);
    const FisaArhivata fisa = FiseArhiva::Completa();
    FisaArhivata schimbata = fisa;
    schimba(schimbata);
    QCOMPARE(SumaFisei(fisa), SumaFisei(fisa));
    QCOMPARE(SumaFisei(schimbata) != SumaFisei(fisa), alta);
}

void TestArhivaDeteriorata::sumeleUrmeazaFiecareScriere()
{
    const QString arhiva = cale(QStringLiteral("a/arhiva.sqlite"));
    QList<qint64> iduri;
    {
        Arhiva a(arhiva, OptiuniArhiva::Program());
        for (int i = 0; i < 4; ++i) {
            FisaArhivata f = FiseArhiva::Completa(QStringLiteral("Copil %1").arg(i));
            a.scrie(f);
            FiseArhiva::PasSalvat(f, i);
            a.scrie(f, true);
            iduri.append(f.id);
        }
        a.leaga(iduri[1], iduri[0]);
        a.leaga(iduri[2], iduri[1]);
        a.sterge({iduri[1]});
        QCOMPARE(a.citeste(iduri[2])->anterioara, a.citeste(iduri[0])->uid);
    }
    const Rezultat verificare = Unealta(arhiva, {QStringLiteral("check")});
    QVERIFY2(verificare.cod == 0, verificare.erori.constData());
    const QString json = cale(QStringLiteral("export.json"));
    QCOMPARE(Unealta(arhiva, {QStringLiteral("export"), json}).cod, 0);
    const QString alta = cale(QStringLiteral("b/arhiva.sqlite"));
    QCOMPARE(Unealta(alta, {QStringLiteral("import"), json}).cod, 0);
    const Rezultat importata = Unealta(alta, {QStringLiteral("check")});
    QVERIFY2(importata.cod == 0, importata.erori.constData());
}

// An archive made before the sums gets them for every record and version in the step that brings
// it up to date, and checks whole.
void TestArhivaDeteriorata::sumeleDateArhivelorVechi()
{
    const QString arhiva = cale(QStringLiteral("a/arhiva.sqlite"));
    {
        Arhiva a(arhiva, OptiuniArhiva::Program());
        for (int i = 0; i < 3; ++i) {
            FisaArhivata f = FiseArhiva::Completa(QStringLiteral("Copil %1").arg(i));
            a.scrie(f);
            FiseArhiva::PasSalvat(f, i);
            a.scrie(f, true);
        }
    }
    {
        QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("veche"));
        bd.setDatabaseName(arhiva);
        QVERIFY(bd.open());
        for (const char* sql : {"DROP TABLE fise_vechi", "ALTER TABLE chestionare DROP COLUMN din_fise",
                                "ALTER TABLE fise DROP COLUMN suma", "ALTER TABLE versiuni DROP COLUMN suma",
                                "PRAGMA user_version = 6"})
            QVERIFY2(QSqlQuery(bd).exec(QString::fromLatin1(sql)), sql);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("veche"));
    {
        Arhiva a(arhiva, OptiuniArhiva::Program());
        QCOMPARE(a.iduri().size(), 3);
    }
    const Rezultat verificare = Unealta(arhiva, {QStringLiteral("check")});
    QVERIFY2(verificare.cod == 0, verificare.erori.constData());
    QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("noua"));
    bd.setDatabaseName(arhiva);
    QVERIFY(bd.open());
    QSqlQuery q(bd);
    QVERIFY(q.exec(QStringLiteral("SELECT (SELECT count(*) FROM fise WHERE suma IS NULL), "
                                  "(SELECT count(*) FROM versiuni WHERE suma IS NULL), "
                                  "(SELECT count(*) FROM versiuni)")) &&
            q.next());
    QCOMPARE(q.value(0).toInt(), 0);
    QCOMPARE(q.value(1).toInt(), 0);
    QCOMPARE(q.value(2).toInt(), 3);
    q.finish();
    bd.close();
    bd = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("noua"));
}

// Pages of the answers' table overwritten on a day whose copy was made already (the opening does
// not read the file through): the next step that writes there finds it damaged; the archive goes
// aside whole, the evaluation on screen is written whole into a new one at its place, and the
// user is told where the damaged one is.
void TestArhivaDeteriorata::scriereaGasesteDeteriorarea()
{
    const QString arhiva = cale(QStringLiteral("a/arhiva.sqlite"));
    FisaArhivata lucrata;
    {
        Arhiva a(arhiva, OptiuniArhiva::Program());
        for (int i = 0; i < 40; ++i) {
            FisaArhivata f = FiseArhiva::Completa(QStringLiteral("Copil %1").arg(i));
            a.scrie(f);
            lucrata = f;
        }
    }
    QVERIFY(StricaTabela(arhiva, "raspunsuri"));
    const QByteArray stricata = Continut(arhiva);

    Arhiva a(arhiva, OptiuniArhiva::Program());
    FiseArhiva::Pas(lucrata, 3);
    a.scrie(lucrata);
    const QString mesaj = a.iaMesajRepornire();
    QVERIFY2(mesaj.contains(QStringLiteral("are pagini deteriorate")), qPrintable(mesaj));
    const QStringList deoparte =
        QDir(QFileInfo(arhiva).absolutePath()).entryList({QStringLiteral("arhiva-deteriorata-*.sqlite")});
    QCOMPARE(deoparte.size(), 1);
    QVERIFY(mesaj.contains(deoparte[0]));
    QCOMPARE(Continut(QFileInfo(arhiva).absolutePath() + QLatin1Char('/') + deoparte[0]), stricata);
    const QList<FisaArhivata> fise = a.toate();
    QCOMPARE(fise.size(), 1);
    QCOMPARE(fise[0].uid, lucrata.uid);
    QCOMPARE(fise[0].sectiuni, lucrata.sectiuni);
}

// The same damage found by the copy of a new day, which reads the whole file: no copy is made of
// it and the report says the archive is damaged (not a folder); the program's archive is then kept
// aside at its next write, the evaluation written whole into a new one; a reader only reports it.
void TestArhivaDeteriorata::copiaZileiGasesteDeteriorarea()
{
    const QString arhiva = cale(QStringLiteral("a/arhiva.sqlite"));
    FisaArhivata lucrata;
    {
        Arhiva a(arhiva, OptiuniArhiva::Program());
        for (int i = 0; i < 40; ++i) {
            lucrata = FiseArhiva::Completa(QStringLiteral("Copil %1").arg(i));
            a.scrie(lucrata);
        }
    }
    QVERIFY(StricaTabela(arhiva, "raspunsuri"));
    const RaportCopie raport = CopieZilnica(arhiva, QDateTime::currentDateTime());
    QVERIFY(raport.arhivaDeteriorata);
    QVERIFY(raport.copiiSiguranta.isEmpty());
    QVERIFY2(raport.probleme.value(0).contains(QStringLiteral("este deteriorata")),
             qPrintable(raport.probleme.join('|')));
    QCOMPARE(QDir(FolderCopiiSiguranta()).entryList(QDir::Files | QDir::Hidden), QStringList());
    {
        Arhiva citire(arhiva, OptiuniArhiva::Citire());
        QVERIFY(!citire.marcheazaDeteriorata());
    }
    Arhiva a(arhiva, OptiuniArhiva::Program());
    QVERIFY(a.marcheazaDeteriorata());
    FiseArhiva::Pas(lucrata, 1);
    a.scrie(lucrata);
    QVERIFY2(a.iaMesajRepornire().contains(QStringLiteral("are pagini deteriorate")), "nespus");
    QCOMPARE(QDir(QFileInfo(arhiva).absolutePath())
                 .entryList({QStringLiteral("arhiva-deteriorata-*.sqlite")})
                 .size(),
             1);
    QCOMPARE(a.iduri().size(), 1);
    QCOMPARE(a.citeste(a.iduri()[0])->sectiuni, lucrata.sectiuni);
}

QTEST_GUILESS_MAIN(TestArhivaDeteriorata)
#include "test_arhiva_deteriorata.moc"
