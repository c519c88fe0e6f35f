// The archive's behaviours on both of its databases: the local SQLite file and a service's
// shared archive on a real PostgreSQL 15 server (ServerPostgres). The database is a column of
// every table, so that each case runs on both through the same Arhiva; where the server does
// otherwise on purpose (its rights per service and per evaluator, the ids it gives, no sums of
// its own), the case names what it expects of each.

#include "Editii.h"
#include "FiseArhiva.h"
#include "ServerPostgres.h"
#include "archive/Arhiva.h"
#include "archive/formats/FluxJsonArhiva.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/JsonArhiva.h"
#include "archive/records/LimiteArhiva.h"
#include "archive/server/ConexiunePostgres.h"

#include <QBuffer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

using FiseArhiva::Mesaj;

namespace
{

enum class Baza { Sqlite, Postgres };

// An evaluation no archive of the test holds.
const QUuid kUidLipsa(QStringLiteral("{6c1e0a52-2f8e-4d4b-9a51-0b7c3d9e4f10}"));

// The id an imported evaluation gets.
enum class IdImport {
    // A local file keeps the one it had when no other evaluation holds it.
    PastratCandELiber,
    // The server gives the next of its own: an id another service holds is never taken.
    UrmatorulServerului,
};

// What a colleague of the same service may do with an evaluation begun by another.
enum class Coleg {
    // A local file belongs to its one evaluator: whoever opens it may delete it.
    PoateSterge,
    // The server lets only the one who began it and the service's coordinator delete it.
    NuPoateSterge,
};

// A record changed in the database by something other than the program.
enum class SchimbataDinAfara {
    // A local file keeps each record's SHA-256 beside it: the reading refuses it, naming it.
    Refuzata,
    // The server keeps no sums: its rows are its administrator's, as they now are.
    CititaCumEste,
};

// What a login of another service sees of an evaluation.
enum class AltServiciu {
    // A local file belongs to its one evaluator: whoever opens it reads all of it.
    VedeTot,
    // The server's row-level security: not there for another service's login.
    NuVede,
};

FisaArhivata FisaCu(const QString& nume, const QDateTime& modificata)
{
    FisaArhivata f = FiseArhiva::Completa(nume);
    f.modificata = modificata;
    return f;
}

// The archive's export as velmora-arhiva export writes it: its editions, then each evaluation
// with its versions.
QByteArray Exporta(Arhiva& arhiva)
{
    QBuffer iesire;
    iesire.open(QIODevice::WriteOnly);
    ScriitorFluxArhiva scriitor(iesire, arhiva.chestionare());
    arhiva.parcurgeCuVersiuni([&](const FisaCuVersiuni& f) { scriitor.scrie(f.fisa, f.versiuni); });
    scriitor.incheie();
    return iesire.data();
}

// An export read into the archive as velmora-arhiva import reads it: as a stream.
RaportImport Importa(Arhiva& arhiva, const QByteArray& json)
{
    QBuffer intrare;
    intrare.setData(json);
    intrare.open(QIODevice::ReadOnly);
    CititorFluxArhiva cititor(intrare);
    return arhiva.importaFlux([&](FisaCuVersiuni& f) { return cititor.urmatoarea(f); },
                              [&] { return cititor.chestionare(); });
}

// What two archives hold of an evaluation beyond the number each gave it.
FisaArhivata FaraId(FisaArhivata f)
{
    f.id = 0;
    return f;
}

QList<qint64> Iduri(const QList<RandArhiva>& randuri)
{
    QList<qint64> iduri;
    for (const RandArhiva& r : randuri)
        iduri.append(*r.idLocal);
    return iduri;
}

} // namespace

Q_DECLARE_METATYPE(Baza)
Q_DECLARE_METATYPE(IdImport)
Q_DECLARE_METATYPE(Coleg)
Q_DECLARE_METATYPE(SchimbataDinAfara)
Q_DECLARE_METATYPE(AltServiciu)

// A piece of work on an archive and the start of what it answers (FiseArhiva::Mesaj).
using Lucrare = std::function<QString(Arhiva&)>;
Q_DECLARE_METATYPE(Lucrare)

