// The shared archive on a real PostgreSQL 15 server (ServerPostgres): the rights the
// server enforces, checked through velmora-arhiva and through psql as each role; moving
// a local archive to it; two programs on one evaluation; the transport; a server
// stopped in the middle of an import.

#include "CaiTest.h"
#include "Editii.h"
#include "FiseArhiva.h"
#include "ProgrameArhiva.h"
#include "ServerPostgres.h"
#include "archive/Arhiva.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/JsonArhiva.h"
#include "archive/records/LimiteArhiva.h"
#include "archive/server/ConexiunePostgres.h"
#include "archive/server/SchemaPostgres.h"
#include "archive/sync/FiseServiciu.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using FiseArhiva::Mesaj;

namespace
{

// Puts --server and the connection before the command, so callers pass just the command and its
// arguments. The result holds the exit code (cod), the standard output (iesire) and the error
// output (erori). A test that needs the tool on a local file calls ProgrameArhiva::Ruleaza with
// --db instead.
ProgrameArhiva::Rezultat Unealta(const QString& conexiune, const QStringList& argumente)
{
    return ProgrameArhiva::Ruleaza(CaiTest::Cale("VELMORA_ARHIVA_EXE"),
                                   QStringList{QStringLiteral("--server"), conexiune} + argumente);
}

// The tests count on a fresh uid in each evaluation built here, even when two share a name: the
// uid is what finds the row again after an import, since the id set here is not the one the server
// gives.
FisaArhivata Fisa(const QString& nume)
{
    // Ids as another archive gave them: the server gives its own.
    static qint64 id = 0;
    FisaArhivata f = FiseArhiva::Completa(nume);
    f.id = ++id;
    return f;
}

// A program of rol's that holds its connection open between statements, as the program
// does while its user works: psql reading the statements from its input.
class SesiuneDeschisa
{
public:
    explicit SesiuneDeschisa(const QString& conexiune)
    {
        m_psql.start(ServerPostgres::Bin(QStringLiteral("psql")),
                     {QStringLiteral("-X"), QStringLiteral("-d"), conexiune});
    }
    ~SesiuneDeschisa() { ProgrameArhiva::OmoaraDacaRuleaza(m_psql); }
    SesiuneDeschisa(const SesiuneDeschisa&) = delete;
    SesiuneDeschisa& operator=(const SesiuneDeschisa&) = delete;

    bool pornita() { return m_psql.waitForStarted(); }
    void trimite(const QString& sql) { m_psql.write(sql.toUtf8() + ";\n"); }
    void omoara() { ProgrameArhiva::OmoaraDacaRuleaza(m_psql); }

private:
    QProcess m_psql;
};

// The statements a login ran, with %1, %2, %3 for the ids the test gives.
QStringList CuIduri(QStringList comenzi, qint64 unu, qint64 doi, qint64 trei)
{
    for (QString& c : comenzi)
        c.replace(QStringLiteral("%1"), QString::number(unu))
            .replace(QStringLiteral("%2"), QString::number(doi))
            .replace(QStringLiteral("%3"), QString::number(trei));
    return comenzi;
}

} // namespace

class TestArhivaServer : public QObject
{
    Q_OBJECT

private:
    // Created in initTestCase and released in cleanupTestCase. The helpers below use it without a
    // check, so they may be called only after initTestCase has made it.
    std::unique_ptr<ServerPostgres> m_server;
    // Holds the files the tests exchange with the tool: JSON exports, local archives, the other
    // certificate authority and the service file. QTemporaryDir removes it with its content when
    // the test object goes.
    QTemporaryDir m_lucru;

    // The role has to exist as a login already. What it may do then depends on what initTestCase
    // granted it, not on anything passed here.
    ProgrameArhiva::Rezultat ca(const QString& rol, const QStringList& argumente)
    {
        return Unealta(m_server->conexiune(rol), argumente);
    }

    // Imports the evaluations as rol through the tool; their ids on the server by uid.
    QList<qint64> importa(const QString& rol, const QList<FisaArhivata>& fise)
    {
        // The counter lasts for the whole run, so each import gets a file of its own:
        // import-1.json, import-2.json and so on.
        static int numar = 0;
        const QString fisier = m_lucru.filePath(QStringLiteral("import-%1.json").arg(++numar));
        QFile f(fisier);
        // An empty list comes back when the file can't be written; the tool is not started then.
        if (!f.open(QIODevice::WriteOnly) || f.write(ScrieJsonArhiva(fise)) < 0)
            return {};
        // Closed before the tool starts, because the tool is another process and sees only what
        // has left this file's buffer.
        f.close();
        const auto r = ca(rol, {QStringLiteral("import"), fisier});
        // A failed import is only reported here, not a test failure. The evaluations that did not
        // arrive then have id 0 in the list, which is why callers check id > 0.
        if (r.cod != 0)
            qWarning() << r.erori;
        // The ids keep the order of the evaluations passed in, so a caller that imports two can
        // use [0] and [1] for them.
        QList<qint64> ids;
        for (const FisaArhivata& fisa : fise)
            ids.append(idDupaUid(fisa.uid));
        return ids;
    }

    // Returns 0 when no row has this uid, so the tests use it both to learn an id and to show that
    // a row is absent. The question is asked as the superuser: a row hidden from a role by its
    // rights is still found, and 0 means not there rather than not visible.
    qint64 idDupaUid(const QUuid& uid)
    {
        return m_server
            ->superuser(QStringLiteral("velmora"),
                        QStringLiteral("SELECT coalesce((SELECT id FROM fise WHERE uid = '%1'), 0)")
                            .arg(uid.toString(QUuid::WithoutBraces)))
            .trimmed()
            .toLongLong();
    }

    // One value the superuser reads; the superuser is not bound by the rows' rights.
    QString citeste(const QString& sql)
    {
        // The value comes back as text without the line end, so counts are compared with strings
        // such as "0" or "200".
        return QString::fromUtf8(m_server->superuser(QStringLiteral("velmora"), sql).trimmed());
    }

    // How many sessions have the evaluation open (velmora_deschide).
    int deschideri(qint64 id)
    {
        return citeste(QStringLiteral("SELECT count(*) FROM velmora_deschise WHERE fisa_id = %1").arg(id))
            .toInt();
    }

    // Opens the evaluation in sesiune, left idle as a program working on it; true once the
    // server shows it open.
    bool tineDeschisa(SesiuneDeschisa& sesiune, qint64 id)
    {
        if (!sesiune.pornita())
            return false;
        sesiune.trimite(QStringLiteral("SELECT velmora_deschide(%1)").arg(id));
        return QTest::qWaitFor([&] { return deschideri(id) == 1; }, 20000);
    }

    // Whether a program of rol could open the evaluation now, in a session of its own that
    // gives it back as it ends.
    bool poateDeschide(const QString& rol, qint64 id)
    {
        const auto r = m_server->psql(rol, {QStringLiteral("SELECT velmora_deschide(%1)").arg(id)});
        return r.reusit && r.iesire == "t";
    }

    // Opens the archive inside the test process, without the tool. Each call makes its own
    // connection, hence its own server session with its own locks, so two of these objects stand
    // for two programs. Opening throws EroareArhiva when the server's schema is of an older
    // version, as serverDeLaVersiuneaDinainte checks.
    std::unique_ptr<Arhiva> arhivaCa(const QString& rol)
    {
        return std::make_unique<Arhiva>(
            std::make_unique<ConexiunePostgres>(m_server->conexiune(rol), ConexiunePostgres::Scop::Scriere));
    }

    // A right of the database given to rol until the guard goes, a failed check too.
    auto dreptPanaLaSfarsit(const QString& drept, const QString& rol)
    {
        m_server->superuser(QStringLiteral("velmora"),
                            QStringLiteral("GRANT %1 ON DATABASE velmora TO %2").arg(drept, rol));
        return qScopeGuard([this, drept, rol] {
            m_server->superuser(QStringLiteral("velmora"),
                                QStringLiteral("REVOKE %1 ON DATABASE velmora FROM %2").arg(drept, rol));
        });
    }

    // Every function of the archive runs with the search_path it was made with, the
    // session's temporary schema last; none depends on the trigger depth.
    void verificaCaleaFixa()
    {
        QCOMPARE(
            citeste(QStringLiteral("SELECT string_agg(proname, ',') FROM pg_proc WHERE proname LIKE "
                                   "'velmora%' AND coalesce(array_to_string(proconfig, ','), '') NOT LIKE "
                                   "'search_path=pg_catalog, %pg_temp'")),
            QString());
        QCOMPARE(
            citeste(QStringLiteral("SELECT count(*) FROM pg_proc WHERE proname LIKE 'velmora%' AND prosrc "
                                   "LIKE '%pg_trigger_depth%'")),
            QStringLiteral("0"));
    }

