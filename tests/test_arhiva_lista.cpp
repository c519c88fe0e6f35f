// The archive as its window uses it: the list and its search, a child's evaluations
// linked across re-evaluations, the versions kept at each save, and deletion that
// leaves nothing of a person in the files.

#include "CaiTest.h"
#include "FiseArhiva.h"
#include "FisiereTest.h"
#include "archive/Arhiva.h"
#include "archive/ArhivaInFundal.h"
#include "archive/formats/ListaText.h"
#include "archive/records/CautareArhiva.h"
#include "archive/records/DataEvaluarii.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/LocatieArhiva.h"
#include "archive/records/RandArhiva.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace
{

using FisiereTest::Continut;

using FiseArhiva::Completa;
using FiseArhiva::Mesaj;

// Whether the bytes are anywhere in the archive's file or its journal.
bool InFisiere(const QString& arhiva, const QByteArray& octeti)
{
    return Continut(arhiva).contains(octeti) || Continut(arhiva + QStringLiteral("-wal")).contains(octeti);
}

QDateTime La(int minut)
{
    return QDateTime(QDate(2026, 3, 14), QTime(9, 0), Qt::UTC).addSecs(60 * minut);
}

// An evaluation of a child, typed on a day, begun at a minute.
FisaArhivata Evaluare(const QString& nume, const QString& prenume, const QString& data, int minut)
{
    FisaArhivata f = Completa(nume);
    f.prenume = prenume;
    f.dataCompletarii = data;
    f.creata = La(minut);
    f.modificata = La(minut + 1);
    f.evenimente[0].moment = f.creata.addSecs(30); // saved, then printed
    f.evenimente[1].moment = f.creata.addSecs(40);
    return f;
}

// Every way of reading the list against the records themselves: each row as the whole
// evaluation read back gives it, in the list's order, the first rows, the rows streamed by
// id and the count.
void VerificaLista(Arhiva& arhiva)
{
    QList<RandArhiva> asteptate;
    for (qint64 id : arhiva.iduri())
        asteptate.append(RandDinFisa(*arhiva.citeste(id)));
    QList<RandArhiva> pasCuPas;
    arhiva.parcurgeLista(
        [&](RandArhiva&& r) {
            pasCuPas.append(std::move(r));
            return true;
        },
        true);
    QCOMPARE(pasCuPas, asteptate);
    std::sort(asteptate.begin(), asteptate.end(), [](const RandArhiva& a, const RandArhiva& b) {
        return std::pair(a.modificata, a.idLocal) > std::pair(b.modificata, b.idLocal);
    });
    QCOMPARE(arhiva.lista(), asteptate);
    QCOMPARE(arhiva.primeleDinLista(2), asteptate.first(qMin(qsizetype(2), asteptate.size())));
    QCOMPARE(arhiva.numarFise(), qint64(asteptate.size()));
}

// The SQL text of a fixture, one statement at a time, into a new file at cale.
void IncarcaSql(const QString& fixtura, const QString& cale)
{
    QFile sql(fixtura);
    QVERIFY(sql.open(QIODevice::ReadOnly));
    QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixtura"));
    bd.setDatabaseName(cale);
    QVERIFY(bd.open());
    for (QString instructiune : QString::fromUtf8(sql.readAll()).split(QStringLiteral(";\n"))) {
        instructiune.remove(
            QRegularExpression(QStringLiteral("^--[^\n]*\n"), QRegularExpression::MultilineOption));
        if (!instructiune.trimmed().isEmpty())
            QVERIFY2(QSqlQuery(bd).exec(instructiune), qPrintable(instructiune.left(80)));
    }
    bd.close();
    bd = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("fixtura"));
}

} // namespace

class TestArhivaLista : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString cale() const { return m_dir->filePath(QStringLiteral("arhiva.sqlite")); }

private slots:
    void init();

    void cheieCautare_data();
    void cheieCautare();
    void potrivesteCautarea_data();
    void potrivesteCautarea();
    void dataTastata_data();
    void dataTastata();
    void stareRand_data();
    void stareRand();

    void listaCaFiseleCitite();
    void listaUnealteiCaRandurile_data();
    void listaUnealteiCaRandurile();
    void randulListeiDupaFiecareScriere_data();
    void randulListeiDupaFiecareScriere();
    void randurileListeiDinVersiunea2();
    void versiuniLaFiecareSalvare();
    void legaturileUnuiCopil();
    void legaturiGresiteRefuzate_data();
    void legaturiGresiteRefuzate();
    void stergereaNuLasaUrme();
    void stergereaPastreazaLantul();
    void stergereaFiseiDeschiseRefuzata();
};