class TestConformitateArhiva : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_lucru;
    std::unique_ptr<ServerPostgres> m_server;
    int m_numar = 0;
    // The archive of the case at hand: its file, or its database on the server.
    Baza m_baza = Baza::Sqlite;
    QString m_cale;
    QString m_bazaServer;

    // Every case once on each database.
    static void bazele()
    {
        QTest::addColumn<Baza>("baza");
        QTest::newRow("sqlite") << Baza::Sqlite;
        QTest::newRow("postgres") << Baza::Postgres;
    }

    QString conexiune(const QString& rol) const
    {
        return m_server->conexiune(rol).replace(QStringLiteral("dbname=velmora "),
                                                QStringLiteral("dbname=%1 ").arg(m_bazaServer));
    }

    // A new empty archive on the case's database, for the evaluator "ana": a file of its own,
    // or a database of its own on the server, set up as the owner's init does, with ana, her
    // colleague dan and their coordinator bogdan in one service and carmen in another.
    std::unique_ptr<Arhiva> arhivaNoua()
    {
        QFETCH(Baza, baza);
        m_baza = baza;
        ++m_numar;
        if (baza == Baza::Sqlite) {
            m_cale = m_lucru.filePath(QStringLiteral("%1/arhiva.sqlite").arg(m_numar));
            return std::make_unique<Arhiva>(m_cale, OptiuniArhiva::Program());
        }
        m_bazaServer = QStringLiteral("velmora_%1").arg(m_numar);
        m_server->superuser(QStringLiteral("postgres"),
                            QStringLiteral("CREATE DATABASE %1 OWNER proprietar").arg(m_bazaServer));
        m_server->superuser(m_bazaServer, QStringLiteral("ALTER SCHEMA public OWNER TO proprietar"));
        {
            ConexiunePostgres proprietar(conexiune(QStringLiteral("proprietar")),
                                         ConexiunePostgres::Scop::Init);
            proprietar.initializeaza();
            proprietar.adaugaInServiciu(QStringLiteral("ana"), QStringLiteral("sec-a"), false);
            proprietar.adaugaInServiciu(QStringLiteral("dan"), QStringLiteral("sec-a"), false);
            proprietar.adaugaInServiciu(QStringLiteral("bogdan"), QStringLiteral("sec-a"), true);
            proprietar.adaugaInServiciu(QStringLiteral("carmen"), QStringLiteral("sec-b"), false);
        }
        return deschide(QStringLiteral("ana"));
    }

    // Another program on the case's archive: the same file, or the server as rol.
    std::unique_ptr<Arhiva> deschide(const QString& rol)
    {
        if (m_baza == Baza::Sqlite)
            return std::make_unique<Arhiva>(m_cale, OptiuniArhiva::Program());
        return std::make_unique<Arhiva>(
            std::make_unique<ConexiunePostgres>(conexiune(rol), ConexiunePostgres::Scop::Scriere));
    }

    // Three evaluations of one child, each re-evaluating the one before.
    static QList<qint64> lant(Arhiva& arhiva)
    {
        QList<qint64> iduri;
        for (int i = 0; i < 3; ++i) {
            FisaArhivata f =
                FisaCu(QStringLiteral("Pop"), QDateTime(QDate(2026, 1 + i, 10), QTime(9, 0), Qt::UTC));
            f.dataCompletarii = QStringLiteral("10.%1.2026").arg(1 + i, 2, 10, QLatin1Char('0'));
            arhiva.scrie(f);
            if (!iduri.isEmpty())
                arhiva.leaga(f.id, iduri.last());
            iduri.append(f.id);
        }
        return iduri;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_lucru.isValid());
        QVERIFY2(QFile::exists(ServerPostgres::Bin(QStringLiteral("initdb"))),
                 "PostgreSQL 15 is missing: tools/install-deps.sh --tests installs it");
        m_server = std::make_unique<ServerPostgres>();
        for (const char* rol : {"ana", "dan", "bogdan", "carmen"})
            m_server->login(QString::fromLatin1(rol));
    }

    void cleanupTestCase() { m_server.reset(); }

    // ---- Write and read

    void scrieSiCitesteIntreaga_data() { bazele(); }
    // Every text kept exactly, written over with fewer sections and events: nothing of the
    // longer write left.
    void scrieSiCitesteIntreaga()
    {
        const std::unique_ptr<Arhiva> arhiva = arhivaNoua();
        FisaArhivata f = FiseArhiva::Completa();
        arhiva->scrie(f);
        QVERIFY(f.id > 0);
        QCOMPARE(arhiva->citeste(f.id), std::optional(f));
        f.sectiuni.resize(3);
        f.sectiuni[0].variante.resize(4);
        f.evenimente.resize(1);
        f.nume = QStringLiteral("Ionescu");
        f.modificata = f.modificata.addSecs(60);
        arhiva->scrie(f);
        QCOMPARE(arhiva->citeste(f.id), std::optional(f));
        QCOMPARE(arhiva->iduri(), QList<qint64>{f.id});
        // What another program reads of it.
        QCOMPARE(deschide(QStringLiteral("ana"))->citeste(f.id), std::optional(f));
    }

    void lista_data() { bazele(); }
    // The most recently changed first, with what each row shows.
    void lista()
    {
        const std::unique_ptr<Arhiva> arhiva = arhivaNoua();
        QList<qint64> iduri;
        for (int i = 0; i < 3; ++i) {
            FisaArhivata f = FisaCu(QStringLiteral("Pop %1").arg(i),
                                    QDateTime(QDate(2026, 2, 1 + i), QTime(8, 0), Qt::UTC));
            arhiva->scrie(f);
            iduri.prepend(f.id);
        }
        const QList<RandArhiva> lista = arhiva->lista();
        QCOMPARE(Iduri(lista), iduri);
        QCOMPARE(arhiva->numarFise(), 3);
        QCOMPARE(Iduri(arhiva->primeleDinLista(2)), iduri.mid(0, 2));
        const RandArhiva& r = lista.first();
        QCOMPARE(r.nume, QStringLiteral("Pop 2"));
        QCOMPARE(r.prenume, FiseArhiva::Completa().prenume);
        QCOMPARE(r.adresa, FiseArhiva::Completa().adresa);
        QCOMPARE(r.stare, StareRand::Tiparita);
        QCOMPARE(r.sectiuni.size(), 8);
        QCOMPARE(r.sectiuni[1].punctaj, 3);
        QCOMPARE(r.modificata, QDateTime(QDate(2026, 2, 3), QTime(8, 0), Qt::UTC));
        QList<qint64> parcurse;
        arhiva->parcurgeLista([&](RandArhiva&& rand) {
            parcurse.append(*rand.idLocal);
            return true;
        });
        std::sort(iduri.begin(), iduri.end());
        QCOMPARE(parcurse, iduri);
    }

    // ---- Links between evaluations

    void legaturi_data() { bazele(); }
    // Followed both ways in date order, undone, and the same names not linked offered.
    void legaturi()
    {
        const std::unique_ptr<Arhiva> arhiva = arhivaNoua();
        const QList<qint64> iduri = lant(*arhiva);
        for (qint64 id : iduri)
            QCOMPARE(arhiva->evaluariCopil(id), iduri);
        QCOMPARE(arhiva->citeste(iduri[2])->anterioara, arhiva->citeste(iduri[1])->uid);
        arhiva->leaga(iduri[2], 0);
        QCOMPARE(arhiva->evaluariCopil(iduri[2]), QList<qint64>{iduri[2]});
        QCOMPARE(arhiva->evaluariCopil(iduri[0]), iduri.mid(0, 2));
        QCOMPARE(arhiva->aceleasiNume(iduri[2]), iduri.mid(0, 2));
        QCOMPARE(arhiva->evaluariCopil(999999), QList<qint64>());
    }

    void stergereaRelegaLantul_data() { bazele(); }
    // The one that re-evaluated a deleted evaluation re-evaluates the deleted one's earlier
    // one; an id not there is passed over.
    void stergereaRelegaLantul()
    {
        const std::unique_ptr<Arhiva> arhiva = arhivaNoua();
        const QList<qint64> iduri = lant(*arhiva);
        arhiva->sterge({iduri[1], 999999});
        QCOMPARE(arhiva->iduri(), (QList<qint64>{iduri[0], iduri[2]}));
        QCOMPARE(arhiva->citeste(iduri[2])->anterioara, arhiva->citeste(iduri[0])->uid);
        QCOMPARE(arhiva->evaluariCopil(iduri[0]), (QList<qint64>{iduri[0], iduri[2]}));
        QCOMPARE(arhiva->citeste(iduri[1]), std::nullopt);
        QCOMPARE(arhiva->versiuni(iduri[1]), QList<VersiuneFisa>());
    }

    // ---- Versions and editions

    void versiuniLaFiecareSalvare_data() { bazele(); }
    // Each save kept as it was, dated and named by it, the first first.
    void versiuniLaFiecareSalvare()
    {
        const std::unique_ptr<Arhiva> arhiva = arhivaNoua();
        FisaArhivata f = FiseArhiva::Completa();
        f.evenimente.clear();
        arhiva->scrie(f);
        QList<FisaArhivata> salvate;
        for (int pas = 1; pas <= 3; ++pas) {
            FiseArhiva::PasSalvat(f, pas);
            arhiva->scrie(f, true);
            salvate.append(f);
        }
        FiseArhiva::Pas(f, 4);
        arhiva->scrie(f);
        const QList<VersiuneFisa> versiuni = arhiva->versiuni(f.id);
        QCOMPARE(versiuni.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(versiuni[i].nr, i + 1);
            QCOMPARE(versiuni[i].moment, salvate[i].evenimente.last().moment);
            QCOMPARE(versiuni[i].cale, salvate[i].evenimente.last().cale);
            QCOMPARE(versiuni[i].continut, salvate[i]);
        }
        QCOMPARE(arhiva->citeste(f.id), std::optional(f));
    }

    void editiileChestionarului_data() { bazele(); }
    // Kept once, byte for byte, with the first evaluation naming it; counted by evaluation.
    void editiileChestionarului()
    {
        const std::unique_ptr<Arhiva> arhiva = arhivaNoua();
        const ChestionarArhivat veche = Editii::Arhivata(Editii::Veche());
        QVERIFY(!veche.octeti.isEmpty());
        arhiva->cunoasteEditia(veche);
        QCOMPARE(arhiva->chestionare(), QList<ChestionarArhivat>());
        for (int i = 0; i < 2; ++i) {
            FisaArhivata f = FiseArhiva::Completa();
            f.sha256Chestionar = veche.sha256;
            arhiva->scrie(f);
        }
        QCOMPARE(arhiva->chestionar(veche.sha256), std::optional(veche));
        QCOMPARE(arhiva->chestionare(), QList<ChestionarArhivat>{veche});
        const QList<EditieArhivata> editii = arhiva->editii();
        QCOMPARE(editii.size(), 1);
        QCOMPARE(editii[0].sha256, veche.sha256);
        QVERIFY(editii[0].pastrata);
        QCOMPARE(editii[0].fise, 2);
        QCOMPARE(arhiva->chestionar(FiseArhiva::Sha256("alta")), std::nullopt);
    }

    // ---- Import and export

    void exportSiImport_data() { bazele(); }
    // An archive moved through its export: every evaluation with its versions, links by uid
    // and editions; imported again, nothing added.
    void exportSiImport()
    {
        QTemporaryDir sursa;
        QByteArray json;
        QList<FisaCuVersiuni> trimise;
        {
            Arhiva locala(sursa.filePath(QStringLiteral("arhiva.sqlite")), OptiuniArhiva::Program());
            const ChestionarArhivat veche = Editii::Arhivata(Editii::Veche());
            locala.cunoasteEditia(veche);
            const QList<qint64> iduri = lant(locala);
            FisaArhivata f = *locala.citeste(iduri[0]);
            f.sha256Chestionar = veche.sha256;
            FiseArhiva::PasSalvat(f, 1);
            locala.scrie(f, true);
            locala.parcurgeCuVersiuni([&](const FisaCuVersiuni& c) { trimise.append(c); });
            json = Exporta(locala);
        }
        const std::unique_ptr<Arhiva> arhiva = arhivaNoua();
        const RaportImport raport = Importa(*arhiva, json);
        QCOMPARE(raport.adaugate.size(), 3);
        QCOMPARE(raport.sarite, QStringList());
        QList<FisaCuVersiuni> aduse;
        arhiva->parcurgeCuVersiuni([&](const FisaCuVersiuni& c) { aduse.append(c); });
        QCOMPARE(aduse.size(), trimise.size());
        for (int i = 0; i < trimise.size(); ++i) {
            QCOMPARE(FaraId(aduse[i].fisa), FaraId(trimise[i].fisa));
            QCOMPARE(aduse[i].versiuni.size(), trimise[i].versiuni.size());
        }
        QCOMPARE(arhiva->evaluariCopil(raport.adaugate[0]), raport.adaugate);
        QCOMPARE(arhiva->chestionare(), QList<ChestionarArhivat>{Editii::Arhivata(Editii::Veche())});
        // The archive's own export carries the same again.
        const QList<FisaCuVersiuni> inapoi = CitesteJsonArhivaCuVersiuni(Exporta(*arhiva));
        QCOMPARE(inapoi.size(), 3);
        QCOMPARE(FaraId(inapoi[2].fisa), FaraId(trimise[2].fisa));
        const RaportImport dinNou = Importa(*arhiva, json);
        QCOMPARE(dinNou.adaugate, QList<qint64>());
        QCOMPARE(dinNou.sarite.size(), 3);
        QCOMPARE(arhiva->numarFise(), 3);
    }

    // ---- Errors

    void erori_data()
    {
        QTest::addColumn<Baza>("baza");
        QTest::addColumn<Lucrare>("lucrare");
        QTest::addColumn<QString>("mesaj");
        // Each piece of work on an archive holding one child's three evaluations and another's.
        const QList<std::tuple<const char*, Lucrare, QString>> cazuri{
            {"fisa necunoscuta legata",
             [](Arhiva& a) { return Mesaj([&] { a.leaga(999999, a.iduri().first()); }); },
             QStringLiteral("Fisa 999999 nu exista in arhiva")},
            {"legata de fisa necunoscuta",
             [](Arhiva& a) { return Mesaj([&] { a.leaga(a.iduri().first(), 999999); }); },
             QStringLiteral("Fisa 999999 nu exista in arhiva")},
            {"fisa necunoscuta citita",
             [](Arhiva& a) {
                 return a.citeste(999999) ? QStringLiteral("gasita") : QStringLiteral("nicio fisa");
             },
             QStringLiteral("nicio fisa")},
            {"legata de ea insasi",
             [](Arhiva& a) { return Mesaj([&] { a.leaga(a.iduri().first(), a.iduri().first()); }); },
             QStringLiteral("nu poate fi legata de ea insasi")},
            {"cerc de legaturi",
             [](Arhiva& a) {
                 const QList<qint64> iduri = a.iduri();
                 return Mesaj([&] { a.leaga(iduri[0], iduri[2]); });
             },
             QStringLiteral("urmeaza deja dupa ea")},
            {"cerc prin fisele arhivei la import",
             [](Arhiva& a) {
                 // The evaluation the archive's last one re-evaluates, re-evaluating it.
                 FisaArhivata f = FiseArhiva::Completa();
                 f.id = 1;
                 f.uid = kUidLipsa;
                 f.anterioara = a.citeste(a.iduri().last())->uid;
                 return Mesaj([&] { Importa(a, ScrieJsonArhiva({f})); });
             },
             QStringLiteral("inchide un cerc de fise care se reevalueaza una pe alta, prin fisele arhivei")},
            {"editie falsa la import",
             [](Arhiva& a) {
                 FisaArhivata f = FiseArhiva::Completa();
                 f.id = 1;
                 ChestionarArhivat falsa = Editii::Arhivata(Editii::Veche());
                 falsa.sha256 = FiseArhiva::Sha256("alta editie");
                 f.sha256Chestionar = falsa.sha256;
                 return Mesaj([&] { Importa(a, ScrieJsonArhiva({f}, {falsa})); });
             },
             QStringLiteral("nu are amprenta SHA-256 cu care este numit")},
            {"editie deteriorata la import",
             [](Arhiva& a) {
                 FisaArhivata f = FiseArhiva::Completa();
                 f.id = 1;
                 const QByteArray stricata = "\"S\"\r\nabc\r\n";
                 const ChestionarArhivat editie = Editii::Arhivata(stricata);
                 f.sha256Chestionar = editie.sha256;
                 return Mesaj([&] { Importa(a, ScrieJsonArhiva({f}, {editie})); });
             },
             QStringLiteral("nu poate fi citit ca chestionar")},
            {"text peste limita la import",
             [](Arhiva& a) {
                 FisaArhivata f = FiseArhiva::Completa();
                 f.id = 1;
                 f.nume = QString(kLungimeMaximaDatePersoana + 1, QLatin1Char('a'));
                 return Mesaj([&] { Importa(a, ScrieJsonArhiva({f})); });
             },
             QStringLiteral("campul 'persoana.nume': are mai mult de 32767 de caractere")},
        };
        for (const auto& [nume, lucrare, mesaj] : cazuri) {
            QTest::addRow("%s sqlite", nume) << Baza::Sqlite << lucrare << mesaj;
            QTest::addRow("%s postgres", nume) << Baza::Postgres << lucrare << mesaj;
        }
    }
    // Refused by its reason on both, the archive left as it was.
    void erori()
    {
        QFETCH(Lucrare, lucrare);
        QFETCH(QString, mesaj);
        const std::unique_ptr<Arhiva> arhiva = arhivaNoua();
        lant(*arhiva);
        // And one whose earlier evaluation stayed in another archive.
        FisaArhivata ramasa = FiseArhiva::Completa(QStringLiteral("Ionescu"));
        ramasa.anterioara = kUidLipsa;
        arhiva->scrie(ramasa);
        const QList<FisaArhivata> inainte = arhiva->toate();
        const QString raspuns = lucrare(*arhiva);
        QVERIFY2(raspuns.contains(mesaj), qPrintable(raspuns));
        QVERIFY2(!raspuns.contains(QStringLiteral("Ștefănescu")), qPrintable(raspuns));
        const QList<FisaArhivata> dupa = arhiva->toate();
        QCOMPARE(dupa, inainte);
    }

    // ---- Where the server does otherwise on purpose

    void idulImportului_data()
    {
        QTest::addColumn<Baza>("baza");
        QTest::addColumn<IdImport>("asteptat");
        QTest::newRow("sqlite") << Baza::Sqlite << IdImport::PastratCandELiber;
        QTest::newRow("postgres") << Baza::Postgres << IdImport::UrmatorulServerului;
    }
    // An export whose ids are free here and one whose id an evaluation here holds.
    void idulImportului()
    {
        QFETCH(IdImport, asteptat);
        const std::unique_ptr<Arhiva> arhiva = arhivaNoua();
        FisaArhivata aici = FiseArhiva::Completa();
        arhiva->scrie(aici);
        FisaArhivata libera = FiseArhiva::Completa(QStringLiteral("Pop"));
        libera.id = 5000;
        FisaArhivata ocupata = FiseArhiva::Completa(QStringLiteral("Ionescu"));
        ocupata.id = aici.id;
        const RaportImport raport = Importa(*arhiva, ScrieJsonArhiva({libera, ocupata}));
        QCOMPARE(raport.adaugate.size(), 2);
        if (asteptat == IdImport::PastratCandELiber)
            QCOMPARE(raport.adaugate[0], 5000);
        else
            QVERIFY(raport.adaugate[0] != 5000);
        QVERIFY(raport.adaugate[1] != aici.id);
        QCOMPARE(arhiva->citeste(raport.adaugate[0])->uid, libera.uid);
        QCOMPARE(arhiva->citeste(raport.adaugate[1])->uid, ocupata.uid);
        QCOMPARE(arhiva->citeste(aici.id), std::optional(aici));
    }

    void stergereaFiseiUnuiColeg_data()
    {
        QTest::addColumn<Baza>("baza");
        QTest::addColumn<Coleg>("asteptat");
        QTest::newRow("sqlite") << Baza::Sqlite << Coleg::PoateSterge;
        QTest::newRow("postgres") << Baza::Postgres << Coleg::NuPoateSterge;
    }
    // Ana's evaluation, as dan of her service deletes it, then as their coordinator does.
    void stergereaFiseiUnuiColeg()
    {
        QFETCH(Coleg, asteptat);
        const std::unique_ptr<Arhiva> arhiva = arhivaNoua();
        FisaArhivata f = FiseArhiva::Completa();
        arhiva->scrie(f);
        const QString raspuns = Mesaj([&] { deschide(QStringLiteral("dan"))->sterge({f.id}); });
        if (asteptat == Coleg::NuPoateSterge) {
            QVERIFY2(raspuns.contains(QStringLiteral("a fost inceputa de alt evaluator")),
                     qPrintable(raspuns));
            QCOMPARE(arhiva->citeste(f.id), std::optional(f));
            deschide(QStringLiteral("bogdan"))->sterge({f.id});
        } else {
            QCOMPARE(raspuns, QStringLiteral("<reusit>"));
        }
        QCOMPARE(arhiva->citeste(f.id), std::nullopt);
    }

    void fisaSchimbataDinAfara_data()
    {
        QTest::addColumn<Baza>("baza");
        QTest::addColumn<SchimbataDinAfara>("asteptat");
        QTest::newRow("sqlite") << Baza::Sqlite << SchimbataDinAfara::Refuzata;
        QTest::newRow("postgres") << Baza::Postgres << SchimbataDinAfara::CititaCumEste;
    }
    // The child's surname changed by a statement of the database's own, not by the program.
    void fisaSchimbataDinAfara()
    {
        QFETCH(SchimbataDinAfara, asteptat);
        const std::unique_ptr<Arhiva> arhiva = arhivaNoua();
        FisaArhivata f = FiseArhiva::Completa();
        arhiva->scrie(f);
        const QString sql = QStringLiteral("UPDATE fise SET nume = 'Altul' WHERE id = %1").arg(f.id);
        if (m_baza == Baza::Sqlite) {
            {
                QSqlDatabase bd =
                    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("din afara"));
                bd.setDatabaseName(m_cale);
                QVERIFY(bd.open());
                QVERIFY(QSqlQuery(bd).exec(sql));
            }
            QSqlDatabase::removeDatabase(QStringLiteral("din afara"));
        } else {
            m_server->superuser(m_bazaServer, sql);
        }
        const std::unique_ptr<Arhiva> alta = deschide(QStringLiteral("ana"));
        const QString raspuns = Mesaj([&] { alta->citeste(f.id); });
        if (asteptat == SchimbataDinAfara::Refuzata) {
            QVERIFY2(raspuns.contains(QStringLiteral("fisa %1 este deteriorata").arg(f.id)),
                     qPrintable(raspuns));
        } else {
            QCOMPARE(raspuns, QStringLiteral("<reusit>"));
            QCOMPARE(alta->citeste(f.id)->nume, QStringLiteral("Altul"));
        }
        // The list reads the rows only, as they are.
        QCOMPARE(alta->lista().value(0).nume, QStringLiteral("Altul"));
    }

    void fisaAltuiServiciu_data()
    {
        QTest::addColumn<Baza>("baza");
        QTest::addColumn<AltServiciu>("asteptat");
        QTest::newRow("sqlite") << Baza::Sqlite << AltServiciu::VedeTot;
        QTest::newRow("postgres") << Baza::Postgres << AltServiciu::NuVede;
    }
    // Ana's evaluation, as a login of another service reads and deletes it.
    void fisaAltuiServiciu()
    {
        QFETCH(AltServiciu, asteptat);
        const std::unique_ptr<Arhiva> arhiva = arhivaNoua();
        FisaArhivata f = FiseArhiva::Completa();
        arhiva->scrie(f);
        const std::unique_ptr<Arhiva> alta = deschide(QStringLiteral("carmen"));
        const bool vede = asteptat == AltServiciu::VedeTot;
        QCOMPARE(alta->citeste(f.id).has_value(), vede);
        QCOMPARE(alta->numarFise(), vede ? 1 : 0);
        // What a login does not see it deletes nothing of.
        if (!vede)
            alta->sterge({f.id});
        QCOMPARE(arhiva->citeste(f.id), std::optional(f));
    }
};

QTEST_GUILESS_MAIN(TestConformitateArhiva)
#include "test_conformitate_arhiva.moc"
