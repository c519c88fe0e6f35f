// The editions of the questionnaire in the archive: kept once each with the first evaluation
// that names it, added for evaluations made before they were kept, carried by an export into
// another archive, checked when imported, and listed by velmora-arhiva and velmora-resc.

#include "CaiTest.h"
#include "Editii.h"
#include "FiseArhiva.h"
#include "ModelTest.h"
#include "ProgrameArhiva.h"
#include "archive/Arhiva.h"
#include "archive/local/SchemaArhiva.h"
#include "archive/records/ChestionareJson.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/EvaluareDinFisa.h"
#include "archive/records/JsonArhiva.h"
#include "evaluare/IncarcareChestionar.h"
#include "questionnaire/ChestionarJson.h"
#include "sheet/SalvareFisaRTF.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace
{

QVariant Sql(const QString& cale, const QString& sql)
{
    QVariant rezultat;
    {
        QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test"));
        bd.setDatabaseName(cale);
        if (bd.open()) {
            QSqlQuery q(bd);
            if (q.exec(sql) && q.next())
                rezultat = q.value(0);
        }
        bd.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("test"));
    return rezultat;
}

FisaArhivata FisaCu(const QByteArray& chestionar, const QString& nume)
{
    FisaArhivata f = FiseArhiva::Completa(nume);
    f.sha256Chestionar = FiseArhiva::Sha256(chestionar);
    return f;
}

// An edition as ImportFise builds one from a sheet: texts, no points, marked.
ChestionarArhivat EditieDinFise()
{
    ChestionarArhivat c;
    QString eroare;
    if (!CodificaChestionar(
            {{QStringLiteral("JOC"),
              {{QStringLiteral("Se joaca?"), {{QStringLiteral("Nu"), 0}, {QStringLiteral("Da"), 0}}}}}},
            c.octeti, eroare))
        qFatal("%s", qPrintable(eroare));
    c.sha256 = FiseArhiva::Sha256(c.octeti);
    c.adaugat = QDateTime(QDate(2026, 3, 13), QTime(10, 0), Qt::UTC);
    c.dinFise = true;
    return c;
}

ProgrameArhiva::Rezultat Arhiva_(const QStringList& argumente)
{
    return ProgrameArhiva::Ruleaza(CaiTest::Cale("VELMORA_ARHIVA_EXE"), argumente);
}

QByteArray CitesteFisier(const QString& cale)
{
    QFile f(cale);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool DoarProprietarulCiteste(const QString& cale)
{
    return (QFileInfo(cale).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                             QFileDevice::WriteGroup | QFileDevice::WriteOther)) ==
           QFileDevice::Permissions();
}

} // namespace

class TestEditiiArhiva : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString cale(const QString& nume) const { return m_dir.filePath(nume); }
    // The archive of the tool's sheets that are refused, made once: ids by what is wrong.
    QString arhivaRefuzuri();
    QString m_arhivaRefuzuri;
    qint64 m_intreaga = 0, m_faraEditie = 0, m_nepunctata = 0;

private slots:
    void editiaPeEcranSiFisaNoua();
    void editiaCurentaAEvaluarii();
    void editiaPastrataCuPrimaFisa();
    void arhivaDinVersiunea2PrimesteEditiaCurenta();
    void arhivaDinVersiunea8PrimesteMarcaEditiilorDinFise();
    void exportSiImportDuceChestionarul();
    void importFaraEditieApoiEditiaAdusa();
    void importRefuzaChestionarGresit_data();
    void importRefuzaChestionarGresit();
    void verificareaArhiveiSpuneEditiile();
    void fisaScrisaDeUnealta();
    void fisaRefuzataDeUnealta_data();
    void fisaRefuzataDeUnealta();
    void numeleEditiilor_data();
    void numeleEditiilor();
};

