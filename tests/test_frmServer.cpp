// The shared archive's settings window and the login box at start, on a real PostgreSQL
// server (ServerPostgres): typed into as a keyboard does, saved and read back, the
// connection tried, a refused login or server told and the program going on locally,
// and the password nowhere but in memory: not in server.conf, not in any file under the
// test's HOME, not on standard error.

#include "AjutorEcrane.h"
#include "CaiTest.h"
#include "ServerPostgres.h"
#include "X11.h"
#include "app/ArhivareEvaluare.h"
#include "app/ServerLaPornire.h"
#include "app/SesiuneServer.h"
#include "app/TrimitereProgramului.h"
#include "archive/server/LucrariServer.h"
#include "archive/server/SetariServer.h"
#include "evaluare/IncarcareChestionar.h"
#include "screens/ModelArhiva.h"
#include "screens/PanouDetalii.h"
#include "screens/frmArhiva.h"
#include "screens/frmAutentificare.h"
#include "screens/frmServer.h"
#include "screens/frmSplash.h"
#include "shell/CutieDialog.h"
#include "shell/frmIB.h"
#include "shell/frmMB.h"

#include <QComboBox>
#include <QCursor>
#include <QDirIterator>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace AjutorEcrane;

namespace
{

const QString kParolaEva = QStringLiteral("Taina-Evei 42");

// What a keyboard does: the keys go to the control that has the focus.
void Tasteaza(const QString& text)
{
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus != nullptr);
    QTest::keyClicks(focus, text);
}

void Apasa(Qt::Key tasta)
{
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus != nullptr);
    QTest::keyClick(focus, tasta);
}

QString MesajAfisat()
{
    auto* mb = DacaExista<frmMB>(IdFereastra::frmMB);
    return mb && mb->isVisible() ? mb->lblMessage->text() : QString();
}

void InchideMesajul()
{
    if (auto* mb = DacaExista<frmMB>(IdFereastra::frmMB)) {
        Click(mb->imgX);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The login box over peste, once the server has answered the login tried in the background.
frmAutentificare* AsteaptaCutia(QWidget* peste)
{
    frmAutentificare* cutie = nullptr;
    const bool aparuta = QTest::qWaitFor([&] {
        cutie = peste->findChild<frmAutentificare*>();
        return cutie != nullptr && cutie->isVisible();
    });
    return aparuta ? cutie : nullptr;
}

// A key typed into the control with the keyboard (a real one on an X server, else posted as
// the platform posts it): true when it shows within 100 ms, which only a windows' thread free
// to take it does.
bool TastaAjungeIndata(char litera)
{
    auto* caseta = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (caseta == nullptr)
        return false;
    const QString inainte = caseta->text();
    const QString text(QLatin1Char{litera});
    if (X11::Disponibil()) {
        X11::Tasta(static_cast<unsigned long>(litera));
    } else {
        QCoreApplication::postEvent(caseta, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, text));
        QCoreApplication::postEvent(caseta,
                                    new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, text));
    }
    return QTest::qWaitFor([&] { return caseta->text() == inainte + text; }, 100);
}