void TestArhivaLista::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestArhivaLista::cheieCautare_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cheie");
    QTest::newRow("virgula dedesubt") << QStringLiteral("Ștefan Țurcanu") << "stefan turcanu";
    QTest::newRow("sedila") << QStringLiteral("\u015Etefan \u0162urcanu") << "stefan turcanu";
    QTest::newRow("caciula si breve") << QStringLiteral("Ăâîa ÎNCĂ") << "aaia inca";
    QTest::newRow("descompus deja") << QStringLiteral("S\u0326tefan") << "stefan";
    QTest::newRow("majuscule") << "POPESCU-Ion"
                               << "popescu-ion";
    QTest::newRow("gol") << QString() << QString();
}

void TestArhivaLista::cheieCautare()
{
    QFETCH(QString, text);
    QFETCH(QString, cheie);
    QCOMPARE(CheieCautare(text), cheie);
}

void TestArhivaLista::potrivesteCautarea_data()
{
    QTest::addColumn<QString>("nume");
    QTest::addColumn<QString>("prenume");
    QTest::addColumn<QString>("cautat"); // as typed
    QTest::addColumn<bool>("gasit");
    QTest::newRow("fara diacritice") << QStringLiteral("Ștefănescu") << "Ana"
                                     << "stefan" << true;
    QTest::newRow("cu alte diacritice")
        << QStringLiteral("Ştefănescu") << "Ana" << QStringLiteral("ȘTEF") << true;
    QTest::newRow("prenumele") << "Pop" << QStringLiteral("Ioniță") << "ionita" << true;
    QTest::newRow("amandoua in alta ordine") << "Pop"
                                             << "Ion"
                                             << "ion pop" << true;
    QTest::newRow("un cuvant lipsa") << "Pop"
                                     << "Ion"
                                     << "ion popa" << false;
    QTest::newRow("nu adresa") << "Pop"
                               << "Ion"
                               << "iasi" << false;
    QTest::newRow("nimic tastat") << "Pop"
                                  << "Ion"
                                  << "" << true;
    QTest::newRow("doar spatii") << "Pop"
                                 << "Ion"
                                 << "   " << true;
}

void TestArhivaLista::potrivesteCautarea()
{
    QFETCH(QString, nume);
    QFETCH(QString, prenume);
    QFETCH(QString, cautat);
    QFETCH(bool, gasit);
    FisaArhivata f = Completa(nume);
    f.prenume = prenume;
    f.adresa = QStringLiteral("Iasi");
    QCOMPARE(PotrivesteCautarea(RandDinFisa(f), CheieCautare(cautat)), gasit);
}

void TestArhivaLista::dataTastata_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("data");
    QTest::newRow("puncte") << "14.03.2026" << QDate(2026, 3, 14);
    QTest::newRow("bare") << "14/03/2026" << QDate(2026, 3, 14);
    QTest::newRow("scurta") << " 4.3.2026 " << QDate(2026, 3, 4);
    QTest::newRow("iso") << "2026-03-14" << QDate(2026, 3, 14);
    QTest::newRow("zi care nu exista") << "31.02.2026" << QDate();
    QTest::newRow("separatori amestecati") << "14.03/2026" << QDate();
    QTest::newRow("an scurt") << "14.03.26" << QDate();
    QTest::newRow("cuvinte") << "martie 2026" << QDate();
    QTest::newRow("gol") << "" << QDate();
}

void TestArhivaLista::dataTastata()
{
    QFETCH(QString, text);
    QFETCH(QDate, data);
    QCOMPARE(DataTastata(text), data);
}