// An evaluation of an earlier edition is put on screen with its questionnaire in one step (one
// that does not fit changes nothing); the next new sheet is made with the current edition.
void TestEditiiArhiva::editiaPeEcranSiFisaNoua()
{
    CitesteChestionarDinOcteti(ModelTest::Evaluarea(), Editii::Noua(), QStringLiteral("resc.dat"));
    QCOMPARE(ModelTest::Evaluarea().NrSectiuni(), 8);
    QVERIFY(!AltaEditie(ModelTest::Evaluarea()));
    const std::shared_ptr<const EditieChestionar> veche = EditieDinOcteti(
        Editii::Veche(), QStringLiteral("resc.dat"), Editii::Arhivata(Editii::Veche()).adaugat, 1);
    StareEvaluare stare;
    stare.persoana[size_t(CampPersoana::Nume)] = QStringLiteral("Pop");
    stare.sectiuni[0].raspunsuri[0] = 1;
    QSignalSpy schimbat(&ModelTest::Evaluarea(), &Evaluare::chestionarSchimbat);
    IncarcaEvaluarea(ModelTest::Evaluarea(), stare, veche);
    QCOMPARE(ModelTest::Evaluarea().NrSectiuni(), 7);
    QVERIFY(AltaEditie(ModelTest::Evaluarea()));
    QCOMPARE(NumeEditie(*ModelTest::Evaluarea().Editie(), false),
             QStringLiteral("Editia 1 din 12.03.2026 (editie mai veche)"));
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[0].intrebari[0].variantaAleasa, 1);
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[0].intrebari[0].variante[1].text,
             Editii::Decodat(Editii::Veche())[0].intrebari[0].variante[1].text);
    QCOMPARE(schimbat.count(), 1);

    StareEvaluare gresita;
    gresita.sectiuni[0].raspunsuri[0] = 99;
    QVERIFY_THROWS_EXCEPTION(EroareEvaluare, IncarcaEvaluarea(ModelTest::Evaluarea(), gresita,
                                                              ModelTest::Evaluarea().EditiaCurenta()));
    QCOMPARE(ModelTest::Evaluarea().NrSectiuni(), 7);
    QCOMPARE(ModelTest::Evaluarea().Editie(), veche);
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::Nume), QStringLiteral("Pop"));
    QCOMPARE(schimbat.count(), 1);

    ReseteazaFisa(ModelTest::Evaluarea());
    QCOMPARE(ModelTest::Evaluarea().NrSectiuni(), 8);
    QVERIFY(!AltaEditie(ModelTest::Evaluarea()));
    QVERIFY(ModelTest::Evaluarea().Persoana(CampPersoana::Nume).isEmpty());
    QCOMPARE(schimbat.count(), 2);
}

// The current edition is the one of the evaluation it was read into: a questionnaire read into
// another evaluation leaves it, and the next new sheet, as they were.
void TestEditiiArhiva::editiaCurentaAEvaluarii()
{
    CitesteChestionarDinOcteti(ModelTest::Evaluarea(), Editii::Noua(), QStringLiteral("resc.dat"));
    const std::shared_ptr<const EditieChestionar> noua = ModelTest::Evaluarea().EditiaCurenta();
    QVERIFY(noua);
    Evaluare alta;
    CitesteChestionarDinOcteti(alta, Editii::Veche(), QStringLiteral("resc.dat"));
    QCOMPARE(alta.NrSectiuni(), 7);
    QVERIFY(alta.EditiaCurenta() && alta.EditiaCurenta() != noua);
    QCOMPARE(ModelTest::Evaluarea().EditiaCurenta(), noua);
    QCOMPARE(ModelTest::Evaluarea().NrSectiuni(), 8);
    QVERIFY(!AltaEditie(alta));
    QVERIFY(!AltaEditie(ModelTest::Evaluarea()));

    // The other's edition loaded here is another than the current one, there it is its own.
    IncarcaEvaluarea(ModelTest::Evaluarea(), StareEvaluare{}, alta.EditiaCurenta());
    QVERIFY(AltaEditie(ModelTest::Evaluarea()));
    ReseteazaFisa(ModelTest::Evaluarea());
    QCOMPARE(ModelTest::Evaluarea().Editie(), noua);
    QCOMPARE(ModelTest::Evaluarea().NrSectiuni(), 8);
    QCOMPARE(alta.NrSectiuni(), 7);
}

