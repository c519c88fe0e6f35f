// velmora-arhiva on archives of any size: export and import one evaluation at a time,
// an import killed half way, files that are wrong or endless, and the read-through for
// damage done only where it matters (after a killed writer, on request).
#include "CaiTest.h"
#include "FiseArhiva.h"
#include "FisiereTest.h"
#include "ProgrameArhiva.h"
#include "archive/Arhiva.h"
#include "archive/formats/FluxJsonArhiva.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/LimiteArhiva.h"
#include "archive/records/ValoriArhiva.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace
{

using FisiereTest::Continut;

using FiseArhiva::Completa;
using ProgrameArhiva::Rezultat;

bool Scrie(const QString& cale, const QByteArray& octeti)
{
    QFile f(cale);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(octeti) == octeti.size();
}

Rezultat Unealta(const QString& arhiva, const QStringList& argumente)
{
    return ProgrameArhiva::Ruleaza(CaiTest::Cale("VELMORA_ARHIVA_EXE"),
                                   QStringList{QStringLiteral("--db"), arhiva} + argumente);
}

QList<FisaArhivata> Toate(const QString& cale)
{
    Arhiva a(cale, OptiuniArhiva::Citire());
    return a.toate();
}

// Every evaluation with its versions, by id.
QList<FisaCuVersiuni> ToateCuVersiuni(const QString& cale)
{
    Arhiva a(cale, OptiuniArhiva::Citire());
    QList<FisaCuVersiuni> fise;
    for (const FisaArhivata& f : a.toate())
        fise.append({f, a.versiuni(f.id)});
    return fise;
}

// The records the stream reader gives for these bytes, or its message.
QString Citeste(const QByteArray& json, QList<FisaArhivata>* fise = nullptr)
{
    QBuffer buffer;
    buffer.setData(json);
    buffer.open(QIODevice::ReadOnly);
    CititorFluxArhiva cititor(buffer);
    return FiseArhiva::Mesaj([&] {
        FisaCuVersiuni f;
        while (cititor.urmatoarea(f))
            if (fise)
                fise->append(f.fisa);
    });
}

QByteArray Export(const QList<FisaArhivata>& fise)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ScriitorFluxArhiva scriitor(buffer);
    for (const FisaArhivata& f : fise)
        scriitor.scrie(f);
    scriitor.incheie();
    return buffer.data();
}

// Records with ids 1..n, fresh uids, the size the program makes.
QList<FisaArhivata> Numerotate(int n, const QString& nume = QStringLiteral("Pop"))
{
    QList<FisaArhivata> fise;
    for (int i = 1; i <= n; ++i) {
        FisaArhivata f = Completa(nume + QString::number(i));
        f.id = i;
        fise.append(f);
    }
    return fise;
}

// The versions an evaluation saved cate times would have, the last one as it is now.
QList<VersiuneFisa> VersiuniDe(const FisaArhivata& fisa, int cate)
{
    QList<VersiuneFisa> versiuni;
    for (int nr = 1; nr <= cate; ++nr) {
        FisaArhivata continut = fisa;
        continut.nume += QStringLiteral(" (v%1)").arg(nr);
        continut.modificata = fisa.modificata.addSecs(nr - cate);
        versiuni.append({nr, continut.modificata, QStringLiteral("/fise/v%1.rtf").arg(nr), continut});
    }
    return versiuni;
}

// Three records, the second with two versions whose list strica changes, or which is
// replaced by inlocuire when given.
QByteArray CuVersiuniStricate(const std::function<void(QJsonArray&)>& strica,
                              const QJsonValue& inlocuire = QJsonValue(QJsonValue::Undefined))
{
    const QList<FisaArhivata> fise = Numerotate(3, QStringLiteral("Buna"));
    QJsonArray lista;
    for (const FisaArhivata& f : fise) {
        QJsonObject o = FisaInJson(f, VersiuniDe(f, 2));
        if (f.id == 2) {
            QJsonArray versiuni = o.value("versiuni").toArray();
            strica(versiuni);
            o.insert("versiuni", inlocuire.isUndefined() ? QJsonValue(versiuni) : inlocuire);
        }
        lista.append(o);
    }
    return QJsonDocument(QJsonObject{{"format", "velmora-arhiva"}, {"versiune", 2}, {"fise", lista}})
        .toJson();
}