void TestArhivaLista::stareRand_data()
{
    QTest::addColumn<bool>("salvata");
    QTest::addColumn<int>("schimbata"); // minutes; -1: not known
    QTest::addColumn<int>("salvare");   // -1: none
    QTest::addColumn<int>("tiparire");  // -1: none
    QTest::addColumn<StareRand>("stare");
    const auto N = StareRand::Neterminata;
    const auto S = StareRand::Salvata;
    const auto T = StareRand::Tiparita;
    QTest::newRow("nimic") << false << 5 << -1 << -1 << N;
    QTest::newRow("salvata") << true << 5 << 6 << -1 << S;
    QTest::newRow("tiparita dupa salvare") << true << 5 << 6 << 7 << T;
    QTest::newRow("tiparita fara salvare") << false << 5 << -1 << 7 << T;
    QTest::newRow("schimbata dupa tiparire") << false << 8 << 6 << 7 << N;
    QTest::newRow("salvata din nou dupa tiparire") << true << 8 << 9 << 7 << S;
    // Records of the first version: the moment of the last change is not known.
    QTest::newRow("veche, salvata, tiparita dupa") << true << -1 << 6 << 7 << T;
    QTest::newRow("veche, tiparita inainte de salvare") << true << -1 << 8 << 7 << S;
    QTest::newRow("veche neterminata tiparita") << false << -1 << 6 << 7 << N;
}

void TestArhivaLista::stareRand()
{
    QFETCH(bool, salvata);
    QFETCH(int, schimbata);
    QFETCH(int, salvare);
    QFETCH(int, tiparire);
    QFETCH(StareRand, stare);
    const auto moment = [](int m) { return m < 0 ? QDateTime() : La(m); };
    QCOMPARE(StareRandului(salvata ? StareFisa::Salvata : StareFisa::Neterminata, moment(schimbata), La(10),
                           moment(salvare), moment(tiparire)),
             stare);
}

// The list is read by a query of its own; each row must say what the whole record says.
void TestArhivaLista::listaCaFiseleCitite()
{
    Arhiva arhiva(cale(), OptiuniArhiva::Scriere());
    QCOMPARE(arhiva.lista(), QList<RandArhiva>());
    QList<FisaArhivata> fise;
    for (int i = 0; i < 5; ++i) {
        FisaArhivata f = Evaluare(QStringLiteral("Ștefănescu%1").arg(i), QStringLiteral("Ana"), QString(), i);
        f.modificata = La((i * 7) % 5 + 20); // changed in another order than written
        f.schimbata = i % 2 ? La(19) : QDateTime();
        f.stare = i % 3 ? StareFisa::Salvata : StareFisa::Neterminata;
        f.sectiuni.resize(i + 3);
        if (i == 2)
            f.evenimente.clear();
        arhiva.scrie(f);
        fise.append(f);
    }
    // A record without sections, and one that re-evaluates another.
    FisaArhivata goala = Evaluare(QStringLiteral("Gol"), QString(), QString(), 30);
    goala.sectiuni.clear();
    goala.anterioara = fise[1].uid;
    arhiva.scrie(goala);

    QList<RandArhiva> asteptate;
    for (qint64 id : arhiva.iduri())
        asteptate.append(RandDinFisa(*arhiva.citeste(id)));
    std::sort(asteptate.begin(), asteptate.end(), [](const RandArhiva& a, const RandArhiva& b) {
        return std::pair(a.modificata, a.idLocal) > std::pair(b.modificata, b.idLocal);
    });
    const QList<RandArhiva> lista = arhiva.lista();
    QCOMPARE(lista, asteptate);
    QCOMPARE(lista.first().idLocal, std::optional(goala.id));
    QCOMPARE(lista.first().anterioara, fise[1].uid);
    QCOMPARE(lista.first().sectiuni.size(), 0);
    // The third most recently changed is the fifth written: saved, then printed.
    QCOMPARE(lista[2].sectiuni.size(), 7);
    QCOMPARE(lista[2].sectiuni[1].titlu, QStringLiteral("B. Sectiunea 2"));
    QCOMPARE(lista[2].cheieCautare, QStringLiteral("stefanescu4 ana"));
    QCOMPARE(lista[2].stare, StareRand::Tiparita);
    QCOMPARE(lista.last().stare, StareRand::Neterminata);
}