// Known to the program, the edition waits for the first evaluation naming it and is written
// with it: the bytes exactly, once, however many evaluations use it.
void TestEditiiArhiva::editiaPastrataCuPrimaFisa()
{
    const QString c = cale(QStringLiteral("prima/arhiva.sqlite"));
    const ChestionarArhivat veche = Editii::Arhivata(Editii::Veche());
    Arhiva arhiva(c, OptiuniArhiva::Program());
    arhiva.cunoasteEditia(veche);
    QCOMPARE(arhiva.chestionare(), QList<ChestionarArhivat>());
    FisaArhivata f = FisaCu(Editii::Veche(), QStringLiteral("Pop"));
    arhiva.scrie(f);
    FisaArhivata g = FisaCu(Editii::Veche(), QStringLiteral("Ionescu"));
    arhiva.scrie(g);
    const QList<ChestionarArhivat> pastrate = arhiva.chestionare();
    QCOMPARE(pastrate.size(), 1);
    QCOMPARE(pastrate[0].sha256, veche.sha256);
    QCOMPARE(pastrate[0].octeti, Editii::Veche());
    QCOMPARE(arhiva.editii(), (QList<EditieArhivata>{{veche.sha256, true, veche.adaugat, 2}}));
    // An evaluation of an edition the program does not have lists it as not kept.
    FisaArhivata h = FisaCu("alt chestionar", QStringLiteral("Radu"));
    arhiva.scrie(h);
    QCOMPARE(arhiva.editii().size(), 2);
    QCOMPARE(arhiva.editii()[1], (EditieArhivata{FiseArhiva::Sha256("alt chestionar"), false, {}, 1}));
}

// An archive made before editions were kept (version 2) is brought to the current version; the
// program that has the edition its evaluations name adds it, and only that one.
void TestEditiiArhiva::arhivaDinVersiunea2PrimesteEditiaCurenta()
{
    const QString c = cale(QStringLiteral("v2/arhiva.sqlite"));
    {
        Arhiva arhiva(c, OptiuniArhiva::Program());
        FisaArhivata f = FisaCu(Editii::Noua(), QStringLiteral("Pop"));
        arhiva.scrie(f);
    }
    // Back to what the second version of the program wrote: no editions, no list columns,
    // nothing of what is sent, no identity.
    for (const char* sql :
         {"DROP TRIGGER trimiteri_adaugare", "DROP TRIGGER trimiteri_schimbare",
          "DROP TRIGGER trimiteri_stergere", "DROP TABLE trimiteri", "DROP TABLE trimitere",
          "DROP TABLE fise_vechi", "ALTER TABLE chestionare DROP COLUMN din_fise", "DROP TABLE identitate",
          "ALTER TABLE fise DROP COLUMN suma", "ALTER TABLE versiuni DROP COLUMN suma"})
        Sql(c, QString::fromLatin1(sql));
    Sql(c, QStringLiteral("DROP TABLE chestionare"));
    for (const char* coloana : {"ultima_salvare", "ultima_tiparire", "rezultate"})
        Sql(c, QStringLiteral("ALTER TABLE fise DROP COLUMN %1").arg(QLatin1String(coloana)));
    Sql(c, QStringLiteral("PRAGMA user_version = 2"));
    QCOMPARE(Sql(c, QStringLiteral("PRAGMA user_version")).toInt(), 2);
    // A reader of the old file sees no edition kept and the evaluations' edition as unknown.
    {
        Arhiva citire(c, OptiuniArhiva::Citire());
        QCOMPARE(citire.editii(),
                 (QList<EditieArhivata>{{FiseArhiva::Sha256(Editii::Noua()), false, {}, 1}}));
    }
    Arhiva arhiva(c, OptiuniArhiva::Program());
    QCOMPARE(Sql(c, QStringLiteral("PRAGMA user_version")).toInt(), kVersiuneSchema);
    arhiva.cunoasteEditia(Editii::Arhivata(Editii::Veche())); // no evaluation names it
    QCOMPARE(arhiva.chestionare(), QList<ChestionarArhivat>());
    arhiva.cunoasteEditia(Editii::Arhivata(Editii::Noua()));
    QCOMPARE(arhiva.chestionare(), QList<ChestionarArhivat>{Editii::Arhivata(Editii::Noua())});
}