    // The database as the previous version's init left it: the checks, the open
    // evaluations' table and the functions of version 4 not there, the rights as they were.
    void inapoiLaVersiunea3()
    {
        for (const char* sql : {
                 "DROP TABLE velmora_deschise",
                 "DROP FUNCTION velmora_deschide(bigint), velmora_inchide(bigint), velmora_id_nou(), "
                 "velmora_tine(integer, bigint)",
                 "ALTER TABLE chestionare DROP CONSTRAINT chestionare_amprenta, DROP CONSTRAINT "
                 "chestionare_marime",
                 "CREATE FUNCTION velmora_id_folosit(bigint) RETURNS boolean LANGUAGE sql STABLE SECURITY "
                 "DEFINER SET search_path = public AS $$ SELECT EXISTS (SELECT 1 FROM fise WHERE id = $1) $$",
                 "ALTER FUNCTION velmora_id_folosit(bigint) OWNER TO proprietar",
                 "CREATE OR REPLACE FUNCTION velmora_deschisa_altundeva(bigint) RETURNS boolean LANGUAGE sql "
                 "STABLE AS $$ SELECT EXISTS (SELECT 1 FROM pg_locks WHERE locktype = 'advisory' AND classid "
                 "= "
                 "22092 AND objid = $1::oid AND objsubid = 2 AND pid <> pg_backend_pid() AND granted) $$",
                 "CREATE OR REPLACE FUNCTION velmora_fise_inainte_de_schimbare() RETURNS trigger LANGUAGE "
                 "plpgsql AS $$ BEGIN IF pg_trigger_depth() > 1 THEN NEW.revizie := OLD.revizie + 1; RETURN "
                 "NEW; END IF; NEW.id := OLD.id; NEW.uid := OLD.uid; NEW.evaluator := OLD.evaluator; "
                 "NEW.serviciu := OLD.serviciu; NEW.revizie := OLD.revizie + 1; RETURN NEW; END $$",
                 "GRANT USAGE, SELECT ON SEQUENCE fise_id_seq TO velmora_evaluator",
                 "GRANT EXECUTE ON FUNCTION velmora_id_folosit(bigint) TO velmora_evaluator",
                 "GRANT CONNECT, TEMPORARY ON DATABASE velmora TO PUBLIC",
                 "UPDATE schema_versiune SET versiune = 3",
             })
            m_server->superuser(QStringLiteral("velmora"), QString::fromLatin1(sql));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_lucru.isValid());
        QVERIFY2(QFile::exists(ServerPostgres::Bin(QStringLiteral("initdb"))),
                 "PostgreSQL 15 is missing: tools/install-deps.sh --tests installs it");
        m_server = std::make_unique<ServerPostgres>();
        for (const char* rol : {"ana", "dan", "bogdan", "carmen", "stat", "simplu"})
            m_server->login(QString::fromLatin1(rol));
        const QString proprietar = m_server->conexiune(QStringLiteral("proprietar"));
        const auto init = Unealta(proprietar, {QStringLiteral("init")});
        QVERIFY2(init.cod == 0, init.erori.constData());
        const QString politici = citeste(QStringLiteral("SELECT count(*) FROM pg_policies"));
        const QString functii = citeste(QStringLiteral("SELECT md5(string_agg(prosrc, '' ORDER BY proname)) "
                                                       "FROM pg_proc WHERE proname LIKE 'velmora%'"));
        // Run again, init changes nothing.
        const auto dinNou = Unealta(proprietar, {QStringLiteral("init")});
        QVERIFY2(dinNou.cod == 0, dinNou.erori.constData());
        QCOMPARE(dinNou.erori, QByteArray());
        QCOMPARE(citeste(QStringLiteral("SELECT count(*) FROM pg_policies")), politici);
        QCOMPARE(citeste(QStringLiteral("SELECT md5(string_agg(prosrc, '' ORDER BY proname)) FROM pg_proc "
                                        "WHERE proname LIKE 'velmora%'")),
                 functii);
        QCOMPARE(citeste(QStringLiteral("SELECT versiune FROM schema_versiune")),
                 QString::number(kVersiunePostgres));
        for (const auto& [rol, comanda, serviciu] :
             {std::tuple{"ana", "evaluator", "sec-brasov"}, std::tuple{"dan", "evaluator", "sec-brasov"},
              std::tuple{"bogdan", "coordonator", "sec-brasov"},
              std::tuple{"carmen", "evaluator", "sec-cluj"}}) {
            const auto r = Unealta(proprietar, {QString::fromLatin1(comanda), QString::fromLatin1(rol),
                                                QString::fromLatin1(serviciu)});
            QVERIFY2(r.cod == 0, r.erori.constData());
        }
        const auto statistica = m_server->psql(QStringLiteral("proprietar"),
                                               {QStringLiteral("GRANT velmora_statistica TO stat")});
        QVERIFY2(statistica.reusit, statistica.erori.constData());
        // A database of the same owner that nobody set up.
        m_server->superuser(QStringLiteral("postgres"),
                            QStringLiteral("CREATE DATABASE velmora_goala OWNER proprietar"));
        verificaCaleaFixa();
    }

    void evaluatorulTrebuieSaFieAlServiciului()
    {
        // A role name that is not one, and a role that does not exist.
        const QString proprietar = m_server->conexiune(QStringLiteral("proprietar"));
        // The name is one argument passed straight to the program, with no shell between, so the
        // semicolon reaches the tool and it is the tool that ends with code 1.
        const auto gresit = Unealta(
            proprietar, {QStringLiteral("evaluator"), QStringLiteral("ana; DROP"), QStringLiteral("x")});
        QCOMPARE(gresit.cod, 1);
        const auto lipsa = Unealta(
            proprietar, {QStringLiteral("evaluator"), QStringLiteral("nimeni"), QStringLiteral("sec-x")});
        QCOMPARE(lipsa.cod, 1);
        QVERIFY(lipsa.erori.contains("nu exista pe server"));
        // An evaluator is no owner: the set-up is refused by the server.
        const auto init = ca(QStringLiteral("ana"), {QStringLiteral("init")});
        QCOMPARE(init.cod, 1);
    }

    // The rights expected of each role on a row begun by ana. The row for dan keeps reading apart
    // from writing: he is of the same service and sees the evaluation, but may neither change nor
    // delete it. The last three see nothing, each for another reason: another service, statistics,
    // no role.
    void drepturi_data()
    {
        QTest::addColumn<QString>("rol");
        QTest::addColumn<bool>("vede");
        QTest::addColumn<bool>("schimba");
        QTest::addColumn<bool>("sterge");
        QTest::newRow("evaluatorul care a inceput-o") << "ana" << true << true << true;
        QTest::newRow("alt evaluator al serviciului") << "dan" << true << false << false;
        QTest::newRow("coordonatorul serviciului") << "bogdan" << true << true << true;
        QTest::newRow("evaluator al altui serviciu") << "carmen" << false << false << false;
        QTest::newRow("statistica") << "stat" << false << false << false;
        QTest::newRow("login fara rol") << "simplu" << false << false << false;
    }

    // Who may read, change and delete an evaluation begun by ana: the tool and psql as
    // that role get the same answer, the server's.
    void drepturi()
    {
        QFETCH(QString, rol);
        QFETCH(bool, vede);
        QFETCH(bool, schimba);
        QFETCH(bool, sterge);
        // Each data row imports an evaluation of its own with the role in its name, for example
        // Drepturi-dan, so the search in the list below can't be satisfied by what an earlier row
        // left on the server.
        const FisaArhivata fisa = Fisa(QStringLiteral("Drepturi-%1").arg(rol));
        const qint64 id = importa(QStringLiteral("ana"), {fisa}).first();
        QVERIFY(id > 0);

        const auto lista = ca(rol, {QStringLiteral("list")});
        // Only the name in the output is compared, not the exit code: a role without rights may be
        // refused or may get a list without this row, and both count as not seeing it.
        QCOMPARE(lista.iesire.contains(fisa.nume.toUtf8()), vede);
        const auto arata = ca(rol, {QStringLiteral("show"), QString::number(id)});
        QCOMPARE(arata.cod == 0, vede);

        const QString unde = QStringLiteral("WHERE uid = '%1'").arg(fisa.uid.toString(QUuid::WithoutBraces));
        const auto citire = m_server->psql(rol, {QStringLiteral("SELECT count(*) FROM fise ") + unde});
        // False for an error and also for a count of 0, so a refused table and a hidden row give
        // the same answer. The same holds for the check on raspunsuri below.
        QCOMPARE(citire.reusit && citire.iesire == "1", vede);
        // The answers are in a table of their own, which needs its own rights: hiding the row in
        // fise would not by itself hide these. Any count but 0 will do, since how many answers the
        // evaluation has does not matter here.
        const auto copii = m_server->psql(
            rol, {QStringLiteral("SELECT count(*) FROM raspunsuri WHERE fisa_id = %1").arg(id)});
        QCOMPARE(copii.reusit && copii.iesire != "0", vede);

        // Changes tried in a transaction rolled back: the row stays for the next check.
        const auto incearca = [&](const QString& sql) {
            // Wrapping the statement in WITH ... RETURNING 1 turns the number of rows it touched
            // into the one value printed. A permitted change gives "1"; a change that finds no row
            // it may touch gives "0", and a refusal makes reusit false, so both of these come out
            // as not allowed. The statements must share one session, or the ROLLBACK would not
            // undo the change.
            const auto r = m_server->psql(
                rol, {QStringLiteral("BEGIN"),
                      QStringLiteral("WITH s AS (%1 RETURNING 1) SELECT count(*) FROM s").arg(sql),
                      QStringLiteral("ROLLBACK")});
            return r.reusit && r.iesire == "1";
        };
        QCOMPARE(incearca(QStringLiteral("UPDATE fise SET nume = 'Altul' ") + unde), schimba);
        // Section 0 and question 0 narrow the update to one answer, because incearca takes exactly
        // one touched row as success.
        QCOMPARE(incearca(QStringLiteral("UPDATE raspunsuri SET varianta = 0 WHERE fisa_id = %1 AND "
                                         "sectiune = 0 AND intrebare = 0")
                              .arg(id)),
                 schimba);
        QCOMPARE(incearca(QStringLiteral("DELETE FROM fise ") + unde), sterge);
        // Read as the superuser, this shows that the row outlived the attempts above, including
        // those of roles allowed to change or delete it. The real deletion below depends on it.
        QCOMPARE(citeste(QStringLiteral("SELECT nume FROM fise ") + unde), fisa.nume);

        // Through the tool: refused or not there for the role, deleted for those who may.
        const auto stergere = ca(rol, {QStringLiteral("delete"), QString::number(id)});
        QCOMPARE(idDupaUid(fisa.uid) == 0, sterge);
        // Among the data rows just dan sees the evaluation and can't delete it, so the message is
        // checked for him. For those who don't see it, it is enough that the row is still there.
        if (!sterge && vede) {
            QCOMPARE(stergere.cod, 1);
            QVERIFY(stergere.erori.contains("Nicio fisa nu a fost stearsa"));
        }
    }

    // The statistics role reads the results, age, disability, dates and service of
    // every service, never a person's texts; the evaluators can't read that view.
    void statistica()
    {
        // The evaluation is carmen's, and the statistics role belongs to no service, so reading it
        // here shows that the view crosses services.
        const FisaArhivata fisa = Fisa(QStringLiteral("Statistica"));
        importa(QStringLiteral("carmen"), {fisa});
        const QString unde = QStringLiteral("WHERE uid = '%1'").arg(fisa.uid.toString(QUuid::WithoutBraces));
        const auto vede = m_server->psql(
            QStringLiteral("stat"),
            {QStringLiteral("SELECT serviciu, varsta, tip_handicap, jsonb_array_length(rezultate) FROM "
                            "statistica_fise ") +
             unde});
        QVERIFY2(vede.reusit, vede.erori.constData());
        // psql separates the columns with a bar. Between the two bars stands varsta, empty for
        // this evaluation, and the last value, 8, is the length of the results array.
        QCOMPARE(vede.iesire, QByteArray("sec-cluj||") + fisa.tipHandicap.toUtf8() + "|8");
        // information_schema.columns lists only the columns the asking role has some right to, so
        // asking as stat gives what that role can reach.
        const auto coloane = m_server->psql(
            QStringLiteral("stat"),
            {QStringLiteral("SELECT string_agg(column_name, ',') FROM information_schema.columns WHERE "
                            "table_name = 'statistica_fise'")});
        // The list is split at the commas so that whole names are compared: nume must not be found
        // merely because a longer column name contains it.
        for (const char* persoana : {"nume", "prenume", "adresa", "nume_completator", "evaluator"})
            QVERIFY2(!coloane.iesire.split(',').contains(persoana), persoana);
        // A refusal is expected here, not an empty answer: reusit must be false for the base
        // table, and for ana on the statistics view.
        QVERIFY(!m_server->psql(QStringLiteral("stat"), {QStringLiteral("SELECT nume FROM fise")}).reusit);
        QVERIFY(
            !m_server->psql(QStringLiteral("ana"), {QStringLiteral("SELECT count(*) FROM statistica_fise")})
                 .reusit);
    }

    // Who began a row and its service are the server's: the values a role sends are
    // not taken.
    void autorulSiServiciulVinDeLaServer()
    {
        const FisaArhivata fisa = Fisa(QStringLiteral("Autor"));
        const qint64 id = importa(QStringLiteral("ana"), {fisa}).first();
        const QString unde = QStringLiteral("WHERE id = %1").arg(id);
        QCOMPARE(citeste(QStringLiteral("SELECT evaluator || ' ' || serviciu FROM fise ") + unde),
                 QStringLiteral("ana sec-brasov"));
        const auto muta = m_server->psql(
            QStringLiteral("ana"),
            {QStringLiteral("UPDATE fise SET evaluator = 'dan', serviciu = 'sec-cluj' ") + unde});
        // The update succeeds. The server does not refuse the foreign author and service, it keeps
        // its own values, as the next check shows.
        QVERIFY2(muta.reusit, muta.erori.constData());
        QCOMPARE(citeste(QStringLiteral("SELECT evaluator || ' ' || serviciu FROM fise ") + unde),
                 QStringLiteral("ana sec-brasov"));
        // The same for a new row: it is sent as dan's of sec-cluj over ana's connection and must
        // be stored as ana's of sec-brasov.
        const auto adauga = m_server->psql(
            QStringLiteral("ana"),
            {QStringLiteral(
                "INSERT INTO fise (uid, creata, modificata, stare, inchisa, nume, prenume, varsta, "
                "adresa, tip_handicap, data_completarii, nume_completator, functia_loc_munca, "
                "chestionar_sha256, sectiune_curenta, intrebare_curenta, evaluator, serviciu) "
                "VALUES (gen_random_uuid(), now(), now(), 'neterminata', 0, 'Plantat', '', '', '', "
                "'', '', '', '', '', 0, 0, 'dan', 'sec-cluj')")});
        QVERIFY2(adauga.reusit, adauga.erori.constData());
        QCOMPARE(
            citeste(QStringLiteral("SELECT evaluator || ' ' || serviciu FROM fise WHERE nume = 'Plantat'")),
            QStringLiteral("ana sec-brasov"));
        // A role of no service can't add anything.
        QVERIFY(!m_server
                     ->psql(QStringLiteral("simplu"),
                            {QStringLiteral("INSERT INTO fise (uid) VALUES (gen_random_uuid())")})
                     .reusit);
    }

    void atacuri_data()
    {
        QTest::addColumn<QString>("rol");
        QTest::addColumn<bool>("temp");
        QTest::addColumn<bool>("deschisa");
        QTest::addColumn<QStringList>("comenzi");
        QTest::addColumn<QByteArray>("afla");
        const QByteArray refuzat("<refuzat>");
        const QStringList lant{
            QStringLiteral("CREATE TEMP TABLE t (x integer)"),
            QStringLiteral("CREATE FUNCTION pg_temp.f() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN UPDATE "
                           "public.fise SET evaluator = 'dan', revizie = 1, uid = "
                           "gen_random_uuid() WHERE id = %1; RETURN NEW; END $$"),
            QStringLiteral("CREATE TRIGGER t AFTER INSERT ON t FOR EACH ROW EXECUTE FUNCTION pg_temp.f()"),
            QStringLiteral("INSERT INTO t VALUES (1)"),
            QStringLiteral(
                "SELECT evaluator || ' ' || serviciu || ' ' || (revizie > 1) FROM fise WHERE id = %1")};
        QTest::newRow("lant de declansatoare")
            << "ana" << true << false << lant << QByteArray("ana sec-brasov true");
        QTest::newRow("lant de declansatoare fara TEMP") << "ana" << false << false << lant << refuzat;
        QTest::newRow("tabel temporar in locul membrilor")
            << "ana" << true << false
            << QStringList{QStringLiteral(
                               "CREATE TEMP TABLE velmora_membri (rol name, serviciu text, coordonator "
                               "boolean)"),
                           QStringLiteral(
                               "INSERT INTO velmora_membri VALUES (session_user, 'sec-cluj', true)"),
                           QStringLiteral("GRANT SELECT ON velmora_membri TO PUBLIC"),
                           QStringLiteral("SELECT count(*) FROM fise WHERE id = %2")}
            << QByteArray("0");
        QTest::newRow("tabel temporar in locul jurnalului")
            << "ana" << true << false
            << QStringList{QStringLiteral(
                               "CREATE TEMP TABLE jurnal_stergeri (id bigint, fisa_id bigint, uid uuid, "
                               "serviciu text, sters_de name, moment timestamptz DEFAULT now())"),
                           QStringLiteral("GRANT ALL ON jurnal_stergeri TO PUBLIC"),
                           QStringLiteral("DELETE FROM fise WHERE id = %3"),
                           QStringLiteral("SELECT count(*) FROM pg_temp.jurnal_stergeri")}
            << QByteArray("0");
        QTest::newRow("id al altui serviciu")
            << "ana" << false << false
            << QStringList{QStringLiteral(
                   "INSERT INTO fise (id, uid, creata, modificata, stare, inchisa, nume, prenume, varsta, "
                   "adresa, "
                   "tip_handicap, data_completarii, nume_completator, functia_loc_munca, chestionar_sha256, "
                   "sectiune_curenta, intrebare_curenta) VALUES (%2, gen_random_uuid(), now(), now(), "
                   "'neterminata', 0, 'Ghicit', '', '', '', '', '', '', '', '', 0, 0) ON CONFLICT (id) DO "
                   "UPDATE "
                   "SET nume = excluded.nume RETURNING id = %2")}
            << QByteArray("f");
        QTest::newRow("velmora_id_folosit")
            << "carmen" << false << false << QStringList{QStringLiteral("SELECT velmora_id_folosit(%1)")}
            << refuzat;
        QTest::newRow("secventa") << "carmen" << false << false
                                  << QStringList{QStringLiteral("SELECT last_value FROM fise_id_seq")}
                                  << refuzat;
        QTest::newRow("secventa, valoarea urmatoare")
            << "carmen" << false << false << QStringList{QStringLiteral("SELECT nextval('fise_id_seq')")}
            << refuzat;
        QTest::newRow("pg_locks")
            << "carmen" << false << true
            << QStringList{QStringLiteral(
                   "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND (objid "
                   "= %1 OR classid = 22092)")}
            << QByteArray("0");
        QTest::newRow("fisa deschisa in alt serviciu")
            << "carmen" << false << true
            << QStringList{QStringLiteral("SELECT velmora_deschisa_altundeva(%1)")} << QByteArray("f");
        QTest::newRow("fisele deschise")
            << "dan" << false << true << QStringList{QStringLiteral("SELECT count(*) FROM velmora_deschise")}
            << refuzat;
        QTest::newRow("editie falsa")
            << "carmen" << false << false
            << QStringList{QStringLiteral(
                   "INSERT INTO chestionare VALUES (encode(sha256('editia %1'), 'hex'), "
                   "'alta', now())")}
            << refuzat;
        QTest::newRow("login fara rol")
            << "simplu" << false << false << QStringList{QStringLiteral("SELECT 1")} << refuzat;
    }

    // Attacks on the rights, each as the login of its row through psql: %1 is an
    // evaluation ana began, %2 one of carmen's service, %3 another of ana's. temp gives the
    // login the TEMPORARY right init takes from everyone, so that the checks are seen to
    // hold without that; deschisa keeps %1 open in a program of ana's meanwhile. afla is
    // what the last statement tells the login (<refuzat>: the server refused one). After
    // each, the evaluations are as they were: who began them, their service and uid, a
    // colleague still unable to delete ana's, every deletion in the journal.
    void atacuri()
    {
        QFETCH(QString, rol);
        QFETCH(bool, temp);
        QFETCH(bool, deschisa);
        QFETCH(QStringList, comenzi);
        QFETCH(QByteArray, afla);
        const QList<qint64> ale_anei = importa(
            QStringLiteral("ana"), {Fisa(QStringLiteral("Atacata")), Fisa(QStringLiteral("Atacata"))});
        const qint64 alCarmenei =
            importa(QStringLiteral("carmen"), {Fisa(QStringLiteral("Atacata"))}).first();
        QVERIFY(ale_anei[0] > 0 && ale_anei[1] > 0 && alCarmenei > 0);
        const QString despre =
            QStringLiteral("SELECT evaluator || ' ' || serviciu || ' ' || uid FROM fise WHERE id = %1");
        const QString ana = citeste(despre.arg(ale_anei[0]));
        const QString carmen = citeste(despre.arg(alCarmenei));
        std::optional<decltype(dreptPanaLaSfarsit({}, {}))> cuTemp;
        if (temp)
            cuTemp.emplace(dreptPanaLaSfarsit(QStringLiteral("TEMPORARY"), rol));
        std::optional<SesiuneDeschisa> program;
        if (deschisa)
            QVERIFY(tineDeschisa(program.emplace(m_server->conexiune(QStringLiteral("ana"))), ale_anei[0]));

        const auto r = m_server->psql(rol, CuIduri(comenzi, ale_anei[0], alCarmenei, ale_anei[1]));
        QCOMPARE(r.reusit ? r.iesire : QByteArray("<refuzat>"), afla);

        QCOMPARE(citeste(despre.arg(ale_anei[0])), ana);
        QCOMPARE(citeste(despre.arg(alCarmenei)), carmen);
        const auto colegul =
            m_server->psql(QStringLiteral("dan"),
                           {QStringLiteral("BEGIN"),
                            QStringLiteral("WITH s AS (DELETE FROM fise WHERE id = %1 RETURNING 1) SELECT "
                                           "count(*) FROM s")
                                .arg(ale_anei[0]),
                            QStringLiteral("ROLLBACK")});
        QVERIFY(!colegul.reusit || colegul.iesire == "0");
        if (citeste(QStringLiteral("SELECT count(*) FROM fise WHERE id = %1").arg(ale_anei[1])) == "0")
            QCOMPARE(citeste(QStringLiteral("SELECT sters_de FROM jurnal_stergeri WHERE fisa_id = %1")
                                 .arg(ale_anei[1])),
                     QStringLiteral("ana"));
    }

    void lacatStrainNuOpresteCorectura_data()
    {
        QTest::addColumn<QString>("rol");
        QTest::addColumn<bool>("conectare");
        QTest::newRow("alt serviciu") << "carmen" << false;
        QTest::newRow("statistica") << "stat" << false;
        QTest::newRow("login fara rol, lasat sa se conecteze") << "simplu" << true;
    }

    // A login that is not of the service, holding every advisory lock it can think of on an
    // evaluation (those of the previous version's key space among them) and trying to open
    // it: the coordinator still corrects it, its evaluator still opens and deletes it. A
    // login with no role can't reach the database at all (atacuri): here it is let in by
    // the administrator, to show that the locks would not stop anyone even then.
    void lacatStrainNuOpresteCorectura()
    {
        QFETCH(QString, rol);
        QFETCH(bool, conectare);
        const qint64 id = importa(QStringLiteral("ana"), {Fisa(QStringLiteral("Lacat"))}).first();
        QVERIFY(id > 0);
        std::optional<decltype(dreptPanaLaSfarsit({}, {}))> cuConectare;
        if (conectare)
            cuConectare.emplace(dreptPanaLaSfarsit(QStringLiteral("CONNECT"), rol));
        SesiuneDeschisa strain(m_server->conexiune(rol));
        QVERIFY(strain.pornita());
        for (const QString& sql :
             {QStringLiteral("SELECT pg_advisory_lock(%1, %2)").arg(kCheieLacate).arg(id),
              QStringLiteral("SELECT pg_advisory_lock(%1)").arg(id),
              QStringLiteral("SELECT velmora_deschide(%1)").arg(id)})
            strain.trimite(sql);
        QTRY_COMPARE_WITH_TIMEOUT(
            citeste(QStringLiteral("SELECT count(*) FROM pg_locks l JOIN pg_stat_activity a ON "
                                   "a.pid = l.pid WHERE l.locktype = 'advisory' AND l.granted "
                                   "AND a.usename = '%1'")
                        .arg(rol)),
            QStringLiteral("2"), 20000);

        const std::unique_ptr<Arhiva> coordonator = arhivaCa(QStringLiteral("bogdan"));
        FisaArhivata corectata = coordonator->citeste(id).value();
        corectata.nume = QStringLiteral("Corectat peste lacat");
        QCOMPARE(Mesaj([&] { coordonator->scrie(corectata); }), QStringLiteral("<reusit>"));
        QVERIFY(poateDeschide(QStringLiteral("ana"), id));
        const auto sters = ca(QStringLiteral("ana"), {QStringLiteral("delete"), QString::number(id)});
        QVERIFY2(sters.cod == 0, sters.erori.constData());
        QCOMPARE(idDupaUid(corectata.uid), 0);
    }

    void motivulRefuzului_data()
    {
        QTest::addColumn<QString>("rol");
        QTest::addColumn<QString>("bd");
        QTest::addColumn<bool>("conectare");
        QTest::addColumn<QStringList>("comanda");
        QTest::addColumn<QString>("motiv");
        const QString nepregatita =
            QStringLiteral("nu a fost pregatita: proprietarul bazei de date trebuie sa "
                           "ruleze 'velmora-arhiva --server ... init'");
        QTest::newRow("baza nepregatita, list")
            << "proprietar"
            << "velmora_goala" << false << QStringList{QStringLiteral("list")} << nepregatita;
        QTest::newRow("baza nepregatita, show")
            << "proprietar"
            << "velmora_goala" << false << QStringList{QStringLiteral("show"), QStringLiteral("1")}
            << nepregatita;
        QTest::newRow("baza nepregatita, chestionare")
            << "proprietar"
            << "velmora_goala" << false << QStringList{QStringLiteral("chestionare")} << nepregatita;
        QTest::newRow("baza nepregatita, delete")
            << "proprietar"
            << "velmora_goala" << false << QStringList{QStringLiteral("delete"), QStringLiteral("1")}
            << QStringLiteral("'velmora-arhiva --server ... init'");
        QTest::newRow("login fara rol")
            << "simplu"
            << "velmora" << false << QStringList{QStringLiteral("list")}
            << QStringLiteral(
                   "utilizatorul nu are dreptul sa se conecteze la aceasta baza de date: nu este evaluator, "
                   "coordonator sau statistica al arhivei");
        QTest::newRow("login fara rol, lasat sa se conecteze")
            << "simplu"
            << "velmora" << true << QStringList{QStringLiteral("list")}
            << QStringLiteral("rolul cu care v-ati conectat nu este evaluator, coordonator sau statistica al "
                              "arhivei");
    }

    // What the tool answers a database nobody set up and a login with no role of the
    // archive: a failure with the cause in the user's words, never an empty list, never
    // only the server's code.
    void motivulRefuzului()
    {
        QFETCH(QString, rol);
        QFETCH(QString, bd);
        QFETCH(bool, conectare);
        QFETCH(QStringList, comanda);
        QFETCH(QString, motiv);
        std::optional<decltype(dreptPanaLaSfarsit({}, {}))> cuConectare;
        if (conectare)
            cuConectare.emplace(dreptPanaLaSfarsit(QStringLiteral("CONNECT"), rol));
        const auto r = Unealta(m_server->conexiune(rol).replace(QStringLiteral("dbname=velmora "),
                                                                QStringLiteral("dbname=%1 ").arg(bd)),
                               comanda);
        QCOMPARE(r.cod, 1);
        QVERIFY2(QString::fromUtf8(r.erori).contains(motiv), r.erori.constData());
        QVERIFY2(!r.erori.contains("42501"), r.erori.constData());
        QCOMPARE(r.iesire, QByteArray());
    }

    void rolNeobisnuitAvertizat_data()
    {
        QTest::addColumn<QString>("rol");
        QTest::addColumn<QString>("facut");
        QTest::addColumn<QString>("avertisment");
        QTest::newRow("superutilizator") << "sef"
                                         << "CREATE ROLE sef LOGIN SUPERUSER"
                                         << "este superutilizator al serverului";
        QTest::newRow("ocoleste securitatea pe randuri") << "ocolitor"
                                                         << "CREATE ROLE ocolitor LOGIN BYPASSRLS"
                                                         << "ocoleste securitatea pe randuri";
        QTest::newRow("proprietarul") << "proprietar"
                                      << ""
                                      << "este proprietarul arhivei";
        QTest::newRow("membru al proprietarului") << "ajutor"
                                                  << "CREATE ROLE ajutor LOGIN IN ROLE proprietar"
                                                  << "este proprietarul arhivei";
        QTest::newRow("evaluator obisnuit") << "dan"
                                            << ""
                                            << "";
    }

    // evaluator and coordonator given a role the archive's rights do not bind: done, with a
    // warning that says why; an ordinary login gets none.
    void rolNeobisnuitAvertizat()
    {
        QFETCH(QString, rol);
        QFETCH(QString, facut);
        QFETCH(QString, avertisment);
        if (!facut.isEmpty())
            m_server->superuser(QStringLiteral("postgres"), facut);
        const auto inapoi = qScopeGuard([&] {
            if (rol == QLatin1String("dan"))
                return;
            m_server->superuser(QStringLiteral("velmora"),
                                QStringLiteral("DELETE FROM velmora_membri WHERE rol = '%1'").arg(rol));
            m_server->superuser(
                QStringLiteral("velmora"),
                QStringLiteral("REVOKE velmora_evaluator, velmora_coordonator FROM %1").arg(rol));
        });
        const QString serviciu =
            rol == QLatin1String("dan") ? QStringLiteral("sec-brasov") : QStringLiteral("sec-x");
        for (const QString& comanda : {QStringLiteral("coordonator"), QStringLiteral("evaluator")}) {
            const auto r =
                Unealta(m_server->conexiune(QStringLiteral("proprietar")), {comanda, rol, serviciu});
            QVERIFY2(r.cod == 0, r.erori.constData());
            QVERIFY(r.iesire.contains("este acum"));
            if (avertisment.isEmpty()) {
                QCOMPARE(r.erori, QByteArray());
            } else {
                QVERIFY2(r.erori.startsWith("velmora-arhiva: Atentie: rolul '" + rol.toUtf8() + "'"),
                         r.erori.constData());
                QVERIFY2(QString::fromUtf8(r.erori).contains(avertisment), r.erori.constData());
            }
        }
    }

    // A deletion relinks the child's chain and leaves ids in the journal, which the
    // evaluators can't change.
    void stergereaLeagaLantulSiScrieJurnalul()
    {
        // Three evaluations linked through anterioara, the second pointing to the first and the
        // third to the second. The one in the middle is the one deleted below, since only that
        // leaves a link to mend.
        FisaArhivata prima = Fisa(QStringLiteral("Lant"));
        FisaArhivata a_doua = Fisa(QStringLiteral("Lant"));
        FisaArhivata a_treia = Fisa(QStringLiteral("Lant"));
        a_doua.anterioara = prima.uid;
        a_treia.anterioara = a_doua.uid;
        const qint64 idPrima = importa(QStringLiteral("ana"), {prima}).first();
        // Imported as dan, so that the chain belongs to two evaluators: ana may delete the first
        // but not the second.
        const QList<qint64> ale_lui_dan = importa(QStringLiteral("dan"), {a_doua, a_treia});
        QVERIFY(idPrima > 0 && ale_lui_dan[0] > 0 && ale_lui_dan[1] > 0);

        // Ana may not delete dan's, and deleting hers with it deletes nothing.
        const auto refuz = ca(QStringLiteral("ana"), {QStringLiteral("delete"), QString::number(idPrima),
                                                      QString::number(ale_lui_dan[0])});
        QCOMPARE(refuz.cod, 1);
        QVERIFY(idDupaUid(prima.uid) > 0);

        // bogdan neither began nor imported this evaluation; he may delete it as the coordinator
        // of its service.
        const auto sters =
            ca(QStringLiteral("bogdan"), {QStringLiteral("delete"), QString::number(ale_lui_dan[0])});
        QVERIFY2(sters.cod == 0, sters.erori.constData());
        QCOMPARE(idDupaUid(a_doua.uid), 0);
        // The third pointed to the deleted second and must now point to the first, so the chain is
        // prima, a_treia with no gap.
        QCOMPARE(citeste(QStringLiteral("SELECT anterioara FROM fise WHERE id = %1").arg(ale_lui_dan[1])),
                 prima.uid.toString(QUuid::WithoutBraces));
        // The rows that belong to the evaluation go with it; sectiuni stands here for the child
        // tables.
        QCOMPARE(
            citeste(QStringLiteral("SELECT count(*) FROM sectiuni WHERE fisa_id = %1").arg(ale_lui_dan[0])),
            QStringLiteral("0"));
        // The journal is searched by the id of the deleted row, which is still known here although
        // the row itself is gone.
        const QString jurnal =
            QStringLiteral("SELECT sters_de || ' ' || serviciu FROM jurnal_stergeri WHERE fisa_id = %1")
                .arg(ale_lui_dan[0]);
        QCOMPARE(citeste(jurnal), QStringLiteral("bogdan sec-brasov"));
        const auto coordonator = m_server->psql(QStringLiteral("bogdan"), {jurnal});
        QCOMPARE(coordonator.iesire, QByteArray("bogdan sec-brasov"));
        for (const QString& sql : {jurnal, QStringLiteral("DELETE FROM jurnal_stergeri"),
                                   QStringLiteral("UPDATE jurnal_stergeri SET sters_de = 'ana'")}) {
            QVERIFY2(!m_server->psql(QStringLiteral("ana"), {sql}).reusit, qPrintable(sql));
            // bogdan may read the journal, as checked just above, so the reading query is let
            // through for him; the DELETE and the UPDATE must fail for him as they do for ana.
            QVERIFY2(!m_server->psql(QStringLiteral("bogdan"), {sql}).reusit || sql == jurnal,
                     qPrintable(sql));
        }
        QCOMPARE(citeste(jurnal), QStringLiteral("bogdan sec-brasov"));
    }

    // A local archive exported and imported on the server keeps every evaluation with
    // its history, links and saved versions (read back as the importing evaluator);
    // importing it again adds nothing.
    void mutareaDinArhivaLocala()
    {
        const QString cale = m_lucru.filePath(QStringLiteral("locala/arhiva.sqlite"));
        QList<FisaArhivata> fise;
        QHash<QUuid, QList<VersiuneFisa>> versiuni;
        {
            Arhiva locala(cale, OptiuniArhiva::Scriere());
            FisaArhivata prima = Fisa(QStringLiteral("Mutată"));
            locala.scrie(prima, true);
            FiseArhiva::Pas(prima, 3);
            locala.scrie(prima, true);
            FiseArhiva::PasSalvat(prima, 4);
            locala.scrie(prima, true);
            FisaArhivata a_doua = Fisa(QStringLiteral("Mutată"));
            a_doua.anterioara = prima.uid;
            a_doua.inchisa = true;
            a_doua.schimbata = a_doua.modificata;
            locala.scrie(a_doua, true);
            FisaArhivata neterminata = Fisa(QString());
            neterminata.evenimente.clear();
            locala.scrie(neterminata);
            fise = locala.toate();
            for (const FisaArhivata& f : fise)
                versiuni.insert(f.uid, locala.versiuni(f.id));
        }
        QCOMPARE(versiuni.value(fise[0].uid).size(), qsizetype(3));
        const QString json = m_lucru.filePath(QStringLiteral("mutare.json"));
        const auto exportul =
            ProgrameArhiva::Ruleaza(CaiTest::Cale("VELMORA_ARHIVA_EXE"),
                                    {QStringLiteral("--db"), cale, QStringLiteral("export"), json});
        QVERIFY2(exportul.cod == 0, exportul.erori.constData());
        const auto importul = ca(QStringLiteral("ana"), {QStringLiteral("import"), json});
        QVERIFY2(importul.cod == 0, importul.erori.constData());
        QVERIFY(importul.iesire.contains("Au fost adaugate 3 fise; 0 erau deja"));

        const std::unique_ptr<Arhiva> server = arhivaCa(QStringLiteral("ana"));
        for (const FisaArhivata& f : fise) {
            const qint64 id = idDupaUid(f.uid);
            QVERIFY(id > 0);
            FisaArhivata pe_server = server->citeste(id).value();
            FisaArhivata asteptata = f;
            asteptata.id = id;
            QCOMPARE(pe_server, asteptata);
            QCOMPARE(citeste(QStringLiteral("SELECT evaluator FROM fise WHERE id = %1").arg(id)),
                     QStringLiteral("ana"));
            // The versions under their numbers, each the record then, under the server's id.
            QList<VersiuneFisa> asteptate = versiuni.value(f.uid);
            for (VersiuneFisa& v : asteptate)
                v.continut.id = id;
            QCOMPARE(server->versiuni(id), asteptate);
        }
        QCOMPARE(server->evaluariCopil(idDupaUid(fise[0].uid)).size(), 2);
        // The list's rows read from the server are those of the local file.
        QList<RandArhiva> randuri;
        for (const RandArhiva& r : server->lista())
            if (std::any_of(fise.begin(), fise.end(), [&](const FisaArhivata& f) { return f.uid == r.uid; }))
                randuri.append(r);
        QCOMPARE(randuri.size(), fise.size());
        for (RandArhiva r : randuri) {
            const auto local =
                std::find_if(fise.begin(), fise.end(), [&](const FisaArhivata& f) { return f.uid == r.uid; });
            RandArhiva asteptat = RandDinFisa(*local);
            asteptat.idLocal = r.idLocal;
            QCOMPARE(r, asteptat);
        }

        const auto dinNou = ca(QStringLiteral("ana"), {QStringLiteral("import"), json});
        QVERIFY2(dinNou.cod == 0, dinNou.erori.constData());
        QVERIFY(dinNou.iesire.contains("Au fost adaugate 0 fise; 3 erau deja"));
        const QString numarVersiuni =
            QStringLiteral("SELECT count(*) FROM versiuni v JOIN fise f ON f.id = v.fisa_id WHERE f.uid IN "
                           "('%1', '%2')")
                .arg(fise[0].uid.toString(QUuid::WithoutBraces), fise[1].uid.toString(QUuid::WithoutBraces));
        QCOMPARE(citeste(numarVersiuni), QStringLiteral("4"));
    }

    // An export of the first version of the format (no versions) still imports.
    void fisierDinVersiuneaIntai()
    {
        // The file is read twice: by the tool, which imports it, and below by CitesteJsonArhiva,
        // which gives the records to compare with.
        const QString fixtura = CaiTest::Cale("VELMORA_SOURCE_DIR", "/tests/data/export-v1.json");
        const auto r = ca(QStringLiteral("carmen"), {QStringLiteral("import"), fixtura});
        QVERIFY2(r.cod == 0, r.erori.constData());
        // None may be there already, so the evaluations in this file must not be imported by an
        // earlier test.
        QVERIFY2(r.iesire.contains("Au fost adaugate 2 fise; 0 erau deja"), r.iesire.constData());
        const std::unique_ptr<Arhiva> server = arhivaCa(QStringLiteral("carmen"));
        QFile fisier(fixtura);
        QVERIFY(fisier.open(QIODevice::ReadOnly));
        for (const FisaArhivata& f : CitesteJsonArhiva(fisier.readAll())) {
            const qint64 id = idDupaUid(f.uid);
            QVERIFY(id > 0);
            FisaArhivata asteptata = f;
            asteptata.id = id;
            QCOMPARE(server->citeste(id).value(), asteptata);
            QVERIFY(server->versiuni(id).isEmpty());
        }
    }

    // The first column names the damage done to the file, the second the end of the message
    // expected. Positions inside the field's name count from 0, while the evaluation's number in
    // the message counts from 1: the second evaluation is fise[1] here and "Fisa 2" there.
    void versiuneGresitaRefuzata_data()
    {
        QTest::addColumn<QString>("strica");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("versiunea altei fise") << "uid"
                                              << "campul 'versiuni[0].continut.uid': nu este cel al fisei";
        QTest::newRow("numere care nu cresc") << "nr"
                                              << "campul 'versiuni[1].nr': trebuie sa fie mai mare";
        QTest::newRow("prea multe versiuni")
            << "prea multe"
            << QStringLiteral("campul 'versiuni': are mai mult de %1 elemente").arg(kMaxVersiuni);
    }

    // A file with a version that is wrong or past its bound in its second evaluation is
    // refused whole: nothing of it is on the server, not even the first evaluation.
    void versiuneGresitaRefuzata()
    {
        QFETCH(QString, strica);
        QFETCH(QString, mesaj);
        QList<FisaCuVersiuni> fise{{Fisa(QStringLiteral("Refuzata")), {}},
                                   {Fisa(QStringLiteral("Refuzata")), {}}};
        // Both evaluations start with two good versions, numbered 1 and 2, so whatever is refused
        // comes from the damage done below.
        for (FisaCuVersiuni& f : fise)
            for (int nr = 1; nr <= 2; ++nr)
                f.versiuni.append({nr, f.fisa.modificata, QStringLiteral("/fise/%1.rtf").arg(nr), f.fisa});
        // Only the second evaluation is damaged. The first stays good, which is what lets the test
        // see whether it was written before the fault was found. In the nr case the numbers become
        // 1 and 1, which do not grow.
        if (strica == QLatin1String("uid"))
            fise[1].versiuni[0].continut.uid = QUuid::createUuid();
        else if (strica == QLatin1String("nr"))
            fise[1].versiuni[1].nr = 1;
        QJsonObject radacina = QJsonDocument::fromJson(ScrieJsonArhivaCuVersiuni(fise)).object();
        // Done on the JSON itself, with kMaxVersiuni + 1 elements, one past the bound. The
        // elements are plain zeros and not versions, so the expected message comes only if the
        // length is checked before the elements are read.
        if (strica == QLatin1String("prea multe")) {
            QJsonArray lista = radacina.value("fise").toArray();
            QJsonObject a_doua = lista[1].toObject();
            QJsonArray multe;
            for (qsizetype i = 0; i <= kMaxVersiuni; ++i)
                multe.append(0);
            // Qt's JSON values are copies, so the changed array has to be put back into its
            // object, the object into the list and the list into the root; without one of these
            // steps the file would keep the good versions.
            a_doua.insert("versiuni", multe);
            lista[1] = a_doua;
            radacina.insert("fise", lista);
        }
        const QString json = m_lucru.filePath(QStringLiteral("refuzata.json"));
        QFile f(json);
        // All the data rows use the same file name, so what the row before left is cut off first.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(radacina).toJson());
        f.close();
        // Counted before the import because other tests have left versions on the server; the
        // number must be the same afterwards.
        const QString inainte = citeste(QStringLiteral("SELECT count(*) FROM versiuni"));
        const auto r = ca(QStringLiteral("ana"), {QStringLiteral("import"), json});
        QCOMPARE(r.cod, 1);
        QVERIFY2(QString::fromUtf8(r.erori).contains(QStringLiteral("Fisa 2 din fisier, ") + mesaj),
                 r.erori.constData());
        QVERIFY2(r.erori.contains("Arhiva nu a fost schimbata"), r.erori.constData());
        QCOMPARE(idDupaUid(fise[0].fisa.uid), 0);
        QCOMPARE(citeste(QStringLiteral("SELECT count(*) FROM versiuni")), inainte);
    }

    // An edition of the questionnaire moved with the evaluations made with it: every role
    // reads the editions, the evaluators add them, nobody changes or removes one; the
    // server's export carries it back to a local file.
    void editiileChestionarului()
    {
        const QByteArray octeti = Editii::Noua();
        QVERIFY(!octeti.isEmpty());
        // An edition is known by the SHA-256 of its bytes in lowercase hexadecimal. The evaluation
        // names its edition by the same text, in sha256Chestionar.
        const QString sha =
            QString::fromLatin1(QCryptographicHash::hash(octeti, QCryptographicHash::Sha256).toHex());
        const QString cale = m_lucru.filePath(QStringLiteral("editii/arhiva.sqlite"));
        FisaArhivata fisa = Fisa(QStringLiteral("Editie"));
        fisa.sha256Chestionar = sha;
        {
            // Closed at the end of the block, before the tool exports the file.
            Arhiva locala(cale, OptiuniArhiva::Scriere());
            locala.scrie(fisa, true);
            locala.cunoasteEditia({sha, octeti, QDateTime::currentDateTimeUtc()});
        }
        const QString json = m_lucru.filePath(QStringLiteral("editii.json"));
        const auto exportul =
            ProgrameArhiva::Ruleaza(CaiTest::Cale("VELMORA_ARHIVA_EXE"),
                                    {QStringLiteral("--db"), cale, QStringLiteral("export"), json});
        QVERIFY2(exportul.cod == 0, exportul.erori.constData());
        const auto importul = ca(QStringLiteral("carmen"), {QStringLiteral("import"), json});
        QVERIFY2(importul.cod == 0, importul.erori.constData());
        // carmen of sec-cluj brought the edition and ana of sec-brasov reads it, byte for byte:
        // editions are not kept apart by service as evaluations are.
        QCOMPARE(arhivaCa(QStringLiteral("ana"))->chestionar(sha).value().octeti, octeti);

        for (const QString& rol : {QStringLiteral("ana"), QStringLiteral("carmen")}) {
            const auto editii = ca(rol, {QStringLiteral("chestionare")});
            QVERIFY2(editii.cod == 0, editii.erori.constData());
            const QList<QByteArray> linii = editii.iesire.split('\n');
            // The tool prints an edition on a line that begins with its digest, so this edition's
            // line is found by its start whatever other editions are listed.
            const auto linie = std::find_if(linii.begin(), linii.end(), [&](const QByteArray& l) {
                return l.startsWith(sha.toLatin1());
            });
            QVERIFY(linie != linii.end());
            QVERIFY2(!linie->contains("necunoscut"), linie->constData());
        }
        const QString unde = QStringLiteral("WHERE sha256 = '%1'").arg(sha);
        const auto citire = m_server->psql(QStringLiteral("stat"),
                                           {QStringLiteral("SELECT count(*) FROM chestionare ") + unde});
        QVERIFY2(citire.reusit && citire.iesire == "1", citire.erori.constData());
        // Each attempt must end in an error. An UPDATE or DELETE that merely touched no rows would
        // count as a success here and fail the test.
        for (const QString& rol : {QStringLiteral("bogdan"), QStringLiteral("ana"), QStringLiteral("stat")}) {
            QVERIFY(!m_server->psql(rol, {QStringLiteral("UPDATE chestionare SET continut = '' ") + unde})
                         .reusit);
            QVERIFY(!m_server->psql(rol, {QStringLiteral("DELETE FROM chestionare ") + unde}).reusit);
        }
        // The key has 64 characters, as long as a real digest, so its length gives the server no
        // other reason to refuse the row.
        QVERIFY(!m_server
                     ->psql(QStringLiteral("stat"),
                            {QStringLiteral("INSERT INTO chestionare VALUES (repeat('a', 64), '', now())")})
                     .reusit);
        QVERIFY(
            !m_server->psql(QStringLiteral("simplu"), {QStringLiteral("SELECT count(*) FROM chestionare")})
                 .reusit);

        // The way back: what the server exports is imported into a new local file, which must hold
        // the edition with the same bytes.
        const QString inapoi = m_lucru.filePath(QStringLiteral("editii-server.json"));
        const auto dinServer = ca(QStringLiteral("carmen"), {QStringLiteral("export"), inapoi});
        QVERIFY2(dinServer.cod == 0, dinServer.erori.constData());
        const QString alta = m_lucru.filePath(QStringLiteral("editii/alta.sqlite"));
        const auto inLocala =
            ProgrameArhiva::Ruleaza(CaiTest::Cale("VELMORA_ARHIVA_EXE"),
                                    {QStringLiteral("--db"), alta, QStringLiteral("import"), inapoi});
        QVERIFY2(inLocala.cod == 0, inLocala.erori.constData());
        Arhiva aduse(alta, OptiuniArhiva::Citire());
        QCOMPARE(aduse.chestionar(sha).value().octeti, octeti);
        const QList<FisaArhivata> toate = aduse.toate();
        // The export also carries other evaluations carmen can see, so this one is searched for
        // instead of counting them.
        QVERIFY(std::any_of(toate.begin(), toate.end(),
                            [&](const FisaArhivata& f) { return f.uid == fisa.uid; }));
    }

    // velmora-arhiva sheet on the server: an evaluation there written as its sheet with its own
    // edition, the same bytes as from the local file it was brought from; an id the server does
    // not have refused by name.
    void fisaDePeServer()
    {
        const QByteArray octeti = Editii::Noua();
        const QString cale = m_lucru.filePath(QStringLiteral("foaie/arhiva.sqlite"));
        FisaArhivata fisa = Editii::FisaPunctata(octeti, QStringLiteral("Foaie"));
        {
            Arhiva locala(cale, OptiuniArhiva::Scriere());
            locala.cunoasteEditia({fisa.sha256Chestionar, octeti, QDateTime::currentDateTimeUtc()});
            locala.scrie(fisa, true);
        }
        const auto local = [&](const QStringList& argumente) {
            return ProgrameArhiva::Ruleaza(CaiTest::Cale("VELMORA_ARHIVA_EXE"),
                                           QStringList{QStringLiteral("--db"), cale} + argumente);
        };
        const QString json = m_lucru.filePath(QStringLiteral("foaie.json"));
        auto r = local({QStringLiteral("export"), json});
        QVERIFY2(r.cod == 0, r.erori.constData());
        r = ca(QStringLiteral("carmen"), {QStringLiteral("import"), json});
        QVERIFY2(r.cod == 0, r.erori.constData());
        const qint64 id = idDupaUid(fisa.uid);
        QVERIFY(id > 0);

        const QString dinFisier = m_lucru.filePath(QStringLiteral("foaie/din-fisier.rtf"));
        r = local({QStringLiteral("sheet"), QString::number(fisa.id), dinFisier});
        QVERIFY2(r.cod == 0, r.erori.constData());
        const QString dinServer = m_lucru.filePath(QStringLiteral("foaie/din-server.rtf"));
        r = ca(QStringLiteral("carmen"), {QStringLiteral("sheet"), QString::number(id), dinServer});
        QVERIFY2(r.cod == 0, r.erori.constData());
        QFile a(dinFisier), b(dinServer);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray asteptata = a.readAll();
        QVERIFY(asteptata.size() > 1000);
        QCOMPARE(b.readAll(), asteptata);

        const QString lipsa = m_lucru.filePath(QStringLiteral("foaie/lipsa.rtf"));
        r = ca(QStringLiteral("carmen"), {QStringLiteral("sheet"), QStringLiteral("987654"), lipsa});
        QCOMPARE(r.cod, 1);
        QVERIFY2(r.erori.contains("Fisa 987654 nu exista in arhiva"), r.erori.constData());
        QVERIFY(!QFileInfo::exists(lipsa));
    }

    // Two programs on one evaluation: the one that opened it keeps it; a correction
    // made elsewhere after this one read it is refused, never merged.
    void douaProgrameOCorecteaza()
    {
        const FisaArhivata fisa = Fisa(QStringLiteral("Doi"));
        const qint64 id = importa(QStringLiteral("ana"), {fisa}).first();
        const std::unique_ptr<Arhiva> unu = arhivaCa(QStringLiteral("ana"));
        const std::unique_ptr<Arhiva> doi = arhivaCa(QStringLiteral("bogdan"));
        FisaArhivata laUnu = unu->citeste(id).value();
        FisaArhivata laDoi = doi->citeste(id).value();
        laUnu.nume = QStringLiteral("Corectat de ana");
        laDoi.nume = QStringLiteral("Corectat de bogdan");
        QCOMPARE(Mesaj([&] { unu->scrie(laUnu); }), QStringLiteral("<reusit>"));
        const QString refuz = Mesaj([&] { doi->scrie(laDoi); });
        QVERIFY2(refuz.contains(QLatin1String("corectata in alt program")), qPrintable(refuz));
        QCOMPARE(citeste(QStringLiteral("SELECT nume FROM fise WHERE id = %1").arg(id)),
                 QStringLiteral("Corectat de ana"));
        // The first one goes on writing; the second, having read again, may too.
        FiseArhiva::Pas(laUnu, 1);
        QCOMPARE(Mesaj([&] { unu->scrie(laUnu); }), QStringLiteral("<reusit>"));
        laDoi = doi->citeste(id).value();
        laDoi.nume = QStringLiteral("Corectat de bogdan");
        QCOMPARE(Mesaj([&] { doi->scrie(laDoi); }), QStringLiteral("<reusit>"));

        // Open in one program: not offered to another, whose writes the server refuses.
        SesiuneDeschisa deUnu(m_server->conexiune(QStringLiteral("ana")));
        QVERIFY(tineDeschisa(deUnu, id));
        QVERIFY(!poateDeschide(QStringLiteral("bogdan"), id));
        laDoi = doi->citeste(id).value();
        const QString deschisa = Mesaj([&] { doi->scrie(laDoi); });
        QVERIFY2(deschisa.contains(QLatin1String("deschisa in alt program")), qPrintable(deschisa));
        QVERIFY(Mesaj([&] { doi->sterge({id}); }).contains(QLatin1String("deschisa in alt program")));
        deUnu.trimite(QStringLiteral("SELECT velmora_inchide(%1)").arg(id));
        QTRY_COMPARE_WITH_TIMEOUT(deschideri(id), 0, 20000);
        QVERIFY(poateDeschide(QStringLiteral("bogdan"), id));
    }

    // Two programs in two processes correcting one evaluation: both read it, then both
    // write at once. The server lets exactly one correction through; the other program is
    // told the evaluation was corrected in another program, and the server holds the
    // winner's correction.
    void douaProceseOCorecteaza()
    {
        const FisaArhivata fisa = Fisa(QStringLiteral("DouaProcese"));
        const qint64 id = importa(QStringLiteral("ana"), {fisa}).first();
        QVERIFY(id > 0);
        const QStringList roluri{QStringLiteral("ana"), QStringLiteral("bogdan")};
        QProcess programe[2];
        QByteArray iesiri[2];
        for (int i = 0; i < 2; ++i) {
            // The helper program reads the evaluation, prints CITITA, waits for a line on its
            // input and then tries to write the new name.
            programe[i].start(CaiTest::Cale("VELMORA_CORECTEAZA_EXE"),
                              {m_server->conexiune(roluri[i]), QString::number(id),
                               QStringLiteral("Corectat de ") + roluri[i]});
            QVERIFY(programe[i].waitForStarted());
        }
        // The output may come in pieces, so each try adds what has arrived and searches the whole.
        // Waiting for both programs before letting either go on guarantees that both hold the same
        // revision.
        for (int i = 0; i < 2; ++i)
            QTRY_VERIFY_WITH_TIMEOUT((iesiri[i] += programe[i].readAllStandardOutput()).contains("CITITA\n"),
                                     30000);
        // One line to each lets them write at nearly the same moment. Which one wins is left open,
        // so the checks below accept either.
        for (QProcess& p : programe)
            p.write("\n");
        int castigator = -1;
        for (int i = 0; i < 2; ++i) {
            QVERIFY(programe[i].waitForFinished(30000));
            // Adds what was printed after CITITA, which tells whether the correction was written
            // or refused.
            iesiri[i] += programe[i].readAllStandardOutput();
            QCOMPARE(programe[i].exitStatus(), QProcess::NormalExit);
            if (programe[i].exitCode() == 0) {
                // Still negative when the first winner is found; a second program ending with code
                // 0 would mean that both corrections went through.
                QVERIFY2(castigator < 0, "both corrections were written");
                QVERIFY2(iesiri[i].contains("SCRISA"), iesiri[i].constData());
                castigator = i;
            } else {
                // Code 1 is the refusal. Another code would mean that the program failed for some
                // other reason.
                QCOMPARE(programe[i].exitCode(), 1);
                QVERIFY2(iesiri[i].contains("REFUZATA") && iesiri[i].contains("corectata in alt program"),
                         iesiri[i].constData());
            }
        }
        QVERIFY2(castigator >= 0, "neither correction was written");
        QCOMPARE(citeste(QStringLiteral("SELECT nume FROM fise WHERE id = %1").arg(id)),
                 QStringLiteral("Corectat de ") + roluri[castigator]);
    }

    void programulOpritLasaFisa_data()
    {
        QTest::addColumn<bool>("tacut");
        QTest::newRow("oprit") << false;
        QTest::newRow("tacut, inchis de server") << true;
    }

    // A program killed with the evaluation open gives it back, and so does one whose
    // session the server ends (here idle_session_timeout, as the administrator's part
    // sets it): the open evaluation is the session's, nothing of it outlives it.
    void programulOpritLasaFisa()
    {
        QFETCH(bool, tacut);
        const FisaArhivata fisa = Fisa(QStringLiteral("Oprit"));
        const qint64 id = importa(QStringLiteral("ana"), {fisa}).first();
        if (tacut)
            m_server->superuser(
                QStringLiteral("velmora"),
                QStringLiteral("ALTER ROLE dan IN DATABASE velmora SET idle_session_timeout = '2s'"));
        const auto inapoi = qScopeGuard([&] {
            m_server->superuser(
                QStringLiteral("velmora"),
                QStringLiteral("ALTER ROLE dan IN DATABASE velmora RESET idle_session_timeout"));
        });
        // A program that took it and waits for its user, as the program does: the
        // connection idle between statements.
        SesiuneDeschisa tine(m_server->conexiune(QStringLiteral("dan")));
        QVERIFY(tine.pornita());
        QVERIFY(tineDeschisa(tine, id));
        if (!tacut) {
            QVERIFY(!poateDeschide(QStringLiteral("ana"), id));
            tine.omoara();
        }
        QTRY_VERIFY_WITH_TIMEOUT(poateDeschide(QStringLiteral("ana"), id), 20000);
    }

    // Each row gets one thing wrong: another certificate authority with the server's usual
    // address, or the usual authority with another host name. So each half of the check is seen to
    // refuse by itself.
    void transportul_data()
    {
        QTest::addColumn<QString>("ca");
        QTest::addColumn<QString>("host");
        QTest::newRow("alta autoritate de certificare") << "alta"
                                                        << "127.0.0.1";
        QTest::newRow("alt nume de server") << ""
                                            << "velmora.altundeva";
    }

    // A server whose certificate is not the one expected is refused.
    void transportul()
    {
        QFETCH(QString, ca);
        QFETCH(QString, host);
        QString fisierCa;
        // In the other row fisierCa stays empty and conexiune is given no other authority, so only
        // the host name differs.
        if (!ca.isEmpty()) {
            fisierCa = m_lucru.filePath(QStringLiteral("alta-ca.crt"));
            QProcess openssl;
            openssl.setStandardErrorFile(QProcess::nullDevice());
            // Makes a self-signed certificate, good for one day, that has not signed the server's.
            // With -nodes the key is written without a passphrase, so openssl does not stop to ask
            // for one.
            openssl.start(QStringLiteral("openssl"),
                          {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                           QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                           QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=Alta"),
                           QStringLiteral("-keyout"), m_lucru.filePath(QStringLiteral("alta-ca.key")),
                           QStringLiteral("-out"), fisierCa});
            QVERIFY(openssl.waitForFinished(60000));
            QCOMPARE(openssl.exitCode(), 0);
        }
        const auto r =
            Unealta(m_server->conexiune(QStringLiteral("ana"), fisierCa, host), {QStringLiteral("list")});
        QCOMPARE(r.cod, 1);
        QVERIFY2(r.erori.contains("certificatul serverului nu a putut fi verificat"), r.erori.constData());
        // Nothing may be printed from a server that was not verified, not even part of the list.
        QCOMPARE(r.iesire, QByteArray());
    }

    // The connection named by a service of the user's pg_service.conf.
    void serviciulDinPgServiceConf()
    {
        const QString fisier = m_lucru.filePath(QStringLiteral("pg_service.conf"));
        QFile f(fisier);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The name in brackets is the one asked for below with service=. The port and the
        // authority's file are those of this run's server, so the file is written here and not
        // kept with the tests.
        f.write(QStringLiteral("[velmora-test]\nhost=127.0.0.1\nport=%1\ndbname=velmora\nuser=ana\n"
                               "sslmode=verify-full\nsslrootcert=%2\n")
                    .arg(m_server->port())
                    .arg(m_server->ca())
                    .toUtf8());
        f.close();
        // The tool inherits the variable from this process, so it is set before the tool starts.
        // It is removed before the checks, because a failed check leaves the function at once and
        // the tests after it would still have it.
        qputenv("PGSERVICEFILE", QFile::encodeName(fisier));
        const FisaArhivata fisa = Fisa(QStringLiteral("PrinServiciu"));
        importa(QStringLiteral("ana"), {fisa});
        const auto r = Unealta(QStringLiteral("service=velmora-test"), {QStringLiteral("list")});
        qunsetenv("PGSERVICEFILE");
        QVERIFY2(r.cod == 0, r.erori.constData());
        QVERIFY(r.iesire.contains("PrinServiciu"));
    }

    void parolaNuStaInConexiune_data()
    {
        QTest::addColumn<QString>("conexiune");
        QString buna = m_server->conexiune(QStringLiteral("ana"));
        QTest::newRow("password=") << buna + QStringLiteral(" password=parola-ana");
        QTest::newRow("cu ;") << QString(buna).replace(QLatin1String(" dbname="),
                                                       QLatin1String(";password=parola-ana dbname="));
        QTest::newRow("adresa")
            << QStringLiteral(
                   "postgresql://ana:parola-ana@127.0.0.1:%1/velmora?sslmode=verify-full&sslrootcert=%2")
                   .arg(m_server->port())
                   .arg(m_server->ca());
        QTest::newRow("?password=") << QStringLiteral(
                                           "postgres://ana@127.0.0.1:%1/velmora?password=parola-ana")
                                           .arg(m_server->port());
    }
    // Even the right password is refused in the connection string, and never repeated.
    void parolaNuStaInConexiune()
    {
        QFETCH(QString, conexiune);
        const auto r = Unealta(conexiune, {QStringLiteral("list")});
        QCOMPARE(r.cod, 1);
        QVERIFY2(r.erori.contains("~/.pgpass"), r.erori.constData());
        QVERIFY2(!r.erori.contains("parola-ana"), r.erori.constData());
    }

    void cauzaReala_data()
    {
        QTest::addColumn<QString>("conexiune");
        QTest::addColumn<QString>("cauza");
        const QString fara =
            QStringLiteral("host=127.0.0.1 port=%1 user=ana sslmode=verify-full sslrootcert=%2")
                .arg(m_server->port())
                .arg(m_server->ca());
        QTest::newRow("fara dbname") << fara << "baza de date 'ana' nu exista";
        QTest::newRow("alta baza") << fara + QStringLiteral(" dbname=nicio_baza")
                                   << "baza de date 'nicio_baza' nu exista";
        QTest::newRow("port inchis") << QStringLiteral(
                                            "host=127.0.0.1 port=1 dbname=velmora user=ana sslrootcert=%1")
                                            .arg(m_server->ca())
                                     << "serverul nu raspunde";
    }
    // A connection refused is told by its real cause, naming the server by host, port, database
    // and user only.
    void cauzaReala()
    {
        QFETCH(QString, conexiune);
        QFETCH(QString, cauza);
        // ana's password for any database, as a user's ~/.pgpass often has it: the server then
        // tells what is wrong.
        QFile pgpass(m_server->folder() + QStringLiteral("/pgpass"));
        QVERIFY(pgpass.open(QIODevice::Append));
        pgpass.write(QStringLiteral("*:%1:*:ana:parola-ana\n").arg(m_server->port()).toUtf8());
        pgpass.close();
        const auto r = Unealta(conexiune, {QStringLiteral("list")});
        QCOMPARE(r.cod, 1);
        QVERIFY2(r.erori.contains(cauza.toUtf8()), r.erori.constData());
        QVERIFY2(!r.erori.contains(m_server->ca().toUtf8()), r.erori.constData());
        QCOMPARE(r.iesire, QByteArray());
    }

    // What the server's monitoring (pg_stat_activity, read by a login with
    // pg_read_all_stats) and its statement log (every statement, with its duration, the
    // values' logging off as the administrator's section asks) show while an evaluation
    // is written, worked on step by step, imported and listed: the statements, never the
    // child's data, which the server does hold.
    void dateleCopiluluiNuAparInActivitateSauJurnal()
    {
        m_server->login(QStringLiteral("monitor"));
        m_server->superuser(QStringLiteral("postgres"), QStringLiteral("GRANT pg_read_all_stats TO monitor"));
        m_server->superuser(QStringLiteral("postgres"),
                            QStringLiteral("GRANT CONNECT ON DATABASE velmora TO monitor"));
        const auto jurnalizeaza = [&](bool da) {
            for (const char* setare :
                 {"log_statement = 'all'", "log_min_duration_statement = 0", "log_parameter_max_length = 0"})
                m_server->superuser(
                    QStringLiteral("postgres"),
                    da ? QStringLiteral("ALTER SYSTEM SET %1").arg(QString::fromLatin1(setare))
                       : QStringLiteral("ALTER SYSTEM RESET %1")
                             .arg(QString::fromLatin1(setare).section(QLatin1Char(' '), 0, 0)));
            m_server->superuser(QStringLiteral("postgres"), QStringLiteral("SELECT pg_reload_conf()"));
        };
        // Logged with their values, as the server does by default: the owner's init says so.
        for (const char* setare : {"log_statement = 'all'", "log_min_duration_statement = 0"})
            m_server->superuser(QStringLiteral("postgres"),
                                QStringLiteral("ALTER SYSTEM SET %1").arg(QString::fromLatin1(setare)));
        m_server->superuser(QStringLiteral("postgres"), QStringLiteral("SELECT pg_reload_conf()"));
        const QString proprietar = m_server->conexiune(QStringLiteral("proprietar"));
        QTRY_VERIFY(
            Unealta(proprietar, {QStringLiteral("init")}).erori.contains("log_parameter_max_length = 0"));
        jurnalizeaza(true);
        QTRY_COMPARE(Unealta(proprietar, {QStringLiteral("init")}).erori, QByteArray());
        QFile jurnal(m_server->folder() + QStringLiteral("/server.log"));
        QVERIFY(jurnal.open(QIODevice::ReadOnly));
        jurnal.seek(jurnal.size());
        const QStringList secrete = {QStringLiteral("Latentaqz"), QStringLiteral("Pasqz"),
                                     QStringLiteral("Strada Ascunsa qz"), QStringLiteral("surdocecitate qz")};
        FisaArhivata fisa = Fisa(secrete[0]);
        fisa.prenume = secrete[1];
        fisa.adresa = secrete[2];
        fisa.tipHandicap = secrete[3];
        QByteArray activitate;
        const auto citesteActivitatea = [&] {
            const auto r =
                m_server->psql(QStringLiteral("monitor"),
                               {QStringLiteral("SELECT query FROM pg_stat_activity WHERE usename = "
                                               "'ana'")});
            QVERIFY2(r.reusit, r.erori.constData());
            activitate += r.iesire + '\n';
        };
        {
            const auto arhiva = arhivaCa(QStringLiteral("ana"));
            fisa.id = 0;
            arhiva->scrie(fisa, true);
            citesteActivitatea();
            for (int pas = 0; pas < 3; ++pas) {
                FiseArhiva::PasSalvat(fisa, pas);
                arhiva->scrie(fisa, true);
                citesteActivitatea();
            }
            QCOMPARE(arhiva->citeste(fisa.id)->adresa, secrete[2]);
            QVERIFY(!arhiva->lista().isEmpty());
            citesteActivitatea();
        }
        FisaArhivata importata = Fisa(secrete[0]);
        importata.adresa = secrete[2];
        importata.tipHandicap = secrete[3];
        QVERIFY(importa(QStringLiteral("ana"), {importata}).value(0) > 0);
        jurnalizeaza(false);
        const QByteArray scrise = jurnal.readAll();
        QCOMPARE(citeste(QStringLiteral("SELECT count(*) FROM fise WHERE adresa = '%1'").arg(secrete[2])),
                 QStringLiteral("2"));
        // The log shows the statements, and the monitoring role sees them.
        QVERIFY(scrise.contains("INSERT INTO fise"));
        QVERIFY(scrise.contains("INSERT INTO versiuni"));
        QVERIFY(activitate.contains("SELECT") || activitate.contains("INSERT") ||
                activitate.contains("UPDATE"));
        for (const QString& secret : secrete) {
            QVERIFY2(!scrise.contains(secret.toUtf8()), qPrintable(secret));
            QVERIFY2(!activitate.contains(secret.toUtf8()), qPrintable(secret));
        }
    }

    // The first of an evaluation's parts refused by the server (a trigger of the
    // administrator's on sectiuni) in the middle of the pipeline that carries them: the write
    // fails naming it, nothing of it is kept, and the same connection, whose later statements
    // the server passed over unprepared, writes the evaluation whole once the refusal is gone.
    void parteRefuzataInSerie()
    {
        m_server->superuser(
            QStringLiteral("velmora"),
            QStringLiteral("CREATE FUNCTION refuza() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                           "RAISE EXCEPTION 'refuzat'; END $$"));
        m_server->superuser(QStringLiteral("velmora"),
                            QStringLiteral("CREATE TRIGGER refuza BEFORE INSERT ON "
                                           "sectiuni FOR EACH ROW EXECUTE FUNCTION "
                                           "refuza()"));
        const auto arhiva = arhivaCa(QStringLiteral("ana"));
        FisaArhivata fisa = Fisa(QStringLiteral("InSerie"));
        fisa.id = 0;
        const QString mesaj = Mesaj([&] { arhiva->scrie(fisa); });
        QVERIFY2(mesaj.contains(QLatin1String("scrierea sectiunilor nu a reusit")), qPrintable(mesaj));
        const QString aleSale = QStringLiteral("SELECT count(*) FROM fise WHERE nume = 'InSerie'");
        QCOMPARE(citeste(aleSale), QStringLiteral("0"));
        m_server->superuser(QStringLiteral("velmora"),
                            QStringLiteral("DROP TRIGGER refuza ON sectiuni; DROP FUNCTION refuza()"));
        QCOMPARE(Mesaj([&] { arhiva->scrie(fisa); }), QStringLiteral("<reusit>"));
        QCOMPARE(citeste(aleSale), QStringLiteral("1"));
        const FisaArhivata scrisa = arhiva->citeste(fisa.id).value();
        QCOMPARE(scrisa.sectiuni, fisa.sectiuni);
        QCOMPARE(scrisa.evenimente.size(), fisa.evenimente.size());
    }

    // An import stopped in the middle (the server stopped at once, the tool killed):
    // none of it is there, and the import done again is whole.
    void importOpritLaJumatate_data()
    {
        QTest::addColumn<bool>("serverOprit");
        QTest::newRow("server oprit") << true;
        QTest::newRow("unealta omorata") << false;
    }

    void importOpritLaJumatate()
    {
        QFETCH(bool, serverOprit);
        QList<FisaArhivata> fise;
        const QString nume = serverOprit ? QStringLiteral("Import") : QStringLiteral("ImportOmorat");
        for (int i = 0; i < 2000; ++i)
            fise.append(Fisa(nume));
        const QString json = m_lucru.filePath(nume + QStringLiteral(".json"));
        QFile f(json);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ScrieJsonArhiva(fise));
        f.close();
        const QString proprii = QStringLiteral("SELECT count(*) FROM fise WHERE nume = '%1'").arg(nume);
        const QString ultimulId = QStringLiteral("SELECT last_value FROM fise_id_seq");
        const qint64 inainte = citeste(ultimulId).toLongLong();
        QProcess import;
        import.start(CaiTest::Cale("VELMORA_ARHIVA_EXE"),
                     {QStringLiteral("--server"), m_server->conexiune(QStringLiteral("ana")),
                      QStringLiteral("import"), json});
        // Some of it written in the import's transaction: the ids it took, seen at once.
        QTRY_VERIFY_WITH_TIMEOUT(
            citeste(ultimulId).toLongLong() > inainte + 50 || import.state() == QProcess::NotRunning, 120000);
        QCOMPARE(import.state(), QProcess::Running);
        if (serverOprit) {
            m_server->opreste(QStringLiteral("immediate"));
            QVERIFY(import.waitForFinished(60000));
            QCOMPARE(import.exitCode(), 1);
            QVERIFY(import.readAllStandardError().contains("velmora-arhiva:"));
            m_server->porneste();
        } else {
            import.kill();
            QVERIFY(import.waitForFinished(60000));
            // The server sees the connection gone and rolls its transaction back.
            QTRY_COMPARE_WITH_TIMEOUT(
                citeste(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE usename "
                                       "= 'ana'")),
                QStringLiteral("0"), 30000);
        }
        QCOMPARE(citeste(proprii), QStringLiteral("0"));
        const auto dinNou = ca(QStringLiteral("ana"), {QStringLiteral("import"), json});
        QVERIFY2(dinNou.cod == 0, dinNou.erori.constData());
        QCOMPARE(citeste(proprii), QString::number(fise.size()));
    }

    // A server set up by the previous version: the owner's init adds the list's row and
    // the editions; the rows there get their list's row without a new revision, so that a
    // program that has one open still writes it. Until then a program may not write.
    void serverDeLaVersiuneaDinainte()
    {
        FisaArhivata fisa = Fisa(QStringLiteral("Dinainte"));
        FiseArhiva::Pas(fisa, 2);
        const qint64 id = importa(QStringLiteral("ana"), {fisa}).first();
        QVERIFY(id > 0);
        const QString revizie = QStringLiteral("SELECT revizie FROM fise WHERE id = %1").arg(id);
        const QString inainte = citeste(revizie);
        inapoiLaVersiunea3();
        for (const char* sql :
             {"DROP TABLE chestionare", "ALTER TABLE fise DROP COLUMN ultima_salvare",
              "ALTER TABLE fise DROP COLUMN ultima_tiparire", "ALTER TABLE fise DROP COLUMN rezultate",
              "UPDATE schema_versiune SET versiune = 1"})
            m_server->superuser(QStringLiteral("velmora"), QString::fromLatin1(sql));
        QVERIFY_THROWS_EXCEPTION(EroareArhiva, arhivaCa(QStringLiteral("ana")));
        const auto init =
            Unealta(m_server->conexiune(QStringLiteral("proprietar")), {QStringLiteral("init")});
        QVERIFY2(init.cod == 0, init.erori.constData());
        QCOMPARE(citeste(QStringLiteral("SELECT versiune FROM schema_versiune")),
                 QString::number(kVersiunePostgres));
        QCOMPARE(citeste(revizie), inainte);
        const std::unique_ptr<Arhiva> server = arhivaCa(QStringLiteral("ana"));
        const QList<RandArhiva> randuri = server->lista();
        const auto rand = std::find_if(randuri.begin(), randuri.end(),
                                       [&](const RandArhiva& r) { return r.idLocal == id; });
        QVERIFY(rand != randuri.end());
        RandArhiva asteptat = RandDinFisa(fisa);
        asteptat.idLocal = id;
        QCOMPARE(*rand, asteptat);
        QCOMPARE(citeste(QStringLiteral("SELECT count(*) FROM chestionare")), QStringLiteral("0"));
    }

    // A server set up by the previous version's init, an edition on it that is not what it
    // is named by: the program brings nothing of an evaluation made with it and may not
    // write until the owner runs init again, which removes the false edition, mends the
    // functions and takes back the rights that version gave.
    void serverDeLaVersiunea3()
    {
        const QByteArray octeti = Editii::Noua();
        FisaArhivata fisa = Fisa(QStringLiteral("Versiunea3"));
        fisa.sha256Chestionar =
            QString::fromLatin1(QCryptographicHash::hash(octeti, QCryptographicHash::Sha256).toHex());
        const qint64 id = importa(QStringLiteral("ana"), {fisa}).first();
        QVERIFY(id > 0);
        inapoiLaVersiunea3();
        m_server->superuser(
            QStringLiteral("velmora"),
            QStringLiteral("INSERT INTO chestionare VALUES ('%1', 'nu este chestionarul', now())")
                .arg(fisa.sha256Chestionar));
        const QString local = m_lucru.filePath(QStringLiteral("versiunea3/arhiva.sqlite"));
        const auto adu = [&] {
            ConexiunePostgres server(m_server->conexiune(QStringLiteral("dan")),
                                     ConexiunePostgres::Scop::Citire);
            return AduceDeLaServer(server, local, id);
        };
        const QString refuz = Mesaj([&] { adu(); });
        QVERIFY2(refuz.contains(QLatin1String("nu are amprenta SHA-256 cu care este numit")) &&
                     refuz.contains(QLatin1String("Fisa nu a fost adusa de pe server")),
                 qPrintable(refuz));
        QVERIFY(!QFile::exists(local) || Arhiva(local, OptiuniArhiva::Citire()).toate().isEmpty());
        QVERIFY_THROWS_EXCEPTION(EroareArhiva, arhivaCa(QStringLiteral("ana")));

        const auto init =
            Unealta(m_server->conexiune(QStringLiteral("proprietar")), {QStringLiteral("init")});
        QVERIFY2(init.cod == 0, init.erori.constData());
        QCOMPARE(citeste(QStringLiteral("SELECT versiune FROM schema_versiune")),
                 QString::number(kVersiunePostgres));
        QCOMPARE(citeste(QStringLiteral("SELECT count(*) FROM chestionare WHERE sha256 = '%1'")
                             .arg(fisa.sha256Chestionar)),
                 QStringLiteral("0"));
        verificaCaleaFixa();
        QCOMPARE(citeste(QStringLiteral("SELECT to_regprocedure('velmora_id_folosit(bigint)') IS NULL")),
                 QStringLiteral("t"));
        QCOMPARE(citeste(QStringLiteral("SELECT has_database_privilege('simplu', 'velmora', 'CONNECT') OR "
                                        "has_database_privilege('ana', 'velmora', 'TEMPORARY') OR "
                                        "has_sequence_privilege('ana', 'fise_id_seq', 'SELECT, USAGE')")),
                 QStringLiteral("f"));
        QCOMPARE(citeste(QStringLiteral("SELECT has_database_privilege('ana', 'velmora', 'CONNECT') AND "
                                        "has_database_privilege('stat', 'velmora', 'CONNECT')")),
                 QStringLiteral("t"));
        // The evaluation itself comes, its edition to be sent again by a program that has it.
        const std::optional<qint64> adusa = adu();
        QVERIFY(adusa.has_value());
        QVERIFY(!Arhiva(local, OptiuniArhiva::Citire()).chestionar(fisa.sha256Chestionar).has_value());
        QCOMPARE(Mesaj([&] { arhivaCa(QStringLiteral("ana")); }), QStringLiteral("<reusit>"));
    }

    // Ends the server before the working directory is removed with the test object. If
    // initTestCase stopped before making the server, there is nothing to release and the call does
    // nothing.
    void cleanupTestCase() { m_server.reset(); }
};

// Runs with a QCoreApplication, so the test needs no display, while the processes and the timed
// waits still have an event loop.
QTEST_GUILESS_MAIN(TestArhivaServer)
#include "test_arhiva_server.moc"