// What a row of the list shows is kept beside the record: after every kind of write it
// must still be what the record says.
// `velmora-arhiva list` copies the stored columns into its lines: whatever a row holds, its
// line must be the one made from the row as the archive reads it (LiniaListei), byte for
// byte. Each case is an archive of three evaluations: one saved, one printed, one
// unfinished with the texts of the case, then what the SQL does to its row (0 when none).
void TestArhivaLista::listaUnealteiCaRandurile_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sql");
    const QString lung(32767, QChar(u'ș'));
    QTest::newRow("ascii") << QStringLiteral("Popescu") << QString();
    QTest::newRow("diacritice") << QStringLiteral("Ștefănescu-Țâră Î") << QString();
    QTest::newRow("gol") << QString() << QString();
    QTest::newRow("cel mai lung") << lung << QString();
    QTest::newRow("in afara BMP") << QStringLiteral("Ana \U0001F600 \U00010348") << QString();
    QTest::newRow("tab, randuri, backslash") << QStringLiteral("a\\b\tc\nd\re\\t") << QString();
    QTest::newRow("de control") << QStringLiteral("a\u0001b\u007fc\u0085d") << QString();
    QTest::newRow("bidi") << QStringLiteral("x\u202ey\u2067z\u200fw\u061c") << QString();
    QTest::newRow("BOM si necaractere") << QStringLiteral("\ufeffA\ufffeB\uffff") << QString();
    QTest::newRow("UTF-8 stricat") << QStringLiteral("x")
                                   << QStringLiteral(
                                          "UPDATE fise SET nume = CAST(X'41C3FF42EDA080' AS TEXT)");
    QTest::newRow("moment fara milisecunde")
        << QStringLiteral("x") << QStringLiteral("UPDATE fise SET modificata = '2026-03-14T10:26:53Z'");
    QTest::newRow("moment cu fus orar")
        << QStringLiteral("x")
        << QStringLiteral("UPDATE fise SET modificata = '2026-03-14T12:26:53.100+0200'");
    QTest::newRow("moment gol") << QStringLiteral("x") << QStringLiteral("UPDATE fise SET modificata = ''");
    QTest::newRow("moment fara sens")
        << QStringLiteral("x") << QStringLiteral("UPDATE fise SET modificata = '2026-02-30T10:26:53.100Z'");
    QTest::newRow("rezultate taiate")
        << QStringLiteral("x") << QStringLiteral("UPDATE fise SET rezultate = substr(rezultate, 1, 40)");
    QTest::newRow("rezultate goale") << QStringLiteral("x")
                                     << QStringLiteral("UPDATE fise SET rezultate = ''");
    QTest::newRow("procent urias") << QStringLiteral("x")
                                   << QStringLiteral(
                                          "UPDATE fise SET rezultate = '1;3;2;1e30;1;A' || char(10) || "
                                          "'0;0;0;0;0;' || char(10)");
}

void TestArhivaLista::listaUnealteiCaRandurile()
{
    QFETCH(QString, text);
    QFETCH(QString, sql);
    {
        Arhiva arhiva(cale(), OptiuniArhiva::Scriere());
        FisaArhivata salvata = Completa(QStringLiteral("Salvata"));
        salvata.stare = StareFisa::Salvata;
        salvata.evenimente.removeLast();
        FisaArhivata tiparita = Completa(QStringLiteral("Tiparita"));
        FisaArhivata cazul = Completa(text);
        cazul.prenume = text;
        cazul.dataCompletarii = text;
        cazul.evenimente.clear();
        for (FisaArhivata* f : {&salvata, &tiparita, &cazul})
            arhiva.scrie(*f);
    }
    if (!sql.isEmpty()) {
        QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("caz"));
        bd.setDatabaseName(cale());
        QVERIFY(bd.open());
        QVERIFY2(QSqlQuery(bd).exec(sql + QStringLiteral(" WHERE id = 3")), qPrintable(sql));
        bd.close();
        bd = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("caz"));
    }
    Arhiva arhiva(cale(), OptiuniArhiva::Citire());
    QByteArray asteptata;
    arhiva.parcurgeLista([&](RandArhiva&& r) {
        asteptata += LiniaListei(r);
        return true;
    });
    QCOMPARE(asteptata.count('\n'), 3);
    QByteArray scrisa;
    QBuffer iesire(&scrisa);
    QVERIFY(iesire.open(QIODevice::WriteOnly));
    ScrieLista(arhiva, iesire);
    QCOMPARE(scrisa, asteptata);
}

void TestArhivaLista::randulListeiDupaFiecareScriere_data()
{
    QTest::addColumn<QString>("scriere");
    for (const char* caz :
         {"raspuns", "punctaj", "persoana", "salvare", "tiparire", "schimbata dupa tiparire",
          "sectiuni mai putine", "stergere", "legare", "import", "repornire"})
        QTest::newRow(caz) << QString::fromLatin1(caz);
}