// velmora-arhiva export carries the editions its evaluations use, import brings them into the
// other archive, where the same bytes are kept and listed.
// A file of version 8 gets the mark of the editions read from sheets, its own editions unmarked;
// opened only to be read it is read as it is; once up to date it keeps such an edition with its
// mark, which takes no value but 0 and 1.
void TestEditiiArhiva::arhivaDinVersiunea8PrimesteMarcaEditiilorDinFise()
{
    const QString c = cale(QStringLiteral("v8/arhiva.sqlite"));
    {
        Arhiva arhiva(c, OptiuniArhiva::Program());
        arhiva.importa({FisaCu(Editii::Noua(), QStringLiteral("Pop"))}, {Editii::Arhivata(Editii::Noua())});
    }
    Sql(c, QStringLiteral("ALTER TABLE chestionare DROP COLUMN din_fise"));
    Sql(c, QStringLiteral("PRAGMA user_version = 8"));
    QCOMPARE(Sql(c, QStringLiteral("PRAGMA user_version")).toInt(), 8);
    {
        Arhiva citire(c, OptiuniArhiva::Citire());
        QCOMPARE(citire.chestionare(), QList<ChestionarArhivat>{Editii::Arhivata(Editii::Noua())});
        QCOMPARE(citire.editii().size(), 1);
        QVERIFY(!citire.editii()[0].dinFise);
    }
    QCOMPARE(Sql(c, QStringLiteral("PRAGMA user_version")).toInt(), 8);

    Arhiva arhiva(c, OptiuniArhiva::Program());
    QCOMPARE(Sql(c, QStringLiteral("PRAGMA user_version")).toInt(), kVersiuneSchema);
    QCOMPARE(Sql(c, QStringLiteral("SELECT count(*) FROM chestionare WHERE din_fise = 0")).toInt(), 1);
    QCOMPARE(arhiva.chestionare(), QList<ChestionarArhivat>{Editii::Arhivata(Editii::Noua())});
    const ChestionarArhivat dinFise = EditieDinFise();
    arhiva.importa({FisaCu(dinFise.octeti, QStringLiteral("Ion"))}, {dinFise});
    QCOMPARE(arhiva.chestionar(dinFise.sha256), dinFise);
    QCOMPARE(arhiva.chestionare(), (QList<ChestionarArhivat>{Editii::Arhivata(Editii::Noua()), dinFise}));
    Sql(c, QStringLiteral("UPDATE chestionare SET din_fise = 2"));
    QCOMPARE(Sql(c, QStringLiteral("SELECT sum(din_fise) FROM chestionare")).toInt(), 1);
}

void TestEditiiArhiva::exportSiImportDuceChestionarul()
{
    const QString a = cale(QStringLiteral("exp-a/arhiva.sqlite"));
    const QString b = cale(QStringLiteral("exp-b/arhiva.sqlite"));
    const QString json = cale(QStringLiteral("export.json"));
    {
        Arhiva arhiva(a, OptiuniArhiva::Program());
        arhiva.cunoasteEditia(Editii::Arhivata(Editii::Veche()));
        arhiva.cunoasteEditia(Editii::Arhivata(Editii::Noua()));
        FisaArhivata f = FisaCu(Editii::Veche(), QStringLiteral("Pop"));
        arhiva.scrie(f);
    }
    ProgrameArhiva::Rezultat r = Arhiva_({QStringLiteral("--db"), a, QStringLiteral("export"), json});
    QVERIFY2(r.cod == 0, r.erori.constData());
    QFile fisier(json);
    QVERIFY(fisier.open(QIODevice::ReadOnly));
    const QByteArray text = fisier.readAll();
    // Before the evaluations, so that a reader in order has them first; only the edition used.
    QVERIFY(text.indexOf("\"chestionare\"") >= 0 &&
            text.indexOf("\"chestionare\"") < text.indexOf("\"fise\""));
    QCOMPARE(QJsonDocument::fromJson(text).object().value("chestionare").toArray().size(), 1);

    r = Arhiva_({QStringLiteral("--db"), b, QStringLiteral("import"), json});
    QVERIFY2(r.cod == 0, r.erori.constData());
    {
        Arhiva arhiva(b, OptiuniArhiva::Citire());
        const std::optional<ChestionarArhivat> adus = arhiva.chestionar(FiseArhiva::Sha256(Editii::Veche()));
        QVERIFY(adus);
        QCOMPARE(adus->octeti, Editii::Veche());
        QCOMPARE(adus->adaugat, Editii::Arhivata(Editii::Veche()).adaugat);
    }
    r = Arhiva_({QStringLiteral("--db"), b, QStringLiteral("chestionare")});
    QCOMPARE(r.cod, 0);
    QCOMPARE(QString::fromUtf8(r.iesire),
             FiseArhiva::Sha256(Editii::Veche()) + QStringLiteral("\t12.03.2026\t1 fise\n"));
}