mode_t Drepturi(const QString& cale)
{
    struct stat st {
    };
    return ::stat(QFile::encodeName(cale).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

} // namespace

class TestFrmServer : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ServerPostgres> m_server;
    QTemporaryDir m_dir;
    // The program's archive writer, while the case has one.
    ArhivareEvaluare* m_arhivare = nullptr;
    QString m_altaCA;
    QString m_stderr;
    int m_stderrVechi = -1;

    void scrieSetari(const QString& conexiune) { SalveazaSetariServer(CitesteConexiune(conexiune)); }

    QString setariEva(const QString& host = QStringLiteral("127.0.0.1")) const
    {
        return QStringLiteral("host=%1 port=%2 dbname=velmora user=eva sslmode=verify-full sslrootcert='%3'")
            .arg(host)
            .arg(m_server->port())
            .arg(m_server->ca());
    }

    frmServer* deschideSetarile(bool cuTastatura = true)
    {
        const QString chestionar = m_dir.filePath(QStringLiteral("resc.dat"));
        QFile f(chestionar);
        if (!f.open(QIODevice::WriteOnly))
            return nullptr;
        f.write("chestionarul testului");
        f.close();
        m_arhivare = &Programul().PornesteArhivarea();
        static int numar = 0;
        m_arhivare->Deschide(m_dir.filePath(QStringLiteral("a%1/arhiva.sqlite").arg(++numar)), chestionar);
        Ferestre::Arata(IdFereastra::frmArhiva);
        auto* arhiva = DacaExista<frmArhiva>(IdFereastra::frmArhiva);
        if (arhiva == nullptr)
            return nullptr;
        Click(arhiva->imgServer);
        auto* setari = arhiva->findChild<frmServer*>(QStringLiteral("frmServer"));
        if (!cuTastatura)
            return setari;
        // The window asks to be the active one itself; the keyboard is then its.
        if (setari == nullptr || !QTest::qWaitForWindowActive(setari) ||
            !QTest::qWaitFor([&] { return QApplication::focusWidget() == setari->txtHost; }))
            return nullptr;
        return setari;
    }

    // Types the settings into the window from its first box, Tab after each.
    void completeaza(const QStringList& valori)
    {
        for (const QString& v : valori) {
            QWidget* focus = QApplication::focusWidget();
            if (auto* linie = qobject_cast<QLineEdit*>(focus)) {
                linie->selectAll();
                Apasa(Qt::Key_Delete);
                Tasteaza(v);
            }
            Apasa(Qt::Key_Tab);
        }
    }

private slots:
    void initTestCase()
    {
        Pregateste();
        QVERIFY(m_dir.isValid());
        QVERIFY2(QFile::exists(ServerPostgres::Bin(QStringLiteral("initdb"))),
                 "PostgreSQL 15 is missing: tools/install-deps.sh --tests installs it");
        m_server = std::make_unique<ServerPostgres>();
        // A server that does not answer is tried again within the test's waits.
        Programul().Trimitere().SeteazaPauze(
            {std::chrono::milliseconds(100), std::chrono::milliseconds(400), std::chrono::milliseconds(200)});
        // ana's password is in libpq's password file, for any database; eva's only in her head.
        m_server->login(QStringLiteral("ana"));
        QFile pgpass(m_server->folder() + QStringLiteral("/pgpass"));
        QVERIFY(pgpass.open(QIODevice::Append));
        pgpass.write(QStringLiteral("*:%1:*:ana:parola-ana\n").arg(m_server->port()).toUtf8());
        pgpass.close();
        m_server->superuser(QStringLiteral("postgres"),
                            QStringLiteral("CREATE ROLE eva LOGIN PASSWORD '%1'").arg(kParolaEva));
        // A certificate authority that did not sign the server's certificate.
        m_altaCA = m_dir.filePath(QStringLiteral("alta-ca.crt"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                       QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=Alta CA"),
                       QStringLiteral("-keyout"), m_dir.filePath(QStringLiteral("alta-ca.key")),
                       QStringLiteral("-out"), m_altaCA});
        QVERIFY(openssl.waitForFinished(60000) && openssl.exitCode() == 0);
        // Everything the program writes to standard error, kept to be looked at.
        m_stderr = m_dir.filePath(QStringLiteral("stderr.txt"));
        std::fflush(stderr);
        m_stderrVechi = ::dup(2);
        const int fd = ::open(QFile::encodeName(m_stderr).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QVERIFY(fd >= 0 && ::dup2(fd, 2) == 2);
        ::close(fd);
    }

    void cleanup()
    {
        InchideMesajul();
        Curata();
        Programul().OpresteArhivarea();
        m_arhivare = nullptr;
        StergeSetariServer();
        Programul().Sesiune().Configureaza(std::nullopt);
    }

    // Typed in, saved as a libpq connection string 0600 in a 0700 folder, read back when
    // the window opens again; the archive window tells the change.
    void setarileSeSalveazaSiSeCitesc()
    {
        frmServer* setari = deschideSetarile();
        QVERIFY(setari);
        QTRY_COMPARE(QApplication::focusWidget(), setari->txtHost);
        QCOMPARE(setari->cmbTls->currentText(), QStringLiteral("Verifica serverul si numele (verify-full)"));
        QCOMPARE(setari->cmbTls->currentData().toString(), QStringLiteral("verify-full"));
        const QString ca = m_dir.filePath(QStringLiteral("ca cu blanc.crt"));
        QVERIFY(QFile::copy(m_server->ca(), ca));
        completeaza({QStringLiteral("127.0.0.1"), QString::number(m_server->port()),
                     QStringLiteral("velmora"), QStringLiteral("ana maria")});
        QCOMPARE(QApplication::focusWidget(), setari->cmbTls);
        Apasa(Qt::Key_Tab);
        Tasteaza(ca);
        Click(setari->imgSalveaza);
        // Logged in at once: the server asks for the password of a user libpq has none for,
        // the box is given up, and the settings stay for the next start.
        auto* cutie = AsteaptaCutia(setari);
        QVERIFY(cutie);
        Click(cutie->imgX);
        QVERIFY2(MesajAfisat().contains(QLatin1String("au fost salvate")), qPrintable(MesajAfisat()));
        QVERIFY2(MesajAfisat().contains(QLatin1String("La urmatoarea pornire")), qPrintable(MesajAfisat()));
        InchideMesajul();

        QFile fisier(CaleSetariServer());
        QVERIFY(fisier.open(QIODevice::ReadOnly));
        const QByteArray continut = fisier.readAll();
        QVERIFY2(continut.contains(QStringLiteral("host=127.0.0.1 port=%1 dbname=velmora user='ana maria' "
                                                  "sslmode=verify-full sslrootcert='%2'\n")
                                       .arg(m_server->port())
                                       .arg(ca)
                                       .toUtf8()),
                 continut.constData());
        QCOMPARE(Drepturi(CaleSetariServer()), mode_t(0600));
        QCOMPARE(Drepturi(QFileInfo(CaleSetariServer()).absolutePath()), mode_t(0700));
        auto* arhiva = DacaExista<frmArhiva>(IdFereastra::frmArhiva);
        QVERIFY(arhiva->lblServer->text().contains(QLatin1String("neconectata")));
        // The new line and button fit beside the controls, shown or not yet: none moved or covered.
        QList<QWidget*> altele = arhiva->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        altele += arhiva->panDetalii->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* nou :
             {static_cast<QWidget*>(arhiva->lblServer), static_cast<QWidget*>(arhiva->imgServer)}) {
            QVERIFY(arhiva->rect().contains(nou->geometry()));
            for (QWidget* altul : altele) {
                if (altul == nou || altul == arhiva->panDetalii || altul->isWindow() ||
                    altul->objectName() == QLatin1String("lblCaption"))
                    continue;
                const QRect loc(altul->mapTo(arhiva, QPoint(0, 0)), altul->size());
                QVERIFY2(!loc.intersects(nou->geometry()),
                         qPrintable(nou->objectName() + QLatin1Char(' ') + altul->objectName()));
            }
        }
        QVERIFY(arhiva->lblServer->toolTip().contains(QLatin1String("'127.0.0.1'")));
        Click(setari->imgInchide);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!arhiva->findChild<frmServer*>());
        Click(arhiva->imgServer);
        setari = arhiva->findChild<frmServer*>();
        QVERIFY(setari);
        QCOMPARE(setari->txtHost->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(setari->txtPort->text(), QString::number(m_server->port()));
        QCOMPARE(setari->txtUtilizator->text(), QStringLiteral("ana maria"));
        QCOMPARE(setari->txtCA->text(), ca);
    }

    // Saved for a user libpq has the password of: logged in at once, without starting the
    // program again; the archive window says so and shows its columns of the shared archive.
    void salvareaConecteazaIndata()
    {
        frmServer* setari = deschideSetarile();
        QVERIFY(setari);
        completeaza({QStringLiteral("127.0.0.1"), QString::number(m_server->port()),
                     QStringLiteral("velmora"), QStringLiteral("ana")});
        Apasa(Qt::Key_Tab);
        Tasteaza(m_server->ca());
        Click(setari->imgSalveaza);
        QTRY_VERIFY2(MesajAfisat().contains(QLatin1String("conectat la arhiva comuna ca 'ana'")),
                     qPrintable(MesajAfisat()));
        QVERIFY(!setari->findChild<frmAutentificare*>());
        QCOMPARE(Programul().Sesiune().StareCurenta(), SesiuneServer::Stare::Conectata);
        auto* arhiva = DacaExista<frmArhiva>(IdFereastra::frmArhiva);
        QVERIFY2(arhiva->lblServer->text().contains(QLatin1String("conectat ca 'ana'")),
                 qPrintable(arhiva->lblServer->text()));
        QVERIFY(!arhiva->tblFise->isColumnHidden(ModelArhiva::InceputaDe));
        QVERIFY(!arhiva->tblFise->isColumnHidden(ModelArhiva::Server));
        // Saved again unchanged: the login of this run stays.
        InchideMesajul();
        Click(setari->imgSalveaza);
        QCOMPARE(MesajAfisat(), QStringLiteral("Setarile arhivei comune au fost salvate."));
        QCOMPARE(Programul().Sesiune().StareCurenta(), SesiuneServer::Stare::Conectata);
    }

    // Saved for a user whose password libpq does not have: the login box comes over the
    // settings with the keyboard in its password box; typed there and Enter, the program is
    // logged in without starting again.
    void salvareaCereParola()
    {
        frmServer* setari = deschideSetarile();
        QVERIFY(setari);
        completeaza({QStringLiteral("127.0.0.1"), QString::number(m_server->port()),
                     QStringLiteral("velmora"), QStringLiteral("eva")});
        Apasa(Qt::Key_Tab);
        Tasteaza(m_server->ca());
        Click(setari->imgSalveaza);
        auto* cutie = AsteaptaCutia(setari);
        QVERIFY(cutie);
        QVERIFY(QTest::qWaitForWindowActive(cutie));
        QTRY_COMPARE(QApplication::focusWidget(), cutie->txtParola);
        Tasteaza(kParolaEva);
        Apasa(Qt::Key_Return);
        QTRY_VERIFY2(MesajAfisat().contains(QLatin1String("conectat la arhiva comuna ca 'eva'")),
                     qPrintable(MesajAfisat()));
        QCOMPARE(Programul().Sesiune().StareCurenta(), SesiuneServer::Stare::Conectata);
    }

    // Settings that can't be right are told, and nothing is written.
    void setariGresite()
    {
        frmServer* setari = deschideSetarile();
        QVERIFY(setari);
        completeaza({QStringLiteral("127.0.0.1"), QStringLiteral("54x"), QStringLiteral("velmora"),
                     QStringLiteral("ana")});
        Click(setari->imgSalveaza);
        QVERIFY2(MesajAfisat().contains(QLatin1String("Portul")), qPrintable(MesajAfisat()));
        QVERIFY(!QFile::exists(CaleSetariServer()));
    }

    void testeazaLegatura_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("baza");
        QTest::addColumn<QString>("utilizator");
        QTest::addColumn<bool>("altaCA");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("parola in ~/.pgpass") << "127.0.0.1"
                                             << "velmora"
                                             << "ana" << false << "reuseste";
        QTest::newRow("serverul cere parola") << "127.0.0.1"
                                              << "velmora"
                                              << "eva" << false << "cere parola";
        QTest::newRow("alta autoritate") << "127.0.0.1"
                                         << "velmora"
                                         << "ana" << true << "certificatul serverului nu";
        QTest::newRow("server necunoscut") << "nimeni.invalid"
                                           << "velmora"
                                           << "ana" << false << "serverul nu raspunde";
        QTest::newRow("alta baza de date") << "127.0.0.1"
                                           << "nicio_baza"
                                           << "ana" << false << "baza de date 'nicio_baza' nu exista";
    }
    // "Testeaza" connects as typed, without saving, and tells what came of it.
    void testeazaLegatura()
    {
        QFETCH(QString, host);
        QFETCH(QString, baza);
        QFETCH(QString, utilizator);
        QFETCH(bool, altaCA);
        QFETCH(QString, mesaj);
        frmServer* setari = deschideSetarile();
        QVERIFY(setari);
        completeaza({host, QString::number(m_server->port()), baza, utilizator});
        Apasa(Qt::Key_Tab);
        Tasteaza(altaCA ? m_altaCA : m_server->ca());
        Click(setari->imgTesteaza);
        QTRY_VERIFY2(MesajAfisat().contains(mesaj), qPrintable(MesajAfisat()));
        QVERIFY(!QFile::exists(CaleSetariServer()));
    }

    // "Testeaza" on a frozen server (its processes stopped): the window shows it is busy and takes
    // keys and timers at once while the answer is waited for, and tells it once the server answers.
    void testeazaServerInghetat()
    {
        frmServer* setari = deschideSetarile();
        QVERIFY(setari);
        completeaza({QStringLiteral("127.0.0.1"), QString::number(m_server->port()),
                     QStringLiteral("velmora"), QStringLiteral("ana")});
        Apasa(Qt::Key_Tab);
        Tasteaza(m_server->ca());
        m_server->ingheata();
        Click(setari->imgTesteaza);
        QVERIFY(MesajAfisat().isEmpty());
        QCOMPARE(QApplication::focusWidget(), setari->txtCA);
        // Busy, the way the program shows it, while the event loop goes on: a timer fires, keys land.
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        bool aBatut = false;
        QTimer::singleShot(20, setari, [&] { aBatut = true; });
        QTRY_VERIFY(aBatut);
        for (char litera : {'x', 'y', 'z'})
            QVERIFY(TastaAjungeIndata(litera));
        QVERIFY(MesajAfisat().isEmpty());
        m_server->dezgheata();
        QTRY_VERIFY_WITH_TIMEOUT(MesajAfisat().contains(QLatin1String("reuseste")), 20000);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // The settings window's message stays above it and keeps the keyboard: the one it tells as
    // it opens (a server.conf that can't be read), and after a click on the window (which a
    // window manager raises).
    void mesajulRamaneDeasupra()
    {
        QVERIFY(QDir().mkpath(QFileInfo(CaleSetariServer()).absolutePath()));
        QFile garbled(CaleSetariServer());
        QVERIFY(garbled.open(QIODevice::WriteOnly));
        garbled.write("host='fara sfarsit\n");
        garbled.close();
        frmServer* setari = deschideSetarile(false);
        QVERIFY(setari);
        QTRY_VERIFY2(MesajAfisat().contains(QLatin1String("ghilimeaua")), qPrintable(MesajAfisat()));
        auto* mesaj = DacaExista<frmMB>(IdFereastra::frmMB);
        QVERIFY(QTest::qWaitForWindowActive(mesaj));
        if (X11::Disponibil()) {
            QVERIFY(QTest::qWaitForWindowExposed(setari));
            QTRY_VERIFY(X11::LocInStiva(mesaj) > X11::LocInStiva(setari));
            QTRY_VERIFY(X11::AreTastatura(mesaj));
            X11::Click(setari->lblNota);
            QTRY_VERIFY(X11::LocInStiva(mesaj) > X11::LocInStiva(setari));
            QTRY_VERIFY(X11::AreTastatura(mesaj));
        }
        QTRY_COMPARE(QApplication::activeWindow(), mesaj);
        QVERIFY(mesaj->isVisible());
        StergeSetariServer();
    }

    void parolaNuSeArata_data()
    {
        QTest::addColumn<QByteArray>("continut");
        QTest::newRow("password=") << QByteArray("host=srv dbname=velmora user=ana password=Taina-Anei\n");
        QTest::newRow("cu ;") << QByteArray("host=srv;password=Taina-Anei dbname=velmora user=ana\n");
        QTest::newRow("adresa") << QByteArray("postgresql://ana:Taina-Anei@srv/velmora\n");
        QTest::newRow("?password=") << QByteArray("postgres://ana@srv/velmora?password=Taina-Anei\n");
    }
    // A server.conf holding a password in any form is refused as the settings window opens: the
    // window says why and shows none of it, the password least of all.
    void parolaNuSeArata()
    {
        QFETCH(QByteArray, continut);
        QVERIFY(QDir().mkpath(QFileInfo(CaleSetariServer()).absolutePath()));
        QFile fisier(CaleSetariServer());
        QVERIFY(fisier.open(QIODevice::WriteOnly));
        fisier.write(continut);
        fisier.close();
        frmServer* setari = deschideSetarile(false);
        QVERIFY(setari);
        QTRY_VERIFY2(MesajAfisat().contains(QLatin1String("contine o parola")), qPrintable(MesajAfisat()));
        QVERIFY(!MesajAfisat().contains(QLatin1String("Taina")));
        for (const QLineEdit* caseta : setari->findChildren<QLineEdit*>()) {
            QVERIFY2(!caseta->text().contains(QLatin1String("Taina")), qPrintable(caseta->objectName()));
            QVERIFY2(caseta->text().isEmpty(), qPrintable(caseta->objectName()));
        }
        QCOMPARE(setari->SetariScrise().alte, (QList<QPair<QString, QString>>{}));
        StergeSetariServer();
    }

    // "Doar local" removes server.conf after a yes.
    void doarLocal()
    {
        scrieSetari(setariEva());
        Programul().Sesiune().Incarca();
        frmServer* setari = deschideSetarile();
        QVERIFY(setari);
        QCOMPARE(setari->txtUtilizator->text(), QStringLiteral("eva"));
        Click(setari->imgDoarLocal);
        auto* intrebare = DacaExista<frmIB>(IdFereastra::frmIB);
        QVERIFY(intrebare && intrebare->isVisible());
        Click(intrebare->imgDa);
        QVERIFY(!QFile::exists(CaleSetariServer()));
        QCOMPARE(Programul().Sesiune().StareCurenta(), SesiuneServer::Stare::Locala);
        QVERIFY(MesajAfisat().contains(QLatin1String("numai arhiva locala")));
        QVERIFY(DacaExista<frmArhiva>(IdFereastra::frmArhiva)
                    ->lblServer->text()
                    .contains(QLatin1String("locala")));
    }

    void autentificare_data()
    {
        QTest::addColumn<QString>("parola");
        QTest::addColumn<bool>("renunta");
        QTest::addColumn<bool>("conectat");
        QTest::newRow("parola buna") << kParolaEva << false << true;
        QTest::newRow("parola gresita, apoi renunta") << "gresita" << true << false;
        QTest::newRow("parola gresita, apoi cea buna") << "gresita" << false << true;
        QTest::newRow("renunta") << "" << true << false;
    }
    // At start, with server.conf and no password of libpq's: the local archive goes on at
    // once (apoi runs), and the box asks for the password over the data form once the server
    // said it wants one. A wrong one is told and asked again in the same box, the keyboard back
    // in it; "Renunta" leaves the local archive.
    void autentificare()
    {
        QFETCH(QString, parola);
        QFETCH(bool, renunta);
        QFETCH(bool, conectat);
        scrieSetari(setariEva());
        Ferestre::Arata(IdFereastra::frmDate);
        int continuari = 0;
        PornesteServerul(Programul(), frmAutentificare::Cerere(), Ferestre::DacaExista(IdFereastra::frmDate),
                         [&] { ++continuari; });
        QCOMPARE(continuari, 1);
        auto* cutie = AsteaptaCutia(Ferestre::DacaExista(IdFereastra::frmDate));
        QVERIFY(cutie);
        QVERIFY(cutie->lblMesaj->text().contains(QLatin1String("'eva'")));
        QCOMPARE(cutie->txtParola->echoMode(), QLineEdit::Password);
        QVERIFY(QTest::qWaitForWindowActive(cutie));
        QTRY_COMPARE(QApplication::focusWidget(), cutie->txtParola);
        if (X11::Disponibil()) {
            // On a real screen: above the data form, with the keyboard, a window manager or not.
            QTRY_VERIFY(X11::LocInStiva(cutie) > X11::LocInStiva(Ferestre::DacaExista(IdFereastra::frmDate)));
            QTRY_VERIFY(X11::AreTastatura(cutie));
        }
        if (!parola.isEmpty()) {
            Tasteaza(parola);
            Apasa(Qt::Key_Return);
        }
        if (parola == QLatin1String("gresita")) {
            QTRY_VERIFY2(MesajAfisat().contains(QLatin1String("Scrieti parola din nou")),
                         qPrintable(MesajAfisat()));
            QVERIFY(MesajAfisat().contains(QLatin1String("autentificarea a fost refuzata")));
            QVERIFY(cutie->isVisible());
            if (X11::Disponibil())
                QTRY_VERIFY(X11::LocInStiva(Ferestre::DacaExista(IdFereastra::frmMB)) >
                            X11::LocInStiva(cutie));
            InchideMesajul();
            // Offered again, with the keyboard.
            QVERIFY(cutie->isVisible());
            QTRY_COMPARE(QApplication::focusWidget(), cutie->txtParola);
            if (X11::Disponibil())
                QTRY_VERIFY(X11::AreTastatura(cutie));
            if (!renunta) {
                Tasteaza(kParolaEva);
                Apasa(Qt::Key_Return);
            }
        }
        if (renunta)
            Apasa(Qt::Key_Escape);
        // Gone once the login is over.
        const QPointer<frmAutentificare> ramasa(cutie);
        QTRY_VERIFY(!ramasa || ramasa->isHidden());
        QVERIFY2(MesajAfisat().isEmpty(), qPrintable(MesajAfisat()));
        const SesiuneServer& legatura = Programul().Sesiune();
        QCOMPARE(legatura.StareCurenta(),
                 conectat ? SesiuneServer::Stare::Conectata : SesiuneServer::Stare::Configurata);
        QCOMPARE(continuari, 1);
        if (conectat) {
            QCOMPARE(legatura.Rol(), QStringLiteral("eva"));
            // The sender's connections come with the password of the login.
            QCOMPARE(legatura.Conecteaza(ConexiunePostgres::Scop::Citire)->rol(), QStringLiteral("eva"));
        }
    }

    // The real start: once the splash has read the questionnaire and gone, the login box
    // is asked over the data form, with the keyboard; "Renunta" leaves the local archive.
    void dupaSplash()
    {
        scrieSetari(setariEva());
        Programul().StarePornirii().caleAplicatie = CaiTest::Cale("VELMORA_BUILD_DIR", "/");
        Programul().StarePornirii().pornire = 1;
        Ferestre::Arata(IdFereastra::frmSplash);
        QVERIFY(QMetaObject::invokeMethod(Ferestre::DacaExista(IdFereastra::frmSplash), "tmrWait_Timer"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Vizibila(IdFereastra::frmSplash));
        QVERIFY(Vizibila(IdFereastra::frmDate));
        auto* cutie = AsteaptaCutia(Ferestre::DacaExista(IdFereastra::frmDate));
        QVERIFY(cutie);
        QVERIFY(QTest::qWaitForWindowActive(cutie));
        QTRY_COMPARE(QApplication::focusWidget(), cutie->txtParola);
        Apasa(Qt::Key_Escape);
        QVERIFY(cutie->isHidden());
        QVERIFY(MesajAfisat().isEmpty());
        QCOMPARE(Programul().Sesiune().StareCurenta(), SesiuneServer::Stare::Configurata);
        QVERIFY(Vizibila(IdFereastra::frmDate));
    }

    void faraCutie_data()
    {
        QTest::addColumn<QString>("conexiune");
        QTest::addColumn<bool>("conectat");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("fara server.conf") << "" << false << "";
        QTest::newRow("parola in ~/.pgpass") << "ana" << true << "";
        QTest::newRow("server necunoscut") << "nimeni.invalid" << false << "serverul nu raspunde";
        QTest::newRow("alta autoritate") << "alta-ca" << false << "certificatul";
    }
    // Without a login to ask for, no box: the program goes on at once or after the message.
    void faraCutie()
    {
        QFETCH(QString, conexiune);
        QFETCH(bool, conectat);
        QFETCH(QString, mesaj);
        if (conexiune == QLatin1String("ana"))
            scrieSetari(m_server->conexiune(QStringLiteral("ana")));
        else if (conexiune == QLatin1String("alta-ca"))
            scrieSetari(m_server->conexiune(QStringLiteral("ana"), m_altaCA));
        else if (!conexiune.isEmpty())
            scrieSetari(setariEva(conexiune));
        Ferestre::Arata(IdFereastra::frmDate);
        int continuari = 0;
        PornesteServerul(Programul(), frmAutentificare::Cerere(), Ferestre::DacaExista(IdFereastra::frmDate),
                         [&] { ++continuari; });
        QCOMPARE(continuari, 1);
        // The login tried in the background is over.
        QVERIFY(Programul().Lucrari().Asteapta());
        QCoreApplication::processEvents();
        QVERIFY(!Ferestre::DacaExista(IdFereastra::frmDate)->findChild<frmAutentificare*>());
        QTRY_VERIFY2(mesaj.isEmpty() ? MesajAfisat().isEmpty() : MesajAfisat().contains(mesaj),
                     qPrintable(MesajAfisat()));
        InchideMesajul();
        QCOMPARE(Programul().Sesiune().StareCurenta() == SesiuneServer::Stare::Conectata, conectat);
    }

    // Started while the server is down: told once, tried again by itself; when the server is
    // back and wants a password libpq does not have, the box asks for it over the data form, and
    // the program is logged in, without starting again.
    void serverInapoiCereParola()
    {
        scrieSetari(setariEva());
        m_server->opreste(QStringLiteral("fast"));
        Ferestre::Arata(IdFereastra::frmDate);
        PornesteServerul(Programul(), frmAutentificare::Cerere(), Ferestre::DacaExista(IdFereastra::frmDate),
                         [] {});
        QTRY_VERIFY2(MesajAfisat().contains(QLatin1String("se trimit singure")), qPrintable(MesajAfisat()));
        InchideMesajul();
        QVERIFY(!Ferestre::DacaExista(IdFereastra::frmDate)->findChild<frmAutentificare*>());
        m_server->porneste();
        auto* cutie = AsteaptaCutia(Ferestre::DacaExista(IdFereastra::frmDate));
        QVERIFY(cutie);
        QVERIFY(QTest::qWaitForWindowActive(cutie));
        QTRY_COMPARE(QApplication::focusWidget(), cutie->txtParola);
        Tasteaza(kParolaEva);
        Apasa(Qt::Key_Return);
        QTRY_COMPARE(Programul().Sesiune().StareCurenta(), SesiuneServer::Stare::Conectata);
        QCOMPARE(Programul().Sesiune().Rol(), QStringLiteral("eva"));
    }

    // The login at start on a frozen server (its processes stopped): the program goes on at once,
    // its data form takes keys and its timers fire while the login waits; once the server answers,
    // the program is logged in, without a word.
    void pornireServerInghetat()
    {
        scrieSetari(m_server->conexiune(QStringLiteral("ana")));
        Ferestre::Arata(IdFereastra::frmDate);
        QWidget* date = Ferestre::DacaExista(IdFereastra::frmDate);
        QVERIFY(QTest::qWaitForWindowExposed(date));
        m_server->ingheata();
        int continuari = 0;
        PornesteServerul(Programul(), frmAutentificare::Cerere(), date, [&] { ++continuari; });
        QCOMPARE(continuari, 1);
        bool aBatut = false;
        QTimer::singleShot(20, date, [&] { aBatut = true; });
        QTRY_VERIFY(aBatut);
        auto* caseta = date->findChild<QLineEdit*>();
        QVERIFY(caseta);
        caseta->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), caseta);
        for (char litera : {'a', 'b'})
            QVERIFY(TastaAjungeIndata(litera));
        // All of it while the login still waits for the server.
        QVERIFY(!Programul().Lucrari().Asteapta());
        QCOMPARE(Programul().Sesiune().StareCurenta(), SesiuneServer::Stare::Configurata);
        m_server->dezgheata();
        QTRY_COMPARE_WITH_TIMEOUT(Programul().Sesiune().StareCurenta(), SesiuneServer::Stare::Conectata,
                                  20000);
        QVERIFY(MesajAfisat().isEmpty());
    }

    // A message still on screen when the program ends starts nothing after it.
    void sfarsitCuMesaj()
    {
        QVERIFY(QDir().mkpath(QFileInfo(CaleSetariServer()).absolutePath()));
        QFile garbled(CaleSetariServer());
        QVERIFY(garbled.open(QIODevice::WriteOnly));
        garbled.write("host='fara sfarsit\n");
        garbled.close();
        Ferestre::Arata(IdFereastra::frmDate);
        int continuari = 0;
        PornesteServerul(Programul(), frmAutentificare::Cerere(), Ferestre::DacaExista(IdFereastra::frmDate),
                         [&] { ++continuari; });
        QVERIFY(!MesajAfisat().isEmpty());
        Ferestre::InchideToate();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(continuari, 0);
    }

    // A login that ends after the windows are gone shows nothing.
    void sfarsitInTimpulLoginului()
    {
        scrieSetari(setariEva(QStringLiteral("nimeni.invalid")));
        Ferestre::Arata(IdFereastra::frmDate);
        PornesteServerul(Programul(), frmAutentificare::Cerere(), Ferestre::DacaExista(IdFereastra::frmDate),
                         [] {});
        Ferestre::InchideToate();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(Programul().Lucrari().Asteapta());
        QCoreApplication::processEvents();
        QVERIFY(!Ferestre::EsteIncarcata(IdFereastra::frmMB));
    }

    // Last: the password typed above is in no file of the test's HOME and not on standard error.
    void parolaNicaieri()
    {
        std::fflush(stderr);
        for (const QString& radacina : {QDir::homePath(), m_dir.path()}) {
            QDirIterator fisiere(radacina, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (fisiere.hasNext()) {
                QFile f(fisiere.next());
                if (!f.open(QIODevice::ReadOnly))
                    continue;
                QVERIFY2(!f.readAll().contains(kParolaEva.toUtf8()), qPrintable(f.fileName()));
            }
        }
    }

    void cleanupTestCase()
    {
        if (m_stderrVechi >= 0) {
            std::fflush(stderr);
            ::dup2(m_stderrVechi, 2);
            ::close(m_stderrVechi);
        }
        QFile erori(m_stderr);
        if (erori.open(QIODevice::ReadOnly)) {
            const QByteArray text = erori.readAll();
            std::fputs(text.constData(), stderr);
            QVERIFY(!text.contains(kParolaEva.toUtf8()));
        }
        m_server.reset();
    }
};

QTEST_MAIN(TestFrmServer)
#include "test_frmServer.moc"