void TestArhivaLista::randulListeiDupaFiecareScriere()
{
    QFETCH(QString, scriere);
    Arhiva arhiva(cale(), OptiuniArhiva::Program());
    FisaArhivata a =
        Evaluare(QStringLiteral("Ștefănescu"), QStringLiteral("Ana"), QStringLiteral("1.2.2026"), 0);
    FisaArhivata b = Evaluare(QStringLiteral("Pop"), QStringLiteral("Ion"), QString(), 5);
    b.evenimente.removeLast(); // saved, not printed
    b.stare = StareFisa::Salvata;
    FisaArhivata c = Evaluare(QStringLiteral("Pop"), QStringLiteral("Ion"), QString(), 10);
    c.evenimente.clear();
    for (FisaArhivata* f : {&a, &b, &c})
        arhiva.scrie(*f);
    arhiva.leaga(b.id, a.id);
    VerificaLista(arhiva);
    if (QTest::currentTestFailed())
        return;

    const auto pas = [&](FisaArhivata& f) {
        f.modificata = f.modificata.addSecs(600);
        f.schimbata = f.modificata;
    };
    if (scriere == QLatin1String("raspuns")) {
        a.sectiuni[2].variante[4] = 7;
        pas(a);
        arhiva.scrie(a);
    } else if (scriere == QLatin1String("punctaj")) {
        a.sectiuni[1].punctaj = 9;
        a.sectiuni[1].procent = 100.0f / 3.0f;
        a.sectiuni[6].punctata = true;
        a.sectiuni[6].titlu = QStringLiteral("G. Titlu; cu\nrand nou si ; 3;");
        pas(a);
        arhiva.scrie(a);
    } else if (scriere == QLatin1String("persoana")) {
        c.nume = QStringLiteral("Țurcanu");
        c.prenume = QString();
        c.varsta = QStringLiteral("7");
        c.adresa = QStringLiteral("Iasi");
        c.numeCompletator = QStringLiteral("Alt evaluator");
        pas(c);
        arhiva.scrie(c);
    } else if (scriere == QLatin1String("salvare")) {
        c.evenimente.append({TipEveniment::Salvare, c.modificata.addSecs(60), QStringLiteral("/c.rtf"), {}});
        c.stare = StareFisa::Salvata;
        arhiva.scrie(c, true);
    } else if (scriere == QLatin1String("tiparire")) {
        b.evenimente.append({TipEveniment::Tiparire, b.modificata.addSecs(60), {}, QStringLiteral("PDF")});
        arhiva.scrie(b);
    } else if (scriere == QLatin1String("schimbata dupa tiparire")) {
        pas(a);
        a.stare = StareFisa::Neterminata;
        arhiva.scrie(a);
    } else if (scriere == QLatin1String("sectiuni mai putine")) {
        a.sectiuni.resize(2);
        a.sectiuneCurenta = 1;
        a.intrebareCurenta = 0;
        arhiva.scrie(a);
    } else if (scriere == QLatin1String("stergere")) {
        arhiva.sterge({a.id});
    } else if (scriere == QLatin1String("legare")) {
        arhiva.leaga(c.id, b.id);
        arhiva.leaga(b.id, 0);
    } else if (scriere == QLatin1String("import")) {
        FisaArhivata noua = Evaluare(QStringLiteral("Nou"), QStringLiteral("Nelu"), QString(), 40);
        noua.anterioara = c.uid;
        noua.sectiuni.resize(3);
        const RaportImport raport = arhiva.importa({noua, a});
        QCOMPARE(raport.adaugate.size(), 1);
    } else if (scriere == QLatin1String("repornire")) {
        // The file removed under the program: the next write starts it again at its place.
        QVERIFY(QFile::remove(cale()));
        pas(b);
        arhiva.scrie(b);
        QVERIFY(!arhiva.iaMesajRepornire().isEmpty());
    }
    VerificaLista(arhiva);
}