// An export made before editions were kept: its evaluations come in all the same, listed as
// made with an edition the archive lacks, until an import brings it.
void TestEditiiArhiva::importFaraEditieApoiEditiaAdusa()
{
    const QString b = cale(QStringLiteral("fara/arhiva.sqlite"));
    FisaArhivata f = FisaCu(Editii::Veche(), QStringLiteral("Pop"));
    f.id = 1;
    const QString vechi = cale(QStringLiteral("vechi.json"));
    const QString nou = cale(QStringLiteral("nou.json"));
    QVERIFY(Editii::Scrie(vechi, ScrieJsonArhiva({f})));
    QVERIFY(Editii::Scrie(nou, ScrieJsonArhiva({f}, {Editii::Arhivata(Editii::Veche())})));
    ProgrameArhiva::Rezultat r = Arhiva_({QStringLiteral("--db"), b, QStringLiteral("import"), vechi});
    QVERIFY2(r.cod == 0, r.erori.constData());
    QVERIFY2(
        r.iesire.contains("1 fise au fost completate cu o editie a chestionarului care nu este in arhiva"),
        r.iesire.constData());
    r = Arhiva_({QStringLiteral("--db"), b, QStringLiteral("chestionare")});
    QCOMPARE(QString::fromUtf8(r.iesire),
             FiseArhiva::Sha256(Editii::Veche()) + QStringLiteral("\tnecunoscut\t1 fise\n"));
    // The evaluation is there already and is left out; its edition comes in.
    r = Arhiva_({QStringLiteral("--db"), b, QStringLiteral("import"), nou});
    QVERIFY2(r.cod == 0, r.erori.constData());
    QVERIFY2(r.iesire.contains("exista deja"), r.iesire.constData());
    QVERIFY2(!r.iesire.contains("nu este in arhiva"), r.iesire.constData());
    r = Arhiva_({QStringLiteral("--db"), b, QStringLiteral("chestionare")});
    QCOMPARE(QString::fromUtf8(r.iesire),
             FiseArhiva::Sha256(Editii::Veche()) + QStringLiteral("\t12.03.2026\t1 fise\n"));
}

void TestEditiiArhiva::importRefuzaChestionarGresit_data()
{
    QTest::addColumn<QJsonValue>("chestionare");
    QTest::addColumn<QString>("mesaj");
    const QJsonObject bun = ChestionareInJson({Editii::Arhivata(Editii::Veche())})[0].toObject();
    const auto cu = [&](const char* camp, const QJsonValue& valoare) {
        QJsonObject o = bun;
        o.insert(QLatin1String(camp), valoare);
        return QJsonValue(QJsonArray{o});
    };
    QTest::newRow("alta amprenta") << cu("sha256", FiseArhiva::Sha256("altceva"))
                                   << "nu are amprenta SHA-256 cu care este numit";
    QTest::newRow("amprenta scurta") << cu("sha256", "abc") << "64 de cifre";
    QTest::newRow("nu e base64") << cu("continut", "%%%") << "nu este base64";
    QTest::newRow("prea mare") << cu("continut", QString(6 * 1024 * 1024, QLatin1Char('A')))
                               << "are mai mult de 4 MiB";
    const QByteArray strica = "\"S\"\r\nabc\r\n";
    QJsonObject nuEChestionar = bun;
    nuEChestionar.insert("sha256", FiseArhiva::Sha256(strica));
    nuEChestionar.insert("continut", QString::fromLatin1(strica.toBase64()));
    QTest::newRow("nu e chestionar") << QJsonValue(QJsonArray{nuEChestionar})
                                     << "nu poate fi citit ca chestionar";
    QTest::newRow("de doua ori") << QJsonValue(QJsonArray{bun, bun}) << "apare de doua ori";
    QTest::newRow("fara continut") << cu("continut", 3) << "campul 'continut'";
    QTest::newRow("nu e lista") << QJsonValue(bun) << "trebuie sa fie o lista";
}