// One member of a version's record changed.
std::function<void(QJsonArray&)> InContinut(const char* camp, const QJsonValue& valoare)
{
    return [camp, valoare](QJsonArray& versiuni) {
        QJsonObject v = versiuni[1].toObject();
        QJsonObject continut = v.value("continut").toObject();
        continut.insert(QLatin1String(camp), valoare);
        v.insert("continut", continut);
        versiuni[1] = v;
    };
}

// The shapes an archive takes: every record kept exactly through an export and an import.
QList<FisaArhivata> Forma(const QString& forma)
{
    if (forma == QLatin1String("goala"))
        return {};
    if (forma == QLatin1String("legaturi")) {
        QList<FisaArhivata> f = Numerotate(5);
        f[1].anterioara = f[0].uid;
        f[2].anterioara = f[1].uid;
        f[4].anterioara = f[0].uid; // two evaluations re-evaluate the same one
        return f;
    }
    if (forma == QLatin1String("unicode")) {
        QList<FisaArhivata> f = Numerotate(2);
        f[0].nume = QStringLiteral("Ștefănescu 王小明 Ελένη 👧🏽 e\u0301");
        f[0].adresa = QStringLiteral("Iași\r\n\tbl. „A” «3» — ½");
        f[1].sectiuni[0].titlu = QStringLiteral("A. Mobilitate ✓ 😀");
        return f;
    }
    if (forma == QLatin1String("texte maxime")) {
        QList<FisaArhivata> f = Numerotate(1);
        for (const ColoanaPersoana& camp : ColoanePersoana())
            f[0].*camp.camp = QString(kLungimeMaximaDatePersoana, QChar(0x103)); // ă: two bytes
        f[0].sectiuni[3].titlu = QString(kLungimeMaximaText, QLatin1Char('t'));
        f[0].evenimente[0].cale = QStringLiteral("/") + QString(kLungimeMaximaCale - 1, QChar(0x219));
        f[0].evenimente[1].imprimanta = QString(kLungimeMaximaImprimanta, QLatin1Char('P'));
        return f;
    }
    if (forma == QLatin1String("fara sectiuni, neterminata")) {
        QList<FisaArhivata> f = Numerotate(1);
        f[0].sectiuni.clear();
        f[0].sectiuneCurenta = f[0].intrebareCurenta = 0;
        f[0].evenimente.clear();
        f[0].inchisa = true;
        f[0].schimbata = f[0].modificata;
        return f;
    }
    return Numerotate(300);
}

// How far the child has read its input (/proc/PID/io), -1 once it is gone.
qint64 OcteteCitite(qint64 pid)
{
    QFile io(QStringLiteral("/proc/%1/io").arg(pid));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linie : io.readAll().split('\n'))
        if (linie.startsWith("rchar: "))
            return linie.mid(7).toLongLong();
    return -1;
}

// Overwrites by hand a page no opening and no record read goes through: the root of the
// table of saved versions, which none of the writers here touch.
bool StricaPagina(const QString& arhiva)
{
    int pagina = 0, marime = 0;
    {
        QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("stricare"));
        bd.setDatabaseName(arhiva);
        bd.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (bd.open()) {
            QSqlQuery q(bd);
            if (q.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'versiuni'")) &&
                q.next())
                pagina = q.value(0).toInt();
            if (q.exec(QStringLiteral("PRAGMA page_size")) && q.next())
                marime = q.value(0).toInt();
        }
        bd.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("stricare"));
    QFile f(arhiva);
    return pagina > 1 && marime > 0 && f.open(QIODevice::ReadWrite) && f.seek(qint64(pagina - 1) * marime) &&
           f.write(QByteArray(marime, '\xa5')) == marime;
}

} // namespace

class TestFluxArhiva : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString cale(const QString& nume) const { return m_dir->filePath(nume); }
    QString arhivaCu(const QList<FisaArhivata>& fise,
                     const QString& nume = QStringLiteral("a/arhiva.sqlite"));
    bool importOprit(const QString& arhiva, int fise);
    bool scriitorOprit(const QString& arhiva);