// An archive of the second version, before the rows of the list were kept: brought up to
// date, every row is what its record says, as it was read before.
void TestArhivaLista::randurileListeiDinVersiunea2()
{
    IncarcaSql(CaiTest::Cale("VELMORA_TEST_DATA", "/arhiva-v2.sql"), cale());
    if (QTest::currentTestFailed())
        return;
    QList<RandArhiva> inainte;
    {
        // Only read: left as it is, and listed from its tables.
        Arhiva veche(cale(), OptiuniArhiva::Citire());
        inainte = veche.lista();
        QCOMPARE(inainte.size(), 4);
        QList<qint64> iduri;
        veche.parcurgeLista([&](RandArhiva&& r) {
            iduri.append(*r.idLocal);
            return true;
        });
        QCOMPARE(iduri, (QList<qint64>{1, 2, 3, 4}));
        // The tool's list of it: made from those rows, as it has no columns to copy.
        QByteArray asteptata, scrisa;
        veche.parcurgeLista([&](RandArhiva&& r) {
            asteptata += LiniaListei(r);
            return true;
        });
        QBuffer iesire(&scrisa);
        QVERIFY(iesire.open(QIODevice::WriteOnly));
        ScrieLista(veche, iesire);
        QCOMPARE(scrisa.count('\n'), 4);
        QCOMPARE(scrisa, asteptata);
    }
    Arhiva arhiva(cale(), OptiuniArhiva::Scriere());
    QCOMPARE(arhiva.lista(), inainte);
    VerificaLista(arhiva);
    const auto stare = [&](qint64 id) { return RandDinFisa(*arhiva.citeste(id)).stare; };
    QCOMPARE(stare(1), StareRand::Neterminata);
    QCOMPARE(stare(2), StareRand::Tiparita);
    QCOMPARE(stare(3), StareRand::Salvata);
    QCOMPARE(stare(4), StareRand::Tiparita);
    QCOMPARE(arhiva.citeste(4)->sectiuni.size(), 2);
}

void TestArhivaLista::versiuniLaFiecareSalvare()
{
    FisaArhivata f = Completa();
    f.evenimente.clear();
    QList<FisaArhivata> salvate;
    {
        ArhivaInFundal fundal;
        fundal.deschide(cale(), OptiuniArhiva::Program());
        fundal.scrie(f);
        // Saved, changed, saved again and changed again, quicker than the writer: the
        // states in between give way to later ones, the saved ones are kept as they were.
        for (int salvare = 0; salvare < 2; ++salvare) {
            FiseArhiva::Pas(f, salvare);
            fundal.scrie(f);
            f.evenimente.append({TipEveniment::Salvare,
                                 f.modificata,
                                 QStringLiteral("/home/ev/fisa %1.rtf").arg(salvare + 1),
                                 {}});
            f.stare = StareFisa::Salvata;
            fundal.scrie(f, true);
            salvate.append(f);
            FiseArhiva::Pas(f, 10 + salvare);
            f.stare = StareFisa::Neterminata;
            fundal.scrie(f);
        }
    }
    Arhiva arhiva(cale(), OptiuniArhiva::Citire());
    const qint64 id = arhiva.iduri().value(0);
    const QList<VersiuneFisa> versiuni = arhiva.versiuni(id);
    QCOMPARE(versiuni.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(versiuni[i].nr, i + 1);
        QCOMPARE(versiuni[i].cale, QStringLiteral("/home/ev/fisa %1.rtf").arg(i + 1));
        QCOMPARE(versiuni[i].moment, salvate[i].evenimente.last().moment);
        salvate[i].id = id;
        QCOMPARE(versiuni[i].continut, salvate[i]);
    }
    QVERIFY(versiuni[0].continut.sectiuni != versiuni[1].continut.sectiuni);
    f.id = id;
    QCOMPARE(arhiva.citeste(id), f);
    QCOMPARE(arhiva.versiuni(id + 1), QList<VersiuneFisa>());
}