// The editions of an import come from outside: each is checked whole, and a wrong one stops the
// import before the archive changes.
void TestEditiiArhiva::importRefuzaChestionarGresit()
{
    QFETCH(QJsonValue, chestionare);
    QFETCH(QString, mesaj);
    FisaArhivata f = FisaCu(Editii::Veche(), "Pop");
    f.id = 1;
    QJsonObject radacina = QJsonDocument::fromJson(ScrieJsonArhiva({f})).object();
    radacina.insert("chestionare", chestionare);
    const QByteArray json = QJsonDocument(radacina).toJson();
    QString eroare;
    try {
        QList<ChestionarArhivat> citite;
        CitesteJsonArhiva(json, &citite);
    } catch (const EroareArhiva& e) {
        eroare = e.mesaj();
    }
    QVERIFY2(eroare.contains(mesaj), qPrintable(eroare));
    const QString fisier = cale(QStringLiteral("gresit.json"));
    QVERIFY(Editii::Scrie(fisier, json));
    const QString b = cale(QStringLiteral("gresit/arhiva.sqlite"));
    const ProgrameArhiva::Rezultat r = Arhiva_({QStringLiteral("--db"), b, QStringLiteral("import"), fisier});
    QCOMPARE(r.cod, 1);
    QVERIFY2(r.erori.contains("Arhiva nu a fost schimbata"), r.erori.constData());
}

// An evaluation of the earlier edition written as a sheet by velmora-arhiva from the archive
// alone, while the program has another evaluation on screen with the current edition: the sheet
// the program writes of it once it is opened there, byte for byte, readable by its owner only;
// and as a PDF.
void TestEditiiArhiva::fisaScrisaDeUnealta()
{
    const QString c = cale(QStringLiteral("unealta/arhiva.sqlite"));
    FisaArhivata f = Editii::FisaPunctata(Editii::Veche(), QStringLiteral("Pop"));
    {
        Arhiva arhiva(c, OptiuniArhiva::Program());
        arhiva.cunoasteEditia(Editii::Arhivata(Editii::Veche()));
        arhiva.cunoasteEditia(Editii::Arhivata(Editii::Noua()));
        arhiva.scrie(f);
    }
    CitesteChestionarDinOcteti(ModelTest::Evaluarea(), Editii::Noua(), QStringLiteral("resc.dat"));
    ModelTest::Evaluarea().SeteazaPersoana({"Ionescu", "Dan", "9", "Iasi", "", "", "", ""});
    ModelTest::Evaluarea().AlegeVarianta(0, 0, 1);

    const QString rtf = cale(QStringLiteral("unealta/fisa.rtf"));
    ProgrameArhiva::Rezultat r =
        Arhiva_({QStringLiteral("--db"), c, QStringLiteral("sheet"), QString::number(f.id), rtf});
    QVERIFY2(r.cod == 0, r.erori.constData());
    QCOMPARE(QString::fromUtf8(r.iesire),
             QStringLiteral("Fisa %1 a fost scrisa in '%2'.\n").arg(f.id).arg(rtf));
    QVERIFY(DoarProprietarulCiteste(rtf));
    const QByteArray scrisa = CitesteFisier(rtf);
    // The earlier edition's own texts: its variant with the mistake, not the section added since.
    QVERIFY(scrisa.contains("(gresit)"));
    QVERIFY(!scrisa.contains(Editii::SectiuneNoua().toUpper().toLatin1()));

    // The program's sheet of it: opened from the archive with its edition, then saved.
    IncarcaEvaluarea(ModelTest::Evaluarea(), StareDinFisa(f),
                     EditieDinOcteti(Editii::Veche(), QStringLiteral("resc.dat")));
    const QString program = cale(QStringLiteral("unealta/program.rtf"));
    QVERIFY(SalveazaFisaRTF(ModelTest::Evaluarea(), program).reusit);
    QCOMPARE(scrisa, CitesteFisier(program));

    const QString pdf = cale(QStringLiteral("unealta/fisa.pdf"));
    r = Arhiva_({QStringLiteral("--db"), c, QStringLiteral("sheet"), QString::number(f.id), pdf});
    QVERIFY2(r.cod == 0, r.erori.constData());
    QVERIFY(CitesteFisier(pdf).startsWith("%PDF-"));
    QVERIFY(DoarProprietarulCiteste(pdf));
}