private slots:
    void init();

    void exportApoiImportDaAceeasiArhiva_data();
    void exportApoiImportDaAceeasiArhiva();
    void fisierDinVersiuneaIntai();
    void exportulRefuzaFisaPreaMare();
    void membriiInOriceOrdine_data();
    void membriiInOriceOrdine();
    void fisierGresitRefuzatIntreg_data();
    void fisierGresitRefuzatIntreg();
    void fisaFaraSfarsitRefuzata();
    void importOpritLasaFiseIntregi();
    void verificareaLaDeschidere_data();
    void verificareaLaDeschidere();
    void verificareLaCerere();
};

void TestFluxArhiva::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    qunsetenv("VELMORA_ARHIVA");
    qputenv("XDG_DATA_HOME", QFile::encodeName(cale(QStringLiteral("date"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(cale(QStringLiteral("config"))));
}

QString TestFluxArhiva::arhivaCu(const QList<FisaArhivata>& fise, const QString& nume)
{
    const QString c = cale(nume);
    QDir().mkpath(QFileInfo(c).absolutePath());
    Arhiva arhiva(c, OptiuniArhiva::Scriere());
    arhiva.importa(fise);
    return c;
}

// Starts an import of that many new records into the archive and kills it (SIGKILL)
// once it has read a third of its file: in the middle of its one transaction.
bool TestFluxArhiva::importOprit(const QString& arhiva, int fise)
{
    const QString json = cale(QStringLiteral("mare.json"));
    if (!Scrie(json, Export(Numerotate(fise, QStringLiteral("Mare")))))
        return false;
    const qint64 treime = QFileInfo(json).size() / 3;
    return ProgrameArhiva::OpresteCand(CaiTest::Cale("VELMORA_ARHIVA_EXE"),
                                       {QStringLiteral("--db"), arhiva, QStringLiteral("import"), json},
                                       [&](QProcess& p) { return OcteteCitite(p.processId()) > treime; });
}

// A program writing an evaluation step by step (a commit at each), killed (SIGKILL)
// with its journal not yet copied into the file.
bool TestFluxArhiva::scriitorOprit(const QString& arhiva)
{
    return ProgrameArhiva::OpresteCand(
        CaiTest::Cale("VELMORA_SCRIITOR_EXE"),
        {arhiva, QStringLiteral("Scriitor"), QStringLiteral("1000000")},
        [&](QProcess&) { return QFileInfo(arhiva + QStringLiteral("-wal")).size() > 64 * 1024; });
}

void TestFluxArhiva::exportApoiImportDaAceeasiArhiva_data()
{
    QTest::addColumn<QString>("forma");
    QTest::addColumn<int>("salvari");
    for (const char* forma :
         {"goala", "trei sute", "legaturi", "unicode", "texte maxime", "fara sectiuni, neterminata"})
        QTest::newRow(forma) << QString::fromLatin1(forma) << 0;
    QTest::newRow("legaturi, trei versiuni fiecare") << "legaturi" << 3;
    QTest::newRow("unicode, o versiune") << "unicode" << 1;
    QTest::newRow("texte maxime, doua versiuni") << "texte maxime" << 2;
}

// Through the tool, as an administrator moves an archive: every record, its events, its
// link and its versions equal, under the same ids, and the second export the same bytes as
// the first. Imported again, the file adds nothing.
void TestFluxArhiva::exportApoiImportDaAceeasiArhiva()
{
    QFETCH(QString, forma);
    QFETCH(int, salvari);
    const QString sursa = arhivaCu(Forma(forma));
    {
        Arhiva a(sursa, OptiuniArhiva::Scriere());
        for (FisaArhivata f : a.toate())
            for (int pas = 1; pas <= salvari; ++pas) {
                FiseArhiva::PasSalvat(f, pas);
                a.scrie(f, true);
            }
    }
    const QString json = cale(QStringLiteral("e.json")), json2 = cale(QStringLiteral("e2.json"));
    const QString tinta = cale(QStringLiteral("b/arhiva.sqlite"));
    Rezultat r = Unealta(sursa, {QStringLiteral("export"), json});
    QVERIFY2(r.cod == 0, r.erori.constData());
    r = Unealta(tinta, {QStringLiteral("import"), json});
    QVERIFY2(r.cod == 0, r.erori.constData());
    const qsizetype numar = Forma(forma).size();
    QVERIFY2(r.iesire.contains(QStringLiteral("Au fost adaugate %1 fise; 0 erau deja").arg(numar).toUtf8()),
             r.iesire.constData());
    const QList<FisaCuVersiuni> inainte = ToateCuVersiuni(sursa);
    QCOMPARE(inainte.size(), numar);
    for (const FisaCuVersiuni& f : inainte)
        QCOMPARE(f.versiuni.size(), qsizetype(salvari));
    QCOMPARE(ToateCuVersiuni(tinta), inainte);
    QCOMPARE(Unealta(tinta, {QStringLiteral("export"), json2}).cod, 0);
    QCOMPARE(Continut(json2), Continut(json));
    // The whole-file reader reads the stream's file the same.
    QCOMPARE(CitesteJsonArhivaCuVersiuni(Continut(json)), inainte);

    const QByteArray octeti = Continut(tinta);
    r = Unealta(tinta, {QStringLiteral("import"), json});
    QVERIFY2(r.cod == 0, r.erori.constData());
    QVERIFY2(r.iesire.contains(QStringLiteral("Au fost adaugate 0 fise; %1 erau deja").arg(numar).toUtf8()),
             r.iesire.constData());
    QCOMPARE(ToateCuVersiuni(tinta), inainte);
}

// A file of the first version of the format (no versions, made by that version of the
// tool) still imports, each evaluation whole and without versions.
void TestFluxArhiva::fisierDinVersiuneaIntai()
{
    const QString fixtura = CaiTest::Cale("VELMORA_TEST_DATA", "/export-v1.json");
    QVERIFY(Continut(fixtura).contains("\"versiune\": 1,"));
    const QString tinta = cale(QStringLiteral("b/arhiva.sqlite"));
    const Rezultat r = Unealta(tinta, {QStringLiteral("import"), fixtura});
    QVERIFY2(r.cod == 0, r.erori.constData());
    QVERIFY2(r.iesire.contains("Au fost adaugate 2 fise; 0 erau deja"), r.iesire.constData());
    const QList<FisaCuVersiuni> fise = ToateCuVersiuni(tinta);
    QCOMPARE(fise.size(), 2);
    QCOMPARE(fise[0].fisa.uid, QUuid(QStringLiteral("f23ce35d-e76f-4a57-bb40-78f1832ddf85")));
    QCOMPARE(fise[1].fisa.id, qint64(5));
    QCOMPARE(fise[1].fisa.nume, QStringLiteral("Ștef 😀 \\u0000"));
    for (const FisaCuVersiuni& f : fise)
        QVERIFY(f.versiuni.isEmpty());
    QCOMPARE(CitesteJsonArhiva(Continut(fixtura)), Toate(tinta));
}

// An evaluation whose versions make it larger than an import takes is refused by the
// export, with nothing of it written: the file would otherwise be one no import reads.
void TestFluxArhiva::exportulRefuzaFisaPreaMare()
{
    const FisaArhivata f = Forma(QStringLiteral("texte maxime")).first();
    const qsizetype marime = QJsonDocument(FisaInJson(f)).toJson(QJsonDocument::Compact).size();
    const int cate = int(kMarimeMaximaFisaImport / marime) + 1;
    QList<VersiuneFisa> versiuni;
    for (int nr = 1; nr <= cate; ++nr)
        versiuni.append({nr, f.modificata, QString(), f});
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ScriitorFluxArhiva scriitor(buffer);
    QVERIFY(scriitor.scrie(f, versiuni.mid(0, cate - 2)));
    const qint64 scrise = buffer.size();
    const QString mesaj = FiseArhiva::Mesaj([&] { scriitor.scrie(f, versiuni); });
    QVERIFY2(mesaj.contains(
                 QStringLiteral("Fisa 1 are, cu cele %1 versiuni ale ei, mai mult de 64 MiB").arg(cate)),
             qPrintable(mesaj));
    QCOMPARE(buffer.size(), scrise);
    QVERIFY(scriitor.incheie());
    QList<FisaArhivata> citite;
    QCOMPARE(Citeste(buffer.data(), &citite), QStringLiteral("<reusit>"));
    QCOMPARE(citite, QList<FisaArhivata>{f});
}

void TestFluxArhiva::membriiInOriceOrdine_data()
{
    QTest::addColumn<QByteArray>("json");
    const QList<FisaArhivata> fise = Numerotate(2);
    const QByteArray lista = QJsonDocument(QJsonArray{FisaInJson(fise[0]), FisaInJson(fise[1])}).toJson();
    // A member a later version writes before the records: large, nested, never held.
    QJsonArray chestionare;
    for (int i = 0; i < 200; ++i)
        chestionare.append(
            QJsonObject{{"sha256", QString(64, QLatin1Char('a'))},
                        {"sectiuni", QJsonArray{QJsonObject{{"t", "]}\\\"{["}}, QJsonArray{1, 2.5e3}}}});
    const QByteArray alte = QJsonDocument(chestionare).toJson(QJsonDocument::Compact);
    QTest::newRow("ca la export") << Export(fise);
    QTest::newRow("fise intai") << "{\"fise\": " + lista +
                                       ", \"versiune\": 1, \"format\": \"velmora-arhiva\"}";
    // ("chestionare" is read now: its editions are checked, see test_editii_arhiva.)
    QTest::newRow("membru necunoscut inainte")
        << "{\"format\":\"velmora-arhiva\",\"versiune\":1,\"anexe\":" + alte + ",\"fise\":" + lista + "}";
    QTest::newRow("necunoscute peste tot")
        << "\n{ \"x\" : null , \"format\":\"velmora-arhiva\", \"y\": [true, false, -1.5e-3, \"\\u0041\"],"
           "\"versiune\":1.0,\"fise\":" +
               lista + ",\"z\":{\"fise\":3}}\r\n";
}

void TestFluxArhiva::membriiInOriceOrdine()
{
    QFETCH(QByteArray, json);
    QList<FisaArhivata> fise;
    QCOMPARE(Citeste(json, &fise), QStringLiteral("<reusit>"));
    QCOMPARE(fise.size(), 2);
    QCOMPARE(fise[0].nume, QStringLiteral("Pop1"));
    QCOMPARE(fise[1].nume, QStringLiteral("Pop2"));
}

void TestFluxArhiva::fisierGresitRefuzatIntreg_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("mesaj");
    const QByteArray bun = Export(Numerotate(3, QStringLiteral("Buna")));
    QByteArray taiat = bun;
    taiat.truncate(bun.indexOf("\n", bun.indexOf("Buna2")) - 30);
    QTest::newRow("taiat in fisa 2") << taiat << "Fisa 2 din fisier nu este JSON valid: se termina";
    QByteArray fisa3 = bun;
    fisa3.replace("\"nume\":\"Buna3\"", "\"nume\":Buna3");
    QTest::newRow("fisa 3 nu e JSON") << fisa3 << "Fisa 3 din fisier nu este JSON valid";
    QByteArray fisa2 = bun;
    fisa2.replace("\"sectiune_curenta\":5", "\"sectiune_curenta\":9");
    QTest::newRow("fisa 1 gresita") << fisa2 << "Fisa 1 din fisier, campul 'sectiune_curenta'";
    QTest::newRow("gol") << QByteArray("  \n") << "Fisierul nu este JSON valid: este gol";
    QTest::newRow("lista") << QByteArray("[]") << "nu este un export al arhivei";
    QTest::newRow("format la sfarsit gresit") << QByteArray(R"({"versiune":1,"fise":[],"format":"altul"})")
                                              << "nu este un export al arhivei Velmora";
    QTest::newRow("fara format") << QByteArray(R"({"versiune":1,"fise":[]})") << "campul 'format'";
    QTest::newRow("fara fise") << QByteArray(R"({"format":"velmora-arhiva","versiune":1})")
                               << "campul 'fise': lipseste";
    QTest::newRow("versiune noua") << QByteArray(R"({"format":"velmora-arhiva","versiune":4,"fise":[]})")
                                   << "versiune mai noua";
    QTest::newRow("de doua ori fise")
        << QByteArray(R"({"format":"velmora-arhiva","versiune":1,"fise":[],"fise":[]})") << "de doua ori";
    QTest::newRow("ceva dupa sfarsit") << bun + "{}"
                                       << "dupa sfarsitul exportului";
    QTest::newRow("fisa nu e obiect") << QByteArray(R"({"format":"velmora-arhiva","versiune":1,"fise":[3]})")
                                      << "Fisa 1 din fisier nu este un obiect";
    QTest::newRow("paranteze incrucisate")
        << QByteArray(R"({"format":"velmora-arhiva","versiune":1,"x":[1,{]},"fise":[]})") << "o paranteza";
    QTest::newRow("prea adanc") << "{\"format\":\"velmora-arhiva\",\"x\":" + QByteArray(100000, '[')
                                << "niveluri";
    QTest::newRow("nume de camp fara sfarsit") << "{\"" + QByteArray(100000, 'n') + "\":1}"
                                               << "peste 4096 de octeti";
    // A version wrong in the second record: the first, already written in the import's
    // transaction, goes too.
    QTest::newRow("versiuni nu e lista") << CuVersiuniStricate([](QJsonArray&) {}, QJsonObject())
                                         << "Fisa 2 din fisier, campul 'versiuni': trebuie sa fie o lista";
    QTest::newRow("versiune fara numar") << CuVersiuniStricate([](QJsonArray& v) {
        QJsonObject o = v[0].toObject();
        o.remove("nr");
        v[0] = o;
    }) << "Fisa 2 din fisier, campul 'versiuni[0].nr': lipseste";
    QTest::newRow("numere care nu cresc") << CuVersiuniStricate([](QJsonArray& v) {
        QJsonObject o = v[1].toObject();
        o.insert("nr", 1);
        v[1] = o;
    }) << "campul 'versiuni[1].nr': trebuie sa fie mai mare decat al versiunii dinainte";
    QTest::newRow("moment gresit") << CuVersiuniStricate([](QJsonArray& v) {
        QJsonObject o = v[1].toObject();
        o.insert("moment", "ieri");
        v[1] = o;
    }) << "campul 'versiuni[1].moment': trebuie sa fie un moment UTC";
    QTest::newRow("cale cu caracter de control") << CuVersiuniStricate([](QJsonArray& v) {
        QJsonObject o = v[0].toObject();
        o.insert("cale", "/fise/\x1b[2Ja.rtf");
        v[0] = o;
    }) << "campul 'versiuni[0].cale': are la pozitia 7 un caracter de control";
    QTest::newRow("versiunea altei fise")
        << CuVersiuniStricate(InContinut("uid", TextUid(QUuid::createUuid())))
        << "campul 'versiuni[1].continut.uid': nu este cel al fisei";
    QTest::newRow("versiune cu pozitie gresita")
        << CuVersiuniStricate(InContinut("sectiune_curenta", 9))
        << "campul 'versiuni[1].continut.sectiune_curenta': nu este una dintre sectiunile fisei";
    QTest::newRow("versiune cu versiuni")
        << CuVersiuniStricate(InContinut("versiuni", QJsonArray()))
        << "campul 'versiuni[1].continut.versiuni': o versiune nu are la randul ei versiuni";
    QTest::newRow("prea multe versiuni") << CuVersiuniStricate([](QJsonArray& v) {
        v = QJsonArray();
        for (qsizetype i = 0; i <= kMaxVersiuni; ++i)
            v.append(0);
    }) << QStringLiteral("campul 'versiuni': are mai mult de %1 elemente").arg(kMaxVersiuni);
    QTest::newRow("cerc prin fisier") << [] {
        QList<FisaArhivata> f = Numerotate(3);
        f[0].anterioara = f[2].uid;
        f[2].anterioara = f[0].uid;
        return Export(f);
    }() << "Fisa 1 din fisier, campul 'anterioara': inchide un cerc";
}

// Refused by the tool with a message naming the record, the archive as it was, nothing
// of the file's data told.
void TestFluxArhiva::fisierGresitRefuzatIntreg()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, mesaj);
    const QString c = arhivaCu(Numerotate(2, QStringLiteral("Existenta")));
    const QByteArray inainte = Continut(c);
    QVERIFY(Scrie(cale(QStringLiteral("import.json")), json));
    const Rezultat r = Unealta(c, {QStringLiteral("import"), cale(QStringLiteral("import.json"))});
    QCOMPARE(r.cod, 1);
    QVERIFY2(QString::fromUtf8(r.erori).contains(mesaj), r.erori.constData());
    QVERIFY2(r.erori.contains("Arhiva nu a fost schimbata"), r.erori.constData());
    QVERIFY2(!r.erori.contains("Buna"), r.erori.constData());
    QCOMPARE(Toate(c).size(), 2);
    QCOMPARE(Continut(c), inainte);
    QVERIFY(Citeste(json).contains(mesaj));
}