void TestArhivaLista::legaturileUnuiCopil()
{
    Arhiva arhiva(cale(), OptiuniArhiva::Scriere());
    // Typed dates in another order than the evaluations were begun, and one that is no date.
    FisaArhivata a =
        Evaluare(QStringLiteral("Ștefănescu"), QStringLiteral("Ana"), QStringLiteral("2.5.2024"), 50);
    FisaArhivata b =
        Evaluare(QStringLiteral("Ștefănescu"), QStringLiteral("Ana"), QStringLiteral("2025-05-03"), 10);
    FisaArhivata c =
        Evaluare(QStringLiteral("Ștefănescu"), QStringLiteral("Ana Maria"), QStringLiteral("mai"), 0);
    FisaArhivata d =
        Evaluare(QStringLiteral("Ștefănescu"), QStringLiteral("Ana"), QStringLiteral("01/06/2025"), 20);
    FisaArhivata e =
        Evaluare(QStringLiteral("Ștefănescu"), QStringLiteral("Ana"), QStringLiteral("14.03.2023"), 30);
    FisaArhivata strain = Evaluare(QStringLiteral("Pop"), QStringLiteral("Ana"), QString(), 40);
    FisaArhivata faraNume = Evaluare(QString(), QString(), QString(), 41);
    FisaArhivata faraNume2 = Evaluare(QString(), QString(), QString(), 42);
    for (FisaArhivata* f : {&a, &b, &c, &d, &e, &strain, &faraNume, &faraNume2})
        arhiva.scrie(*f);
    // c (begun 2026-03-14, "mai" is no date) re-evaluates b, which re-evaluates a.
    arhiva.leaga(b.id, a.id);
    arhiva.leaga(c.id, b.id);
    // A program still writing b with no link does not undo it.
    arhiva.scrie(b);
    const QList<qint64> copil{a.id, b.id, c.id};
    for (qint64 id : copil)
        QCOMPARE(arhiva.evaluariCopil(id), copil);
    QCOMPARE(arhiva.evaluariCopil(strain.id), QList<qint64>{strain.id});
    QCOMPARE(arhiva.evaluariCopil(999), QList<qint64>());
    QCOMPARE(arhiva.citeste(c.id)->anterioara, b.uid);

    // Same names exactly, not linked yet: offered to be linked, by date.
    QCOMPARE(arhiva.aceleasiNume(a.id), (QList<qint64>{e.id, d.id}));
    QCOMPARE(arhiva.aceleasiNume(c.id), QList<qint64>());
    QCOMPARE(arhiva.aceleasiNume(d.id), (QList<qint64>{e.id, a.id, b.id}));
    QCOMPARE(arhiva.aceleasiNume(faraNume.id), QList<qint64>());

    // Two re-evaluations of the same one make one child too.
    arhiva.leaga(d.id, b.id);
    QCOMPARE(arhiva.evaluariCopil(c.id), (QList<qint64>{a.id, b.id, d.id, c.id}));
    QCOMPARE(arhiva.aceleasiNume(a.id), QList<qint64>{e.id});
    arhiva.leaga(d.id, 0);
    QCOMPARE(arhiva.evaluariCopil(d.id), QList<qint64>{d.id});
    QVERIFY(arhiva.citeste(d.id)->anterioara.isNull());
}

void TestArhivaLista::legaturiGresiteRefuzate_data()
{
    QTest::addColumn<int>("de");         // index: 0 a, 1 b, 2 c (c after b after a); 9 none
    QTest::addColumn<int>("anterioara"); // the same
    QTest::addColumn<QString>("mesaj");
    QTest::newRow("ea insasi") << 1 << 1 << "nu poate fi legata de ea insasi";
    QTest::newRow("cerc") << 0 << 2 << "urmeaza deja dupa ea";
    QTest::newRow("cerc scurt") << 1 << 2 << "urmeaza deja dupa ea";
    QTest::newRow("anterioara lipsa") << 0 << 9 << "nu exista in arhiva";
    QTest::newRow("fisa lipsa") << 9 << 0 << "nu exista in arhiva";
}

void TestArhivaLista::legaturiGresiteRefuzate()
{
    QFETCH(int, de);
    QFETCH(int, anterioara);
    QFETCH(QString, mesaj);
    Arhiva arhiva(cale(), OptiuniArhiva::Scriere());
    QList<qint64> ids;
    for (int i = 0; i < 3; ++i) {
        FisaArhivata f = Evaluare(QStringLiteral("Ștefănescu"), QStringLiteral("Ana"), QString(), i);
        arhiva.scrie(f);
        ids.append(f.id);
    }
    arhiva.leaga(ids[1], ids[0]);
    arhiva.leaga(ids[2], ids[1]);
    const auto id = [&](int i) { return i == 9 ? qint64(999) : ids[i]; };
    const QString m = Mesaj([&] { arhiva.leaga(id(de), id(anterioara)); });
    QVERIFY2(m.contains(mesaj), qPrintable(m));
    QVERIFY2(!m.contains(QStringLiteral("Ștefănescu")), qPrintable(m));
    QCOMPARE(arhiva.evaluariCopil(ids[0]), ids);
    QCOMPARE(arhiva.citeste(ids[0])->anterioara, QUuid());
}