QString TestEditiiArhiva::arhivaRefuzuri()
{
    if (!m_arhivaRefuzuri.isEmpty())
        return m_arhivaRefuzuri;
    m_arhivaRefuzuri = cale(QStringLiteral("refuzuri/arhiva.sqlite"));
    Arhiva arhiva(m_arhivaRefuzuri, OptiuniArhiva::Program());
    arhiva.cunoasteEditia(Editii::Arhivata(Editii::Veche()));
    FisaArhivata intreaga = Editii::FisaPunctata(Editii::Veche(), QStringLiteral("Pop"));
    arhiva.scrie(intreaga);
    FisaArhivata faraEditie = Editii::FisaPunctata(Editii::Veche(), QStringLiteral("Radu"));
    faraEditie.sha256Chestionar = FiseArhiva::Sha256("alt chestionar");
    arhiva.scrie(faraEditie);
    FisaArhivata nepunctata = Editii::FisaPunctata(Editii::Veche(), QStringLiteral("Dinu"));
    nepunctata.sectiuni[2].punctata = false;
    arhiva.scrie(nepunctata);
    m_intreaga = intreaga.id;
    m_faraEditie = faraEditie.id;
    m_nepunctata = nepunctata.id;
    return m_arhivaRefuzuri;
}

// Each refusal of velmora-arhiva sheet says why on standard error, writes nothing, and exits
// with the tool's status for a failure (1) or a wrong command (2).
void TestEditiiArhiva::fisaRefuzataDeUnealta_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("fisier");
    QTest::addColumn<int>("cod");
    QTest::addColumn<QString>("mesaj");
    QTest::newRow("numar gresit") << "abc"
                                  << "fisa.rtf" << 1 << "'abc' nu este numarul unei fise.";
    QTest::newRow("fisa lipsa") << "999"
                                << "fisa.rtf" << 1 << "Fisa 999 nu exista in arhiva '";
    QTest::newRow("alt tip de fisier") << "intreaga"
                                       << "fisa.doc" << 2 << "nu se termina in .rtf sau .pdf.";
    QTest::newRow("folder lipsa") << "intreaga"
                                  << "lipsa/fisa.rtf" << 1 << "nu a putut fi scris: folderul nu exista.";
    QTest::newRow("pdf in folder lipsa")
        << "intreaga"
        << "lipsa/fisa.pdf" << 1 << "nu a putut fi scris: folderul nu exista.";
    QTest::newRow("folder fara drept de scriere")
        << "intreaga"
        << "protejat/fisa.rtf" << 1 << "nu aveti dreptul sa scrieti in acest folder";
    QTest::newRow("editie lipsa") << "faraEditie"
                                  << "fisa.rtf" << 1
                                  << "completata cu o editie a chestionarului care nu este in arhiva";
    QTest::newRow("sectiune nepunctata")
        << "nepunctata"
        << "fisa.rtf" << 1 << "nu are toate componentele completate: sectiunea '";
}