// A file of any size is read, but never one record past its bound: an endless record
// from a pipe is refused once it passes it, the memory no larger.
void TestFluxArhiva::fisaFaraSfarsitRefuzata()
{
    const QString c = arhivaCu(Numerotate(1));
    const Rezultat r2 = ProgrameArhiva::Ruleaza(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral(
             "{ printf '{\"format\":\"velmora-arhiva\",\"versiune\":1,\"fise\":[{\"nume\":\"'; "
             "yes xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx | tr -d '\\n'; } | \"$0\" --db \"$1\" import /dev/stdin"),
         CaiTest::Cale("VELMORA_ARHIVA_EXE"), c});
    QCOMPARE(r2.cod, 1);
    QVERIFY2(r2.erori.contains("Fisa 1 din fisier are mai mult de 64 MiB"), r2.erori.constData());
    QCOMPARE(Toate(c).size(), 1);
}

// Killed in the middle, the import leaves what the archive had and only whole evaluations of
// the file, those of the batches it committed (each as the file has it); the next opening
// reads the file through (the journal shows the crash) and finds it sound. Run again, the
// import adds the rest, each evaluation once.
void TestFluxArhiva::importOpritLasaFiseIntregi()
{
    const QString c = arhivaCu(Numerotate(20, QStringLiteral("Veche")));
    const QList<FisaArhivata> inainte = Toate(c);
    QVERIFY(importOprit(c, 3000));
    const QString json = cale(QStringLiteral("mare.json"));
    QHash<QUuid, FisaArhivata> dinFisier;
    {
        QFile f(json);
        QVERIFY(f.open(QIODevice::ReadOnly));
        CititorFluxArhiva cititor(f);
        FisaCuVersiuni citita;
        while (cititor.urmatoarea(citita))
            dinFisier.insert(citita.fisa.uid, citita.fisa);
    }
    QList<FisaArhivata> dupa;
    {
        Arhiva a(c, OptiuniArhiva::Program());
        QCOMPARE(a.caleMutata(), QString());
        dupa = a.toate();
    }
    QCOMPARE(dupa.first(inainte.size()), inainte);
    for (FisaArhivata f : dupa.sliced(inainte.size())) {
        QVERIFY(dinFisier.contains(f.uid));
        f.id = dinFisier[f.uid].id;
        QCOMPARE(f, dinFisier[f.uid]);
    }
    Rezultat r = Unealta(c, {QStringLiteral("check")});
    QVERIFY2(r.cod == 0, r.erori.constData());
    QVERIFY2(r.iesire.contains("este intreaga"), r.iesire.constData());
    r = Unealta(c, {QStringLiteral("import"), json});
    QVERIFY2(r.cod == 0, r.erori.constData());
    QCOMPARE(Toate(c).size(), inainte.size() + 3000);
}