// What the evaluator deleted is in neither the file nor its journal afterwards, with the
// archive still open (as the program keeps it): the deleted pages are overwritten and
// the journal emptied, not only the rows unlinked.
void TestArhivaLista::stergereaNuLasaUrme()
{
    const QByteArray nume = QStringLiteral("Zăbrăuțeanu-Qx").toUtf8();
    const QByteArray adresa = QStringLiteral("Aleea Ghiocă 17").toUtf8();
    const QByteArray ramas = QStringLiteral("Rămâne-Vz").toUtf8();
    Arhiva arhiva(cale(), OptiuniArhiva::Program());
    FisaArhivata sters = Completa(QString::fromUtf8(nume));
    sters.adresa = QString::fromUtf8(adresa);
    arhiva.scrie(sters, true);
    for (int pas = 0; pas < 20; ++pas) {
        FiseArhiva::Pas(sters, pas);
        arhiva.scrie(sters, pas % 5 == 0);
    }
    FisaArhivata pastrat = Completa(QString::fromUtf8(ramas));
    arhiva.scrie(pastrat);
    // The test can see them while they are there.
    QVERIFY(InFisiere(cale(), nume));
    QVERIFY(InFisiere(cale(), adresa));

    arhiva.sterge({sters.id});
    QVERIFY2(!InFisiere(cale(), nume), "numele a ramas in fisierele arhivei");
    QVERIFY2(!InFisiere(cale(), adresa), "adresa a ramas in fisierele arhivei");
    QVERIFY(InFisiere(cale(), ramas));
    QCOMPARE(QFileInfo(cale() + QStringLiteral("-wal")).size(), 0);
    QVERIFY(!arhiva.citeste(sters.id));
    QCOMPARE(arhiva.versiuni(sters.id), QList<VersiuneFisa>());
    QCOMPARE(arhiva.iduri(), QList<qint64>{pastrat.id});
    QCOMPARE(arhiva.citeste(pastrat.id), pastrat);
}

void TestArhivaLista::stergereaPastreazaLantul()
{
    Arhiva arhiva(cale(), OptiuniArhiva::Scriere());
    QList<qint64> ids;
    for (int i = 0; i < 5; ++i) {
        FisaArhivata f = Evaluare(QStringLiteral("Pop"), QStringLiteral("Ana"), QString(), i);
        arhiva.scrie(f);
        ids.append(f.id);
        if (i > 0)
            arhiva.leaga(ids[i], ids[i - 1]);
    }
    // The middle ones go: the last follows the first; an id not there is passed over.
    arhiva.sterge({ids[2], ids[1], 999});
    QCOMPARE(arhiva.evaluariCopil(ids[4]), (QList<qint64>{ids[0], ids[3], ids[4]}));
    QCOMPARE(arhiva.citeste(ids[3])->anterioara, arhiva.citeste(ids[0])->uid);
    arhiva.sterge({});
    QCOMPARE(arhiva.iduri().size(), 3);
}

void TestArhivaLista::stergereaFiseiDeschiseRefuzata()
{
    Arhiva arhiva(cale(), OptiuniArhiva::Scriere());
    FisaArhivata deschisa = Completa(QStringLiteral("Deschisa"));
    FisaArhivata alta = Completa(QStringLiteral("Alta"));
    arhiva.scrie(deschisa);
    arhiva.scrie(alta);

    // Worked on in this program: refused, and nothing of the others deleted either.
    {
        QLockFile lacat(CaleLacatFisa(cale(), deschisa.uid));
        QVERIFY(lacat.tryLock(0));
        const QString m = Mesaj([&] { arhiva.sterge({alta.id, deschisa.id}); });
        QVERIFY2(m.contains(QStringLiteral("Fisa %1 este deschisa").arg(deschisa.id)), qPrintable(m));
        QCOMPARE(arhiva.iduri().size(), 2);
    }

    // Worked on in another copy of the program, which is still running.
    QProcess altProgram;
    altProgram.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(altProgram.waitForStarted());
    const auto lacatAl = [&](qint64 pid, const QByteArray& program) {
        QFile f(CaleLacatFisa(cale(), deschisa.uid));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::number(pid) + '\n' + program + '\n' + QSysInfo::machineHostName().toUtf8() +
                '\n');
    };
    lacatAl(altProgram.processId(), "sleep");
    const QString m = Mesaj([&] { arhiva.sterge({deschisa.id}); });
    QVERIFY2(m.contains(QLatin1String("este deschisa")), qPrintable(m));
    QCOMPARE(arhiva.iduri().size(), 2);
    altProgram.kill();
    altProgram.waitForFinished();

    // The lock of a program that was killed does not hold.
    arhiva.sterge({deschisa.id});
    QCOMPARE(arhiva.iduri(), QList<qint64>{alta.id});
    QVERIFY(!QFileInfo::exists(CaleLacatFisa(cale(), deschisa.uid)));
}

QTEST_GUILESS_MAIN(TestArhivaLista)
#include "test_arhiva_lista.moc"