void TestEditiiArhiva::fisaRefuzataDeUnealta()
{
    QFETCH(QString, id);
    QFETCH(QString, fisier);
    QFETCH(int, cod);
    QFETCH(QString, mesaj);
    const QString arhiva = arhivaRefuzuri();
    const std::map<QString, qint64> ids = {
        {QStringLiteral("intreaga"), m_intreaga},
        {QStringLiteral("faraEditie"), m_faraEditie},
        {QStringLiteral("nepunctata"), m_nepunctata},
    };
    const auto gasit = ids.find(id);
    if (gasit != ids.end())
        id = QString::number(gasit->second);
    QTemporaryDir dosar;
    QVERIFY(QDir(dosar.path()).mkdir(QStringLiteral("protejat")));
    QVERIFY(QFile::setPermissions(dosar.filePath(QStringLiteral("protejat")),
                                  QFile::ReadOwner | QFile::ExeOwner));
    if (fisier.startsWith(QLatin1String("protejat/")) && geteuid() == 0)
        QSKIP("running as root: folder permissions do not stop root from writing");
    const QString tinta = dosar.filePath(fisier);

    const ProgrameArhiva::Rezultat r =
        Arhiva_({QStringLiteral("--db"), arhiva, QStringLiteral("sheet"), id, tinta});
    QFile::setPermissions(dosar.filePath(QStringLiteral("protejat")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(r.cod, cod);
    const QString erori = QString::fromUtf8(r.erori);
    QVERIFY2(erori.contains(QStringLiteral("velmora-arhiva: ")) && erori.contains(mesaj),
             r.erori.constData());
    QVERIFY(r.iesire.isEmpty());
    QVERIFY(!QFileInfo::exists(tinta));
    QCOMPARE(QDir(dosar.filePath(QStringLiteral("protejat")))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

// velmora-resc check given an archive: each edition, how many evaluations use it, whether the
// program can use it; an edition the archive lacks fails the check.
void TestEditiiArhiva::verificareaArhiveiSpuneEditiile()
{
    const QString c = cale(QStringLiteral("resc/arhiva.sqlite"));
    {
        Arhiva arhiva(c, OptiuniArhiva::Program());
        arhiva.cunoasteEditia(Editii::Arhivata(Editii::Veche()));
        for (const QString& nume : {QStringLiteral("Pop"), QStringLiteral("Radu")}) {
            FisaArhivata f = FisaCu(Editii::Veche(), nume);
            arhiva.scrie(f);
        }
    }
    ProgrameArhiva::Rezultat r = ProgrameArhiva::Ruleaza(CaiTest::Cale("VELMORA_RESC_EXE"), {"check", c});
    QCOMPARE(r.cod, 0);
    QCOMPARE(
        QString::fromUtf8(r.iesire),
        FiseArhiva::Sha256(Editii::Veche()) +
            QStringLiteral(": 2 fise, pastrat din 12.03.2026, 7 sectiuni, chestionarul poate fi folosit.\n"));
    {
        Arhiva arhiva(c, OptiuniArhiva::Program());
        FisaArhivata f = FisaCu("necunoscut", QStringLiteral("Ilie"));
        arhiva.scrie(f);
    }
    r = ProgrameArhiva::Ruleaza(CaiTest::Cale("VELMORA_RESC_EXE"), {"check", c});
    QCOMPARE(r.cod, 1);
    QVERIFY2(r.iesire.contains(FiseArhiva::Sha256("necunoscut").toLatin1() +
                               ": 1 fise, editia nu este in arhiva; fisele ei nu pot fi deschise."),
             r.iesire.constData());
    QVERIFY2(r.erori.contains("fisele a 1 editii"), r.erori.constData());
}

void TestEditiiArhiva::numeleEditiilor_data()
{
    QTest::addColumn<QString>("curenta");
    QTest::addColumn<QStringList>(
        "nume"); // of a, b (same day), c (not kept), d (the current one when not kept)
    QTest::newRow("a doua curenta") << "b"
                                    << QStringList{"Editia 1 din 12.03.2026 (editie mai veche)",
                                                   "Editia 2 din 15.12.2026",
                                                   "Editie care nu este in arhiva (editie mai veche)",
                                                   QString()};
    QTest::newRow("alta, nepastrata inca")
        << "d"
        << QStringList{"Editia 1 din 12.03.2026 (editie mai veche)",
                       "Editia 2 din 15.12.2026 (editie mai veche)",
                       "Editie care nu este in arhiva (editie mai veche)", "Editia 3"};
}

// Editions kept on one day are told apart by their number in the archive's order; one that is
// not the program's own says so.
void TestEditiiArhiva::numeleEditiilor()
{
    QFETCH(QString, curenta);
    QFETCH(QStringList, nume);
    const QDateTime zi1(QDate(2026, 3, 12), QTime(10, 0));
    const QDateTime zi2(QDate(2026, 12, 15), QTime(9, 0));
    const QList<EditieArhivata> editii{{QStringLiteral("a"), true, zi1.toUTC(), 3},
                                       {QStringLiteral("b"), true, zi2.toUTC(), 1},
                                       {QStringLiteral("c"), false, QDateTime(), 2}};
    const std::map<QString, QString> gasite = NumeleEditiilor(editii, curenta);
    const QStringList sha{"a", "b", "c", "d"};
    for (qsizetype i = 0; i < sha.size(); ++i) {
        const auto n = gasite.find(sha[i]);
        QCOMPARE(n == gasite.end() ? QString() : n->second, nume[i]);
    }
}

QTEST_GUILESS_MAIN(TestEditiiArhiva)
#include "test_editii_arhiva.moc"