void TestFluxArhiva::verificareaLaDeschidere_data()
{
    QTest::addColumn<QString>("dupa");
    QTest::addColumn<bool>("stricata");
    QTest::addColumn<int>("codShow");
    QTest::addColumn<bool>("mutataLaPornire");
    QTest::addColumn<int>("codCheck");
    // A clean file is not read through: damage in a page nobody reads goes unseen until
    // the check on request, which finds it and moves the file aside.
    QTest::newRow("curata") << "curata" << false << 0 << false << 0;
    QTest::newRow("curata, pagina stricata") << "curata" << true << 0 << false << 3;
    // After a killed writer every opening reads the file through first.
    QTest::newRow("scriitor oprit") << "scriitor oprit" << false << 0 << false << 0;
    QTest::newRow("scriitor oprit, pagina stricata") << "scriitor oprit" << true << 1 << true << 0;
    QTest::newRow("lacat ramas, pagina stricata") << "lacat ramas" << true << 1 << true << 0;
}

// What the user gets from each opening: velmora-arhiva show (reads only), the program's
// start (moves a damaged file aside and says so), then velmora-arhiva check.
void TestFluxArhiva::verificareaLaDeschidere()
{
    QFETCH(QString, dupa);
    QFETCH(bool, stricata);
    QFETCH(int, codShow);
    QFETCH(bool, mutataLaPornire);
    QFETCH(int, codCheck);
    const QString c = arhivaCu(Numerotate(200, QStringLiteral("Veche")));
    if (dupa == QLatin1String("scriitor oprit")) {
        QVERIFY(scriitorOprit(c));
    } else if (dupa == QLatin1String("lacat ramas")) {
        // The lock file of an evaluation, held by a program that is then killed.
        QVERIFY(ProgrameArhiva::OpresteCand(
            CaiTest::Cale("VELMORA_TINE_EXE"), {c, QStringLiteral("lacat")},
            [](QProcess& p) { return p.waitForReadyRead(100) || p.bytesAvailable() > 0; }));
        QCOMPARE(QDir(QFileInfo(c).absolutePath()).entryList({QStringLiteral("*.lock")}).size(), 1);
    }
    if (stricata)
        QVERIFY(StricaPagina(c));
    const Rezultat show = Unealta(c, {QStringLiteral("show"), QStringLiteral("1")});
    QCOMPARE(show.cod, codShow);
    if (codShow == 0)
        QVERIFY(show.iesire.contains("Veche1"));
    else
        QVERIFY2(show.erori.contains("nu poate fi folosita: fisierul este deteriorat"),
                 show.erori.constData());

    {
        Arhiva a(c, OptiuniArhiva::Program());
        QCOMPARE(!a.caleMutata().isEmpty(), mutataLaPornire);
        if (mutataLaPornire) {
            QVERIFY(a.mesajMutare().contains(QStringLiteral("era deteriorata")));
            QCOMPARE(Continut(a.caleMutata()).size(), QFileInfo(a.caleMutata()).size());
            QVERIFY(a.iduri().isEmpty());
        } else {
            QVERIFY(a.iduri().size() >= 200);
            QCOMPARE(a.citeste(200)->nume, QStringLiteral("Veche200"));
        }
    }

    const Rezultat check = Unealta(c, {QStringLiteral("check")});
    QCOMPARE(check.cod, codCheck);
    if (codCheck == 0) {
        QVERIFY2(check.iesire.contains("este intreaga"), check.iesire.constData());
    } else {
        QVERIFY2(check.erori.contains("era deteriorata. A fost pastrata sub numele"),
                 check.erori.constData());
        QVERIFY2(check.erori.contains("velmora-arhiva restore COPIE"), check.erori.constData());
        QCOMPARE(QDir(QFileInfo(c).absolutePath())
                     .entryList({QStringLiteral("arhiva-deteriorata-*.sqlite")})
                     .size(),
                 1);
    }
}

