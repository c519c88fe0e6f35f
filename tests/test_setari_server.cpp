// The shared archive's settings file: libpq's connection strings read and written back
// with their quoting, a password refused wherever it is, the file's rights and what
// happens when it is missing, garbled or unreadable.

#include "app/SesiuneServer.h"
#include "archive/records/EroareArhiva.h"
#include "archive/server/ConexiunePostgres.h"
#include "archive/server/SetariServer.h"

#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <sys/stat.h>

// Lets the settings travel in a QVariant, which is how QTest stores and fetches the data columns.
Q_DECLARE_METATYPE(SetariServer)

namespace
{

// Fields left out stay empty; alte and serviciu are filled in by the rows that need them.
SetariServer Setari(const QString& host, const QString& port, const QString& dbname, const QString& user,
                    const QString& sslmode = QString(), const QString& sslrootcert = QString())
{
    SetariServer s;
    s.host = host;
    s.port = port;
    s.dbname = dbname;
    s.user = user;
    s.sslmode = sslmode;
    s.sslrootcert = sslrootcert;
    return s;
}

// The mask drops the file type and keeps the permission bits. A path that cannot be examined gives
// 0, which fails against the expected 0600 or 0700.
mode_t Drepturi(const QString& cale)
{
    struct stat st {
    };
    return ::stat(QFile::encodeName(cale).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Puts raw bytes in the file without going through SalveazaSetariServer, so that content it would
// not produce can be tried. A failed check returns from this helper only, but the test is still
// marked as failed.
void Scrie(const QString& cale, const QByteArray& octeti)
{
    QFile f(cale);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(octeti), octeti.size());
}

} // namespace

class TestSetariServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The test's own configuration folder, never the user's.
        QVERIFY(qEnvironmentVariable("XDG_CONFIG_HOME").contains(QLatin1String("/home/")));
        // The other slots write and delete at this path. When a check fails here, QTest does not
        // go on to run them.
        QCOMPARE(CaleSetariServer(), qEnvironmentVariable("XDG_CONFIG_HOME") + "/velmora/server.conf");
    }
    // Runs after every data row too, so each one starts without a settings file, whether or not
    // the one before had saved any.
    void cleanup() { StergeSetariServer(); }

    void citire_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<SetariServer>("asteptate");
        QTest::newRow("simpla") << "host=srv.local port=5432 dbname=velmora user=ana sslmode=verify-full"
                                << Setari("srv.local", "5432", "velmora", "ana", "verify-full");
        // Blanks and tabs around = belong to neither side: "dbname =velmora" still gives velmora.
        QTest::newRow("blancuri in jurul lui =")
            << "  host = srv\tdbname =velmora user= ana  " << Setari("srv", "", "velmora", "ana");
        QTest::newRow("ghilimele cu blancuri")
            << "host=srv dbname=velmora user='ana maria' sslrootcert='/home/a b/ca.crt'"
            << Setari("srv", "", "velmora", "ana maria", "", "/home/a b/ca.crt");
        // Raw strings, so the backslashes are the parser's to undo: d\'or becomes d'or, and the
        // two backslashes in the user become one.
        QTest::newRow("ghilimea si backslash in ghilimele")
            << R"(host=srv dbname='d\'or' user='a\\b')" << Setari("srv", "", "d'or", "a\\b");
        // Outside quotes the backslash keeps the blank in the value, which would otherwise end
        // after the a.
        QTest::newRow("backslash in afara ghilimelelor")
            << R"(host=srv dbname=a\ b user=x)" << Setari("srv", "", "a b", "x");
        // The written form drops the empty dbname altogether, yet reading it back gives the same
        // empty field.
        QTest::newRow("valoare goala") << "host=srv dbname='' user=x" << Setari("srv", "", "", "x");
        // A repeated key is no error: host=b replaces host=a.
        QTest::newRow("ultima valoare ramane")
            << "host=a host=b dbname=d user=u" << Setari("b", "", "d", "u");
        // A service name is enough by itself; no host, database or user has to stand beside it.
        SetariServer serviciu;
        serviciu.serviciu = QStringLiteral("velmora-brasov");
        QTest::newRow("service") << "service=velmora-brasov" << serviciu;
        SetariServer alte = Setari("srv", "", "d", "u");
        // Keys without a field of their own are collected here, though the text mixes them with
        // host, dbname and user.
        alte.alte = {{"hostaddr", "127.0.0.1"}, {"connect_timeout", "5"}};
        QTest::newRow("alte chei pastrate in ordine")
            << "host=srv hostaddr=127.0.0.1 dbname=d connect_timeout=5 user=u" << alte;
    }
    // What libpq reads, read the same; written back and read again, the same settings.
    void citire()
    {
        QFETCH(QString, text);
        QFETCH(SetariServer, asteptate);
        const SetariServer citite = CitesteConexiune(text);
        QCOMPARE(citite, asteptate);
        // Compares the settings and not the text, since blanks and quoting may change on the way
        // through ScrieConexiune.
        QCOMPARE(CitesteConexiune(ScrieConexiune(citite)), asteptate);
    }

    // The text is compared exactly, so the order of the keys is fixed, and quotes appear only
    // round a value that holds a blank, a quote or a backslash.
    void scriere_data()
    {
        QTest::addColumn<SetariServer>("setari");
        QTest::addColumn<QString>("text");
        QTest::newRow("fara ghilimele")
            << Setari("srv", "5432", "velmora", "ana", "verify-full", "/etc/ca.crt")
            << "host=srv port=5432 dbname=velmora user=ana sslmode=verify-full "
               "sslrootcert=/etc/ca.crt";
        QTest::newRow("blanc") << Setari("srv", "", "velmora", "ana maria")
                               << "host=srv dbname=velmora user='ana maria'";
        QTest::newRow("ghilimea") << Setari("srv", "", "d'or", "u") << R"(host=srv dbname='d\'or' user=u)";
        QTest::newRow("backslash") << Setari("srv", "", "d", "a\\b") << R"(host=srv dbname=d user='a\\b')";
        QTest::newRow("campuri goale lasate afara") << Setari("srv", "", "", "") << "host=srv";
    }
    void scriere()
    {
        QFETCH(SetariServer, setari);
        QFETCH(QString, text);
        QCOMPARE(ScrieConexiune(setari), text);
    }

    void refuzate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("motiv");
        QTest::newRow("parola") << "host=srv user=ana password=secret"
                                << "parola";
        QTest::newRow("parola intre ghilimele") << "host=srv password='s e c'"
                                                << "parola";
        QTest::newRow("parola cu majuscule") << "host=srv PASSWORD=secret"
                                             << "parola";
        QTest::newRow("fara =") << "host srv"
                                << "semnul =";
        QTest::newRow("= fara cuvant") << "=srv"
                                       << "semnul =";
        QTest::newRow("ghilimea neinchisa") << "host='srv"
                                            << "ghilimeaua";
        QTest::newRow("adresa") << "postgresql://ana@srv/velmora"
                                << "postgresql://";
        QTest::newRow("gol") << "   "
                             << "niciun server";
    }
    // A connection string libpq would not read, or one holding a password, is refused
    // with a sentence that says why, and never quotes the password.
    void refuzate()
    {
        QFETCH(QString, text);
        QFETCH(QString, motiv);
        try {
            CitesteConexiune(text);
            QFAIL("taken");
        } catch (const EroareArhiva& e) {
            QVERIFY2(e.mesaj().contains(motiv), qPrintable(e.mesaj()));
            QVERIFY(!e.mesaj().contains(QLatin1String("secret")));
            QVERIFY(!e.mesaj().contains(QLatin1String("s e c")));
        }
        // In the file, the same, and no settings are taken from it.
        QVERIFY(QDir().mkpath(QFileInfo(CaleSetariServer()).absolutePath()));
        Scrie(CaleSetariServer(), text.toUtf8());
        QVERIFY_THROWS_EXCEPTION(EroareArhiva, IncarcaSetariServer());
        SesiuneServer legatura;
        QVERIFY_THROWS_EXCEPTION(EroareArhiva, legatura.Incarca());
        QCOMPARE(legatura.StareCurenta(), SesiuneServer::Stare::Locala);
    }

    void parolaInOriceForma_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parola");
        QTest::newRow("password=") << "host=srv dbname=d user=ana password=secret" << true;
        QTest::newRow("blancuri in jurul lui =") << "host=srv password =\tsecret" << true;
        QTest::newRow("ghilimele si backslash") << R"(host=srv password='se\'cret')" << true;
        QTest::newRow("goala") << "host=srv password=''" << true;
        QTest::newRow("parola cheii TLS") << "host=srv sslpassword=secret" << true;
        QTest::newRow("cu ; ca in alte programe") << "host=localhost;password=secret" << true;
        QTest::newRow("cu ; si majuscule") << "Host=srv;Password=secret" << true;
        QTest::newRow("pwd") << "host=srv;pwd=secret" << true;
        QTest::newRow("adresa postgresql://") << "postgresql://ana:secret@srv/velmora" << true;
        QTest::newRow("adresa postgres://") << "postgres://ana:secret@srv:5432/velmora" << true;
        QTest::newRow("adresa cu majuscule") << "PostgreSQL://ana:secret@srv/velmora" << true;
        QTest::newRow("parola goala in adresa") << "postgresql://ana:@srv/velmora" << false;
        QTest::newRow("?password=") << "postgresql://ana@srv/velmora?sslmode=require&password=secret" << true;
        QTest::newRow("cheie codata") << "postgresql://ana@srv/velmora?%70assword=secret" << true;
        QTest::newRow("parola codata in adresa") << "postgresql://ana:%73ecret@srv/velmora" << true;
        QTest::newRow("in dbname, legatura") << "dbname='host=srv password=secret'" << true;
        QTest::newRow("in dbname, adresa") << "dbname=postgresql://ana:secret@srv/velmora" << true;
        QTest::newRow("ilizibila") << "host='srv password=secret" << true;
        QTest::newRow("fara") << "host=srv port=5432 dbname=velmora user=ana sslmode=verify-full" << false;
        QTest::newRow("adresa fara parola") << "postgresql://ana@srv/velmora?sslmode=verify-full" << false;
        QTest::newRow("cuvinte asemanatoare")
            << "host=passwords dbname=password user=pwd passfile=/home/ana/.pgpass" << false;
        QTest::newRow("service") << "service=velmora" << false;
    }
    // A password in any form libpq reads, or would pass on inside a value, is seen; the
    // settings, the connection and the messages refuse it without quoting it.
    void parolaInOriceForma()
    {
        QFETCH(QString, text);
        QFETCH(bool, parola);
        QCOMPARE(AreParola(text), parola);
        QVERIFY2(!NumeServer(text).contains(QLatin1String("secret")), qPrintable(NumeServer(text)));
        if (!parola)
            return;
        try {
            CitesteConexiune(text);
            QFAIL("taken");
        } catch (const EroareArhiva& e) {
            QVERIFY2(e.mesaj().contains(QLatin1String("parola")), qPrintable(e.mesaj()));
            QVERIFY2(!e.mesaj().contains(QLatin1String("secret")), qPrintable(e.mesaj()));
        }
        try {
            ConexiunePostgres(text, ConexiunePostgres::Scop::Citire);
            QFAIL("connected");
        } catch (const EroareArhiva& e) {
            QVERIFY2(e.mesaj().contains(QLatin1String("parola")), qPrintable(e.mesaj()));
            QVERIFY2(!e.mesaj().contains(QLatin1String("secret")), qPrintable(e.mesaj()));
        }
    }

    void numeleServerului_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("nume");
        QTest::newRow("toate") << "host=srv port=5433 dbname=d user=u sslmode=verify-full "
                                  "sslrootcert=/home/ascuns/ca.crt application_name=ascuns"
                               << "server srv, port 5433, baza d, utilizator u";
        QTest::newRow("doar adresa") << "hostaddr=10.0.0.1 dbname=d"
                                     << "server 10.0.0.1, baza d";
        QTest::newRow("adresa") << "postgresql://u@srv:5433/d?options=-cascuns%3D1"
                                << "server srv, port 5433, baza d, utilizator u";
        QTest::newRow("service") << "service=velmora user=u"
                                 << "serviciul velmora, utilizator u";
        QTest::newRow("ilizibila") << "host='srv options=ascuns"
                                   << "server necunoscut (legatura nu poate fi citita)";
    }
    // A message names the server by its host, port, database and user, nothing else.
    void numeleServerului()
    {
        QFETCH(QString, text);
        QFETCH(QString, nume);
        QCOMPARE(NumeServer(text), nume);
    }

    void mesajFaraSecrete_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cauza");
        const QString rest = QStringLiteral(" dbname=d user=u connect_timeout=2 sslmode=require "
                                            "sslrootcert=/tmp/ascuns-ca.crt application_name=ascuns-app "
                                            "options='-c ascuns=1'");
        QTest::newRow("nume necunoscut") << "host=nimeni.invalid" + rest << "numele lui nu este cunoscut";
        QTest::newRow("port inchis") << "host=127.0.0.1 port=1" + rest << "serverul nu raspunde";
        QTest::newRow("cheie necunoscuta") << "host=srv ascunsa=ascuns"
                                           << "scrisa gresit";
    }
    // A connection that fails is told by its cause and its server's name, never the rest of
    // the connection string.
    void mesajFaraSecrete()
    {
        QFETCH(QString, text);
        QFETCH(QString, cauza);
        try {
            ConexiunePostgres(text, ConexiunePostgres::Scop::Citire);
            QFAIL("connected");
        } catch (const EroareArhiva& e) {
            QVERIFY2(e.mesaj().contains(cauza), qPrintable(e.mesaj()));
            QVERIFY2(!e.mesaj().contains(QLatin1String("ascuns")), qPrintable(e.mesaj()));
        }
    }

    void verificare_data()
    {
        QTest::addColumn<SetariServer>("setari");
        QTest::addColumn<QString>("motiv");
        // An empty reason stands for settings that must pass. This row also shows that verify-full
        // is accepted without an sslrootcert.
        QTest::newRow("bune") << Setari("srv", "5432", "d", "u", "verify-full") << "";
        QTest::newRow("fara server") << Setari("", "", "d", "u") << "serverului";
        QTest::newRow("fara baza") << Setari("srv", "", "", "u") << "bazei de date";
        QTest::newRow("fara utilizator") << Setari("srv", "", "d", "") << "utilizatorului";
        // The two port rows fail for different causes, a letter among the digits and a number
        // above 65535, the highest TCP port.
        QTest::newRow("port cu litere") << Setari("srv", "54a", "d", "u") << "Portul";
        QTest::newRow("port prea mare") << Setari("srv", "70000", "d", "u") << "Portul";
        QTest::newRow("mod necunoscut") << Setari("srv", "", "d", "u", "sure") << "Modul TLS";
        QTest::newRow("autoritate lipsa")
            << Setari("srv", "", "d", "u", "verify-full", "/nu/exista.crt") << "nu exista";
        // The newline is inside the host value and must be refused there, not taken for a
        // separator.
        QTest::newRow("rand nou") << Setari("srv\nx", "", "d", "u") << "caractere de control";
    }
    void verificare()
    {
        QFETCH(SetariServer, setari);
        QFETCH(QString, motiv);
        const QString gasit = VerificaSetari(setari);
        // Every string contains the empty string, so an expected "" is tested with isEmpty;
        // contains would let any complaint pass.
        QVERIFY2(motiv.isEmpty() ? gasit.isEmpty() : gasit.contains(motiv), qPrintable(gasit));
    }

    // Written 0600 in a folder made 0700, read back the same, removed; missing is no error.
    void fisierul()
    {
        // No file gives an empty optional, not an exception; exceptions are for files that exist
        // and cannot be used.
        QVERIFY(!IncarcaSetariServer());
        const QString folder = QFileInfo(CaleSetariServer()).absolutePath();
        // With the folder gone, the save has to create it, so the rights checked below are the
        // ones it gives.
        QDir(folder).removeRecursively();
        const SetariServer setari = Setari("srv", "5433", "velmora", "ana maria", "verify-full");
        SalveazaSetariServer(setari);
        QCOMPARE(Drepturi(folder), mode_t(0700));
        QCOMPARE(Drepturi(CaleSetariServer()), mode_t(0600));
        // The blank in "ana maria" takes the quoting through the file as well.
        QCOMPARE(IncarcaSetariServer(), std::optional<SetariServer>(setari));
        // A folder another program left open to others is closed again.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        // The folder already exists this time, so its rights must be corrected from 0755, not
        // merely set at creation.
        SalveazaSetariServer(setari);
        QCOMPARE(Drepturi(folder), mode_t(0700));
        // An administrator's notes are passed over.
        Scrie(CaleSetariServer(), "# arhiva serviciului\nhost=srv\n  # alt rand\ndbname=d user=u\n");
        // Pairs spread over two lines are read as one set, and a # line is skipped even when it is
        // indented.
        QCOMPARE(IncarcaSetariServer(), std::optional<SetariServer>(Setari("srv", "", "d", "u")));
        StergeSetariServer();
        QVERIFY(!QFile::exists(CaleSetariServer()));
        QVERIFY(!IncarcaSetariServer());
        // Deleting once more, with nothing there, must pass quietly; cleanup relies on it.
        StergeSetariServer();
    }

    // A password in the settings never reaches the file.
    void parolaNuSeScrie()
    {
        SetariServer setari = Setari("srv", "", "d", "u");
        // Put straight into alte, the password never meets the check in CitesteConexiune, so the
        // save has to look for it itself.
        setari.alte = {{"password", "secret"}};
        QVERIFY_THROWS_EXCEPTION(EroareArhiva, SalveazaSetariServer(setari));
        // The refusal must come before the file is created, not after an attempt to write it.
        QVERIFY(!QFile::exists(CaleSetariServer()));
    }

    // A file the user may not read, or that is not text, is told and not taken.
    void nefolosibil_data()
    {
        QTest::addColumn<QByteArray>("octeti");
        QTest::addColumn<bool>("citibil");
        QTest::newRow("fara drept de citire") << QByteArray("host=srv dbname=d user=u") << false;
        // The explicit length keeps the zero byte in: five characters of host=, then 0xff, 0xfe
        // and 0x00. Without it the array would end before the zero.
        QTest::newRow("binar") << QByteArray("host=\xff\xfe\0\x01", 8) << true;
        // 102400 bytes of plain text, refused for its size.
        QTest::newRow("prea mare") << QByteArray(100 * 1024, 'a') << true;
    }
    void nefolosibil()
    {
        QFETCH(QByteArray, octeti);
        QFETCH(bool, citibil);
        if (!citibil && ::geteuid() == 0)
            QSKIP("root reads any file");
        // The save creates the folder and the file; the row's bytes then replace the content. The
        // rights are taken away last, since Scrie still has to open the file.
        SalveazaSetariServer(Setari("srv", "", "d", "u"));
        Scrie(CaleSetariServer(), octeti);
        if (!citibil)
            QVERIFY(::chmod(QFile::encodeName(CaleSetariServer()).constData(), 0) == 0);
        try {
            IncarcaSetariServer();
            QFAIL("taken");
        } catch (const EroareArhiva& e) {
            // The message must name the file, so that the user knows which one to look at.
            QVERIFY2(e.mesaj().contains(CaleSetariServer()), qPrintable(e.mesaj()));
        }
    }

    void timpLimita_data()
    {
        // The leading blank lets the list be appended to any row. connect_timeout is kept apart
        // because one row sets only that limit itself.
        const QString limite = QStringLiteral(" keepalives=1 keepalives_idle=10 keepalives_interval=5 "
                                              "keepalives_count=3 tcp_user_timeout=30000");
        QTest::addColumn<QString>("conexiune");
        QTest::addColumn<QString>("cuLimite");
        QTest::newRow("fara") << "host=srv"
                              << "host=srv connect_timeout=10" + limite;
        QTest::newRow("conectarea ei") << "host=srv connect_timeout=3"
                                       << "host=srv connect_timeout=3" + limite;
        // Blanks around = still count as a set key. With all six limits present the string comes
        // back unchanged, zeros included.
        const QString aleEi = QStringLiteral("host=srv connect_timeout = 3 keepalives=0 keepalives_idle=60 "
                                             "keepalives_interval=20 keepalives_count=9 tcp_user_timeout=0");
        QTest::newRow("toate ale ei") << aleEi << aleEi;
        // Here keepalives_idle is a value, not a key. A plain search of the text would take the
        // limit as set and leave it out.
        QTest::newRow("numele bazei nu e o limita")
            << "host=srv dbname=keepalives_idle"
            << "host=srv dbname=keepalives_idle connect_timeout=10 keepalives=1 keepalives_idle=10 "
               "keepalives_interval=5 keepalives_count=3 tcp_user_timeout=30000";
    }
    // The limits a connection string does not set itself are added; its own are kept.
    void timpLimita()
    {
        QFETCH(QString, conexiune);
        QFETCH(QString, cuLimite);
        // An exact comparison: the string's own text stays in front as it was written, and the
        // missing limits follow in a fixed order.
        QCOMPARE(CuTimpLimita(conexiune), cuLimite);
    }
};

QTEST_GUILESS_MAIN(TestSetariServer)
#include "test_setari_server.moc"