// The check on request: a missing archive and one a program uses now.
void TestFluxArhiva::verificareLaCerere()
{
    Rezultat r = Unealta(cale(QStringLiteral("lipsa.sqlite")), {QStringLiteral("check")});
    QCOMPARE(r.cod, 1);
    QVERIFY2(r.erori.contains("nu exista"), r.erori.constData());
    QVERIFY(!QFileInfo::exists(cale(QStringLiteral("lipsa.sqlite"))));
    const QString c = arhivaCu(Numerotate(3));
    r = Unealta(c, {QStringLiteral("check")});
    QCOMPARE(r.cod, 0);
    QCOMPARE(Toate(c).size(), 3);

    // Damaged while a program has it open: reported, nothing moved from under the program.
    QVERIFY(StricaPagina(c));
    QProcess program;
    program.start(CaiTest::Cale("VELMORA_TINE_EXE"), {c, QStringLiteral("conexiune")});
    QVERIFY(program.waitForStarted());
    QVERIFY(QTest::qWaitFor([&] { return program.waitForReadyRead(100) || program.bytesAvailable() > 0; },
                            30000));
    r = Unealta(c, {QStringLiteral("check")});
    program.closeWriteChannel();
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(r.cod, 3);
    QVERIFY2(r.erori.contains("fisierul este deteriorat") && r.erori.contains("o foloseste acum"),
             r.erori.constData());
    QCOMPARE(QDir(QFileInfo(c).absolutePath()).entryList({QStringLiteral("*deteriorata*")}), QStringList());
    // Once the program is closed, the same check moves it aside.
    r = Unealta(c, {QStringLiteral("check")});
    QCOMPARE(r.cod, 3);
    QCOMPARE(
        QDir(QFileInfo(c).absolutePath()).entryList({QStringLiteral("arhiva-deteriorata-*.sqlite")}).size(),
        1);
    QVERIFY(Toate(c).isEmpty());
}

QTEST_GUILESS_MAIN(TestFluxArhiva)
#include "test_flux_arhiva.moc"
