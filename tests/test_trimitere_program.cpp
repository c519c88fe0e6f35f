// The program sending its evaluations to the service's server (TrimitereProgramului) on a
// real PostgreSQL 15 server (ServerPostgres): the real start logs in from ~/.pgpass and
// opens the archive, the evaluator works in the real windows, and the main window's line
// tells where the evaluation stands; the server stopped and started again under it; a
// coordinator's correction on the server made meanwhile, shown and chosen in frmConflict.
// The archive window on the service's archive: a colleague's evaluations listed with who
// began them, read-only for an evaluator, corrected by the coordinator, re-evaluated.

#include "AjutorEcrane.h"
#include "CaiTest.h"
#include "Evaluatorul.h"
#include "ModelTest.h"
#include "ServerPostgres.h"
#include "app/ArhivaProgramului.h"
#include "app/ArhivareEvaluare.h"
#include "app/LoginInFundal.h"
#include "app/Program.h"
#include "app/SesiuneServer.h"
#include "app/TrimitereProgramului.h"
#include "archive/Arhiva.h"
#include "archive/server/ConexiunePostgres.h"
#include "archive/server/SetariServer.h"
#include "evaluare/IncarcareChestionar.h"
#include "questionnaire/CautareChestionar.h"
#include "screens/ModelArhiva.h"
#include "screens/PanouDetalii.h"
#include "screens/frmArhiva.h"
#include "screens/frmConflict.h"
#include "screens/frmDate.h"
#include "screens/frmMain.h"
#include "screens/frmServer.h"
#include "screens/frmSplash.h"
#include "sheet/SalvareFisaRTF.h"
#include "shell/frmIB.h"
#include "shell/frmMB.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace AjutorEcrane;
using namespace std::chrono_literals;

namespace
{

const QString kTipHandicap = QStringLiteral("locomotor, grav");
const QString kCorectat = QStringLiteral("corectat de coordonator");

QString Linia()
{
    auto* principala = DacaExista<frmMain>(IdFereastra::frmMain);
    return principala ? principala->lblServer->text() : QString();
}

bool MesajPeEcran()
{
    return Vizibila(IdFereastra::frmMB);
}

} // namespace

class TestTrimitereProgram : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ServerPostgres> m_server;
    QTemporaryDir m_dir;
    // The program's archive writer, while the case has one.
    ArhivareEvaluare* m_arhivare = nullptr;
    int m_rulari = 0;
    QString m_rol = QStringLiteral("ana"); // who logs in at the next start

    // The program's start as it runs: the splash reads the questionnaire, the login goes
    // through with m_rol's password from ~/.pgpass (cuServer: server.conf names the test's
    // server), the archive opens, on a new file unless aceeasiArhiva.
    bool porneste(bool cuServer = true, bool aceeasiArhiva = false, bool asteaptaLoginul = true)
    {
        if (!aceeasiArhiva)
            qputenv("VELMORA_ARHIVA",
                    QFile::encodeName(m_dir.filePath(QStringLiteral("r%1/arhiva.sqlite").arg(++m_rulari))));
        if (cuServer)
            SalveazaSetariServer(CitesteConexiune(m_server->conexiune(m_rol)));
        else
            StergeSetariServer();
        m_arhivare = &Programul().PornesteArhivarea();
        Programul().StarePornirii().caleAplicatie = CaiTest::Cale("VELMORA_BUILD_DIR", "/");
        Programul().StarePornirii().pornire = 1;
        Ferestre::Arata(IdFereastra::frmSplash);
        if (!QMetaObject::invokeMethod(Ferestre::DacaExista(IdFereastra::frmSplash), "tmrWait_Timer"))
            return false;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!cuServer || !asteaptaLoginul)
            return !Programul().Trimitere().Activa();
        // The login goes on in the background.
        return QTest::qWaitFor(
                   [] {
                       return Programul().Sesiune().StareCurenta() == SesiuneServer::Stare::Conectata &&
                              Programul().Trimitere().Activa();
                   },
                   30000) &&
               !MesajPeEcran();
    }

    // A key posted to the control with the keyboard, as the X server sends it: shown at once
    // only when the windows' thread is free to take it.
    static bool tastaAjungeIndata(const QString& litera)
    {
        auto* caseta = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (caseta == nullptr)
            return false;
        const QString inainte = caseta->text();
        QCoreApplication::postEvent(caseta,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, litera));
        QCoreApplication::postEvent(caseta,
                                    new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, litera));
        return QTest::qWaitFor([&] { return caseta->text() == inainte + litera; }, 100);
    }

    // The data form filled in and the first section answered: on the server.
    bool primaSectiunePeServer()
    {
        Evaluatorul::CompleteazaDatele(QStringLiteral("Trimis"), {QStringLiteral("Str. Lunga 3")});
        Evaluatorul::Raspunde(0, kMaxIntrebari);
        return QTest::qWaitFor([] { return Linia() == QLatin1String("pe server"); }, 30000);
    }

    // The program ends: what is queued is written, the windows go, the login is forgotten.
    void inchide()
    {
        Programul().OpresteArhivarea();
        m_arhivare = nullptr;
        Curata();
        Programul().Sesiune().Configureaza(std::nullopt);
    }

    // An evaluation begun by carmen, a colleague of ana's, in her own program: on the server.
    QUuid fisaColegei()
    {
        m_rol = QStringLiteral("carmen");
        const bool pornit = porneste();
        m_rol = QStringLiteral("ana");
        if (!pornit)
            return {};
        Evaluatorul::CompleteazaDatele(QStringLiteral("Colegei"), {QStringLiteral("Str. Mica 2")});
        Evaluatorul::Raspunde(0, kMaxIntrebari);
        const bool trimisa = QTest::qWaitFor([] { return Linia() == QLatin1String("pe server"); }, 30000);
        const QUuid uid = m_arhivare->UidCurent();
        inchide();
        return trimisa ? uid : QUuid();
    }

    // The archive window from the main window, once the server's list is in it (randuri rows).
    frmArhiva* arhivaCu(int randuri)
    {
        Click(Ia<frmMain>(IdFereastra::frmMain)->imgArhiva);
        auto* arhiva = DacaExista<frmArhiva>(IdFereastra::frmArhiva);
        if (!arhiva || !QTest::qWaitFor([&] { return arhiva->Model()->rowCount() == randuri; }, 30000))
            return nullptr;
        return arhiva;
    }

    // Chooses the row of that evaluation with a click, as the user does.
    static bool alege(frmArhiva* arhiva, const QUuid& uid)
    {
        const std::optional<RandArhiva> r = arhiva->Model()->FisaDupaUid(uid);
        const int rand = r ? arhiva->Model()->RandulDupaUid(r->uid) : -1;
        if (rand < 0)
            return false;
        const QRect unde = arhiva->tblFise->visualRect(arhiva->Model()->index(rand, 0));
        QTest::mouseClick(arhiva->tblFise->viewport(), Qt::LeftButton, {}, unde.center());
        return arhiva->Aleasa() && arhiva->Aleasa()->uid == uid;
    }

    static QString inceputaDe(frmArhiva* arhiva, const QUuid& uid)
    {
        const int rand = arhiva->Model()->RandulDupaUid(uid);
        return arhiva->Model()->index(rand, ModelArhiva::InceputaDe).data().toString();
    }

    // The server's copy as the service's coordinator sees it.
    std::optional<FisaArhivata> peServer(const QUuid& uid, QList<VersiuneFisa>* versiuni = nullptr)
    {
        return m_server->copie(uid, versiuni);
    }

    // The coordinator corrects the evaluation on the server, as a colleague's program would.
    void corecteazaPeServer(const QUuid& uid)
    {
        Arhiva server(std::make_unique<ConexiunePostgres>(m_server->conexiune(QStringLiteral("bogdan")),
                                                          ConexiunePostgres::Scop::Scriere));
        FisaArhivata corectata = peServer(uid).value();
        corectata.tipHandicap = kCorectat;
        server.scrie(corectata);
    }

private slots:
    void initTestCase()
    {
        Pregateste();
        QVERIFY(m_dir.isValid());
        QVERIFY2(QFile::exists(ServerPostgres::Bin(QStringLiteral("initdb"))),
                 "PostgreSQL 15 is missing: tools/install-deps.sh --tests installs it");
        m_server = std::make_unique<ServerPostgres>();
        for (const char* rol : {"ana", "bogdan", "carmen", "dan"})
            m_server->login(QString::fromLatin1(rol));
        ConexiunePostgres proprietar(m_server->conexiune(QStringLiteral("proprietar")),
                                     ConexiunePostgres::Scop::Init);
        proprietar.initializeaza();
        proprietar.adaugaInServiciu(QStringLiteral("ana"), QStringLiteral("sec-brasov"), false);
        proprietar.adaugaInServiciu(QStringLiteral("bogdan"), QStringLiteral("sec-brasov"), true);
        proprietar.adaugaInServiciu(QStringLiteral("carmen"), QStringLiteral("sec-brasov"), false);
        proprietar.adaugaInServiciu(QStringLiteral("dan"), QStringLiteral("sec-cluj"), false);
        // Retries within the test's waits.
        Programul().Trimitere().SeteazaPauze({100ms, 400ms, 200ms});
    }

    void cleanup()
    {
        // The keeper first: the model's reset below is no step of the evaluation.
        inchide();
        StergeSetariServer();
        m_rol = QStringLiteral("ana");
        // Each case sees only its own evaluations on the server.
        m_server->superuser(QStringLiteral("velmora"), QStringLiteral("TRUNCATE fise CASCADE"));
    }

    // Without a server the line stays empty: the program works with its local archive. A
    // login later (as the settings window makes it) starts the sending: the next step goes.
    void faraServerApoiAutentificat()
    {
        QVERIFY(porneste(false));
        Evaluatorul::CompleteazaDatele(QStringLiteral("Local"), {QStringLiteral("Str. Scurta 1")});
        Evaluatorul::Raspunde(0, kMaxIntrebari);
        m_arhivare->Goleste();
        QTest::qWait(300);
        QCOMPARE(Linia(), QString());
        const QUuid uid = m_arhivare->UidCurent();

        SesiuneServer& legatura = Programul().Sesiune();
        legatura.Configureaza(CitesteConexiune(m_server->conexiune(QStringLiteral("ana"))));
        std::optional<RezultatLogin> login;
        LogheazaInFundal(Programul(), this, QString(), [&](RezultatLogin r, const QString&) { login = r; });
        QTRY_VERIFY_WITH_TIMEOUT(login.has_value(), 30000);
        QCOMPARE(*login, RezultatLogin::Reusit);
        QVERIFY(Programul().Trimitere().Activa());
        Evaluatorul::Raspunde(1, 2);
        QTRY_COMPARE_WITH_TIMEOUT(Linia(), QStringLiteral("pe server"), 30000);
        QCOMPARE(peServer(uid).value().nume, QStringLiteral("Local"));
    }

    // Steps made while the server was away, and the program closed before it came back:
    // the next start sends them, before any click (the unfinished evaluation is offered
    // and left unanswered).
    void netrimisaTrimisaLaPornireaUrmatoare()
    {
        QVERIFY(porneste());
        QVERIFY(primaSectiunePeServer());
        const QUuid uid = m_arhivare->UidCurent();
        m_server->opreste(QStringLiteral("fast"));
        Evaluatorul::Raspunde(1, kMaxIntrebari);
        QTRY_COMPARE_WITH_TIMEOUT(Linia(), QStringLiteral("netrimisa"), 30000);
        inchide();

        m_server->porneste();
        QVERIFY(!peServer(uid).value().sectiuni.value(1).punctata);
        QVERIFY(porneste(true, true));
        QTRY_VERIFY_WITH_TIMEOUT(peServer(uid).value().sectiuni.value(1).punctata, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(Programul().Trimitere().Stare(uid), StareTrimitere::PeServer, 30000);
    }

    // The server down at start: the unfinished evaluation is offered as always, then the
    // login's failure is told; the evaluation goes on here, saved as a sheet. Once the server
    // is back, the same run logs in by itself and sends what was done meanwhile.
    void serverOpritLaPornire()
    {
        QVERIFY(porneste());
        QVERIFY(primaSectiunePeServer());
        const QUuid uid = m_arhivare->UidCurent();
        inchide();
        m_server->opreste(QStringLiteral("fast"));

        QVERIFY(porneste(true, true, false));
        auto* intrebare = DacaExista<frmIB>(IdFereastra::frmIB);
        QTRY_VERIFY(intrebare && intrebare->isVisible());
        QVERIFY2(intrebare->lblMessage->text().startsWith(QLatin1String("Exista o fisa neterminata")),
                 qPrintable(intrebare->lblMessage->text()));
        Click(intrebare->imgDa);
        QTRY_COMPARE(m_arhivare->UidCurent(), uid);
        auto* mesaj = DacaExista<frmMB>(IdFereastra::frmMB);
        QTRY_VERIFY(mesaj && mesaj->isVisible());
        QVERIFY2(mesaj->lblMessage->text().contains(QLatin1String("arhiva locala")),
                 qPrintable(mesaj->lblMessage->text()));
        QVERIFY2(mesaj->lblMessage->text().contains(QLatin1String("se trimit singure")),
                 qPrintable(mesaj->lblMessage->text()));
        Click(mesaj->imgX);
        QCOMPARE(Programul().Sesiune().StareCurenta(), SesiuneServer::Stare::Configurata);
        Evaluatorul::Raspunde(1, kMaxIntrebari);
        const QString fisa = m_dir.filePath(QStringLiteral("fara-server.rtf"));
        QVERIFY(SalveazaFisaRTF(ModelTest::Evaluarea(), fisa).reusit);

        m_server->porneste();
        QTRY_VERIFY_WITH_TIMEOUT(peServer(uid).value().sectiuni.value(1).punctata, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(Linia(), QStringLiteral("pe server"), 30000);
        QCOMPARE(Programul().Sesiune().StareCurenta(), SesiuneServer::Stare::Conectata);
        QVERIFY(!MesajPeEcran());
    }

    // A server frozen at start (its processes stopped: connections open, nothing answers):
    // the windows take keys at once while the login waits; once it answers, the login is
    // done and the evaluation sent, in the same run.
    void serverInghetatLaPornire()
    {
        m_server->ingheata();
        QVERIFY(porneste(true, false, false));
        QVERIFY(Vizibila(IdFereastra::frmDate));
        auto* date = Ia<frmDate>(IdFereastra::frmDate);
        QVERIFY(QTest::qWaitForWindowActive(date));
        QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        for (const QString& litera : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
            QVERIFY(tastaAjungeIndata(litera));
        QCOMPARE(Programul().Sesiune().StareCurenta(), SesiuneServer::Stare::Configurata);
        m_server->dezgheata();
        QTRY_VERIFY_WITH_TIMEOUT(Programul().Trimitere().Activa(), 30000);
        QCOMPARE(Programul().Sesiune().Rol(), QStringLiteral("ana"));
        QVERIFY(!MesajPeEcran());
        QVERIFY(primaSectiunePeServer());
    }

    // The program ends with the server frozen in the middle of a send: it does not wait for
    // it beyond 2 s; the step is kept in the local archive, marked unsent, and goes at the
    // next start once the server answers.
    void serverInghetatLaSfarsit()
    {
        QVERIFY(porneste());
        QVERIFY(primaSectiunePeServer());
        const QUuid uid = m_arhivare->UidCurent();
        const QString cale = m_arhivare->Cale();
        m_server->ingheata();
        Evaluatorul::Raspunde(1, kMaxIntrebari);
        // The sender took the step and waits for the server.
        QTRY_COMPARE_WITH_TIMEOUT(Linia(), QStringLiteral("netrimisa"), 30000);
        // The archive window reads the service's list from the frozen server: it opens with the
        // local rows, and closes without waiting for that reading.
        Click(Ia<frmMain>(IdFereastra::frmMain)->imgArhiva);
        auto* arhiva = DacaExista<frmArhiva>(IdFereastra::frmArhiva);
        QVERIFY(arhiva && arhiva->isVisible());
        QTRY_COMPARE(arhiva->Model()->rowCount(), 1);
        QElapsedTimer inchidere;
        inchidere.start();
        Click(arhiva->imgInchide);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Incarcata(IdFereastra::frmArhiva));
        QVERIFY2(inchidere.elapsed() < 500, qPrintable(QString::number(inchidere.elapsed())));
        QElapsedTimer ceas;
        ceas.start();
        inchide();
        QVERIFY2(ceas.elapsed() < 2000, qPrintable(QString::number(ceas.elapsed())));
        {
            Arhiva locala(cale, OptiuniArhiva::Citire());
            const QList<FisaArhivata> fise = locala.toate();
            const auto fisa =
                std::find_if(fise.begin(), fise.end(), [&](const FisaArhivata& f) { return f.uid == uid; });
            QVERIFY(fisa != fise.end());
            QVERIFY(fisa->sectiuni.value(1).punctata);
            QCOMPARE(locala.stariTrimitere().at(uid), StareTrimitere::Netrimisa);
        }
        m_server->dezgheata();
        QVERIFY(porneste(true, true));
        QTRY_VERIFY_WITH_TIMEOUT(peServer(uid).value().sectiuni.value(1).punctata, 30000);
    }

    // Each step goes on to the server after its local write; the line follows.
    void evaluareaAjungePeServer()
    {
        QVERIFY(porneste());
        QVERIFY(primaSectiunePeServer());
        const QUuid uid = m_arhivare->UidCurent();
        const std::optional<FisaArhivata> server = peServer(uid);
        QVERIFY(server);
        QCOMPARE(server->nume, QStringLiteral("Trimis"));
        QCOMPARE(server->tipHandicap, kTipHandicap);
        QVERIFY(server->sectiuni.value(0).punctata);

        Evaluatorul::Raspunde(1, kMaxIntrebari);
        QTRY_VERIFY_WITH_TIMEOUT(peServer(uid).value().sectiuni.value(1).punctata, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(Linia(), QStringLiteral("pe server"), 30000);
    }

    void serverOpritInLucru_data()
    {
        QTest::addColumn<QString>("mod");
        QTest::newRow("oprit cu grija") << QStringLiteral("fast");
        QTest::newRow("oprit brusc") << QStringLiteral("immediate");
    }
    // The server gone in the middle of the evaluation: the evaluator finishes it and saves
    // the sheet as if nothing happened (no message, no wait on the network), the line says
    // "netrimisa"; the server back, everything goes without a click.
    void serverOpritInLucru()
    {
        QFETCH(QString, mod);
        QVERIFY(porneste());
        QVERIFY(primaSectiunePeServer());
        const QUuid uid = m_arhivare->UidCurent();

        m_server->opreste(mod);
        for (int i = 1; i < ModelTest::Evaluarea().NrSectiuni(); ++i)
            Evaluatorul::Raspunde(i, kMaxIntrebari);
        const QString fisa = m_dir.filePath(QStringLiteral("fisa-%1.rtf").arg(m_rulari));
        QVERIFY(SalveazaFisaRTF(ModelTest::Evaluarea(), fisa).reusit);
        ArhiveazaSalvarea(Programul(), fisa);
        QVERIFY(QFileInfo(fisa).size() > 0);
        QTRY_COMPARE_WITH_TIMEOUT(Linia(), QStringLiteral("netrimisa"), 30000);
        QVERIFY(!MesajPeEcran());
        // The archive window lists what is here, says the server does not answer and closes
        // at once.
        Click(Ia<frmMain>(IdFereastra::frmMain)->imgArhiva);
        auto* arhiva = DacaExista<frmArhiva>(IdFereastra::frmArhiva);
        QVERIFY(arhiva && arhiva->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(arhiva->lblServer->text(),
                                  QStringLiteral("Arhiva comuna nu raspunde; se arata ce s-a citit."), 30000);
        QCOMPARE(arhiva->Model()->rowCount(), 1);
        QCOMPARE(arhiva->Model()->index(0, ModelArhiva::Server).data().toString(),
                 QStringLiteral("netrimisa"));
        QVERIFY(!MesajPeEcran());
        Click(arhiva->imgInchide);
        QVERIFY(!Vizibila(IdFereastra::frmArhiva));

        m_server->porneste();
        QTRY_COMPARE_WITH_TIMEOUT(Linia(), QStringLiteral("pe server"), 30000);
        const FisaArhivata server = peServer(uid).value();
        for (int i = 0; i < ModelTest::Evaluarea().NrSectiuni(); ++i)
            QVERIFY(server.sectiuni.value(i).punctata);
        QCOMPARE(server.evenimente.size(), 1);
        QCOMPARE(server.evenimente.first().cale, fisa);
        QVERIFY(!MesajPeEcran());
    }

    void conflictCuCoordonatorul_data()
    {
        QTest::addColumn<bool>("copiaServerului");
        QTest::newRow("copia mea, fisa deschisa") << false;
        QTest::newRow("copia serverului, dupa o fisa noua") << true;
    }
    // The coordinator corrected the evaluation on the server while the evaluator went on
    // here: "in conflict" on both windows, the difference shown, nothing overwritten until
    // the evaluator chooses; the copy not chosen is kept as a version (on the server when
    // the local one stays, here when the server's does). The server's copy is offered only
    // once the evaluation is no longer open in the program.
    void conflictCuCoordonatorul()
    {
        QFETCH(bool, copiaServerului);
        QVERIFY(porneste());
        QVERIFY(primaSectiunePeServer());
        const QUuid uid = m_arhivare->UidCurent();
        corecteazaPeServer(uid);
        Evaluatorul::Raspunde(1, 2);
        QTRY_COMPARE_WITH_TIMEOUT(Linia(), QStringLiteral("in conflict"), 30000);
        QCOMPARE(peServer(uid).value().tipHandicap, kCorectat);

        auto* principala = Ia<frmMain>(IdFereastra::frmMain);
        // The line opens the two copies too; Escape closes them, nothing chosen.
        QTest::mouseClick(principala->lblServer, Qt::LeftButton);
        auto* dinLinie = principala->findChild<frmConflict*>(QStringLiteral("frmConflict"));
        QVERIFY(dinLinie && dinLinie->isVisible());
        QVERIFY(!dinLinie->imgCopiaServerului->isEnabled());
        QVERIFY(QTest::qWaitForWindowActive(dinLinie));
        QVERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(dinLinie->isHidden());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Linia(), QStringLiteral("in conflict"));
        if (copiaServerului) {
            Click(principala->imgFisaNoua);
            auto* intrebare = DacaExista<frmIB>(IdFereastra::frmIB);
            QVERIFY(intrebare && intrebare->isVisible());
            Click(intrebare->imgDa);
            // "Doriti sa salvati fisa curenta?": no.
            QVERIFY(intrebare->lblMessage->text().contains(QLatin1String("salvati")));
            Click(intrebare->imgNu);
            QTRY_VERIFY(Vizibila(IdFereastra::frmDate));
            QCOMPARE(m_arhivare->UidCurent(), QUuid());
            Click(Ia<frmDate>(IdFereastra::frmDate)->imgArhiva);
        } else {
            Click(principala->imgArhiva);
        }
        auto* arhiva = DacaExista<frmArhiva>(IdFereastra::frmArhiva);
        QVERIFY(arhiva && arhiva->isVisible());
        QTRY_VERIFY(arhiva->tblFise->model()->rowCount() == 1);
        const QRect rand = arhiva->tblFise->visualRect(arhiva->tblFise->model()->index(0, 0));
        QTest::mouseClick(arhiva->tblFise->viewport(), Qt::LeftButton, {}, rand.center());
        QCOMPARE(arhiva->panDetalii->lblTrimitere->text(), QStringLiteral("Arhiva comuna: in conflict"));
        QCOMPARE(arhiva->tblFise->model()->index(0, ModelArhiva::Server).data().toString(),
                 QStringLiteral("in conflict"));
        QVERIFY(!arhiva->tblFise->isColumnHidden(ModelArhiva::Server));
        QVERIFY(arhiva->panDetalii->imgConflict->isVisibleTo(arhiva));
        // Whole in the panel's view, not below its fold.
        QTRY_COMPARE(arhiva->panDetalii->imgConflict->visibleRegion().boundingRect().size(),
                     arhiva->panDetalii->imgConflict->size());
        Click(arhiva->panDetalii->imgConflict);

        auto* conflict = arhiva->findChild<frmConflict*>(QStringLiteral("frmConflict"));
        QVERIFY(conflict && conflict->isVisible());
        QStringList diferente;
        for (int i = 0; i < conflict->lstDiferente->count(); ++i)
            diferente << conflict->lstDiferente->item(i)->text();
        QVERIFY2(diferente.contains(QStringLiteral("Tip si grad de handicap: aici '%1', pe server '%2'")
                                        .arg(kTipHandicap, kCorectat)),
                 qPrintable(diferente.join(QLatin1Char('\n'))));
        // The second section was answered here only.
        QVERIFY2(
            std::any_of(diferente.begin(), diferente.end(),
                        [](const QString& d) { return d.contains(QLatin1String("intrebarea 1: aici")); }),
            qPrintable(diferente.join(QLatin1Char('\n'))));
        QVERIFY(conflict->imgCopiaMea->isEnabled());
        // Open on screen, the server's copy is not offered, and the window says why.
        QCOMPARE(conflict->imgCopiaServerului->isEnabled(), copiaServerului);
        QCOMPARE(conflict->lblNota->text().contains(QLatin1String("deschisa in program")), !copiaServerului);
        Click(copiaServerului ? conflict->imgCopiaServerului : conflict->imgCopiaMea);

        QTRY_COMPARE_WITH_TIMEOUT(Programul().Trimitere().Stare(uid), StareTrimitere::PeServer, 30000);
        QTRY_COMPARE(arhiva->panDetalii->lblTrimitere->text(), QStringLiteral("Arhiva comuna: pe server"));
        QCOMPARE(arhiva->tblFise->model()->index(0, ModelArhiva::Server).data().toString(),
                 QStringLiteral("pe server"));
        if (!copiaServerului)
            QCOMPARE(Linia(), QStringLiteral("pe server"));
        const QString pastrat = copiaServerului ? kCorectat : kTipHandicap;
        // The window shows the copy kept, and the one left among the versions.
        QTRY_COMPARE(arhiva->panDetalii->lblTipHandicap->text(), pastrat);
        if (copiaServerului) {
            QTRY_VERIFY(arhiva->panDetalii->lstVersiuni->count() > 0);
            QVERIFY(arhiva->panDetalii->lstVersiuni->item(0)->text() !=
                    QStringLiteral("Fisa nu a fost salvata inca."));
        }
        const QString lasat = copiaServerului ? kTipHandicap : kCorectat;
        QList<VersiuneFisa> versiuniServer;
        QCOMPARE(peServer(uid, &versiuniServer).value().tipHandicap, pastrat);
        FisaArhivata aici;
        QList<VersiuneFisa> versiuniAici;
        m_arhivare->Executa([&](Arhiva& a) {
            for (const FisaArhivata& f : a.toate())
                if (f.uid == uid) {
                    aici = f;
                    versiuniAici = a.versiuni(f.id);
                }
        });
        QCOMPARE(aici.tipHandicap, pastrat);
        const QList<VersiuneFisa>& versiuni = copiaServerului ? versiuniAici : versiuniServer;
        QVERIFY(!versiuni.isEmpty());
        QCOMPARE(versiuni.last().continut.tipHandicap, lasat);
    }

    // An evaluation on the server exactly as it is here, corrected there by the coordinator:
    // opened again here (with no change of this computer's since it was sent), it shows the
    // correction and stays "pe server", never "in conflict" over a change it had no part in.
    void neschimbataNuIntraInConflict()
    {
        QVERIFY(porneste());
        QVERIFY(primaSectiunePeServer());
        const QUuid uid = m_arhivare->UidCurent();
        auto* principala = Ia<frmMain>(IdFereastra::frmMain);
        Click(principala->imgFisaNoua);
        auto* intrebare = DacaExista<frmIB>(IdFereastra::frmIB);
        QVERIFY(intrebare && intrebare->isVisible());
        Click(intrebare->imgDa);
        // "Doriti sa salvati fisa curenta?": no.
        Click(intrebare->imgNu);
        QTRY_VERIFY(Vizibila(IdFereastra::frmDate));
        // Closed here, and sent so.
        QTRY_COMPARE_WITH_TIMEOUT(Programul().Trimitere().Stare(uid), StareTrimitere::PeServer, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(peServer(uid).value().inchisa, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(Programul().Trimitere().Stare(uid), StareTrimitere::PeServer, 30000);
        corecteazaPeServer(uid);

        Click(Ia<frmDate>(IdFereastra::frmDate)->imgArhiva);
        auto* arhiva = DacaExista<frmArhiva>(IdFereastra::frmArhiva);
        QVERIFY(arhiva);
        QTRY_VERIFY(arhiva->Model()->FisaDupaUid(uid));
        QVERIFY(alege(arhiva, uid));
        Click(arhiva->imgDeschide);
        QTRY_COMPARE(m_arhivare->UidCurent(), uid);
        QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::TipHandicap), kCorectat);
        // The next step goes over the correction.
        Evaluatorul::Raspunde(1, kMaxIntrebari);
        QTRY_VERIFY_WITH_TIMEOUT(peServer(uid).value().sectiuni.value(1).punctata, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(Linia(), QStringLiteral("pe server"), 30000);
        QCOMPARE(peServer(uid).value().tipHandicap, kCorectat);
    }

    // ana's archive window: her own evaluation and carmen's, each with who began it, and
    // nothing of another service's. carmen's is read-only for ana: the panel's line says
    // so, it can't be deleted from here, and it opens on the main window to be read only:
    // nothing of it is written here or sent, until a new sheet takes its place.
    void fiseleServiciuluiInArhiva()
    {
        const QUuid colegei = fisaColegei();
        QVERIFY(!colegei.isNull());
        {
            // dan's service's evaluation, which no role of sec-brasov may see.
            Arhiva cluj(std::make_unique<ConexiunePostgres>(m_server->conexiune(QStringLiteral("dan")),
                                                            ConexiunePostgres::Scop::Scriere));
            FisaArhivata altuia = peServer(colegei).value();
            altuia.id = 0;
            altuia.uid = QUuid::createUuid();
            altuia.nume = QStringLiteral("AltServiciu");
            cluj.scrie(altuia);
        }
        QVERIFY(porneste());
        QVERIFY(primaSectiunePeServer());
        const QUuid mea = m_arhivare->UidCurent();

        frmArhiva* arhiva = arhivaCu(2);
        QVERIFY(arhiva);
        QVERIFY(!arhiva->tblFise->isColumnHidden(ModelArhiva::InceputaDe));
        QCOMPARE(arhiva->Model()->headerData(ModelArhiva::InceputaDe, Qt::Horizontal).toString(),
                 QStringLiteral("Inceputa de"));
        QTRY_COMPARE(inceputaDe(arhiva, mea), QStringLiteral("ana"));
        QCOMPARE(inceputaDe(arhiva, colegei), QStringLiteral("carmen"));
        QCOMPARE(arhiva->Model()->StareaTrimiterii(*arhiva->Model()->FisaDupaUid(colegei)),
                 StareTrimitere::PeServer);
        QCOMPARE(arhiva->lblNumar->text(), QStringLiteral("2 evaluari in arhiva"));

        QVERIFY(alege(arhiva, colegei));
        QCOMPARE(arhiva->panDetalii->lblCopil->text(), QStringLiteral("Colegei Ana, 7 ani"));
        QCOMPARE(arhiva->panDetalii->lblTrimitere->text(),
                 QStringLiteral("Arhiva comuna: pe server, inceputa de 'carmen'; se poate doar citi, "
                                "o corecteaza coordonatorul"));
        QCOMPARE(arhiva->panDetalii->lstVersiuni->item(0)->text(),
                 QStringLiteral("Versiunile ei sunt in arhiva comuna."));
        QVERIFY(!arhiva->imgSterge->isEnabled());
        QVERIFY(!arhiva->imgStergeTot->isEnabled());
        QVERIFY(arhiva->imgReevaluare->isEnabled());
        const qint64 revizie =
            ConexiunePostgres(m_server->conexiune(QStringLiteral("carmen")), ConexiunePostgres::Scop::Citire)
                .revizia(peServer(colegei)->id)
                .value();
        Click(arhiva->imgDeschide);
        // Opened to be read: the line says so, the sections and the data form can't be changed.
        QTRY_COMPARE(m_arhivare->UidCurent(), colegei);
        auto* mesaj = DacaExista<frmMB>(IdFereastra::frmMB);
        QVERIFY(mesaj && mesaj->isVisible());
        Click(mesaj->imgX);
        auto* principala = Ia<frmMain>(IdFereastra::frmMain);
        QVERIFY(principala->isVisible());
        QCOMPARE(Linia(), QStringLiteral("doar citire"));
        QTRY_COMPARE(principala->lblNume->text(), QStringLiteral("Colegei"));
        QVERIFY(!principala->imgTest[0]->isEnabled());
        QVERIFY(!principala->imgModificaDatele->isEnabled());
        QVERIFY(principala->imgTipareste->isEnabled());
        // Nothing of it was written: kept here as the server's copy, the server's untouched.
        m_arhivare->Goleste();
        m_arhivare->Executa([&](Arhiva& a) {
            QCOMPARE(a.numarFise(), qint64(2));
            QVERIFY(a.copiiAleServerului().values().contains(colegei));
        });
        QCOMPARE(
            ConexiunePostgres(m_server->conexiune(QStringLiteral("carmen")), ConexiunePostgres::Scop::Citire)
                .revizia(peServer(colegei)->id),
            revizie);

        // A new sheet is the evaluator's own again.
        Click(principala->imgFisaNoua);
        auto* intrebare = DacaExista<frmIB>(IdFereastra::frmIB);
        QVERIFY(intrebare && intrebare->isVisible());
        Click(intrebare->imgDa);
        // "Doriti sa salvati fisa curenta?", when it is asked: no.
        if (intrebare->isVisible() && intrebare->lblMessage->text().contains(QLatin1String("salvati")))
            Click(intrebare->imgNu);
        QTRY_VERIFY(Vizibila(IdFereastra::frmDate));
        QVERIFY(!m_arhivare->DoarCitire());
        QVERIFY(principala->imgTest[0]->isEnabled());
        QVERIFY(principala->imgModificaDatele->isEnabled());
        m_arhivare->Goleste();
        m_arhivare->Executa([&](Arhiva& a) { QVERIFY(a.copiiAleServerului().values().contains(colegei)); });
        QCOMPARE(
            ConexiunePostgres(m_server->conexiune(QStringLiteral("carmen")), ConexiunePostgres::Scop::Citire)
                .revizia(peServer(colegei)->id),
            revizie);
    }

    // The coordinator opens carmen's evaluation from the archive window: it comes from the
    // server into his archive, opens on the main window, and his correction goes to the
    // server over hers, which stays hers.
    void coordonatorulCorecteazaFisaColegei()
    {
        const QUuid colegei = fisaColegei();
        QVERIFY(!colegei.isNull());
        m_rol = QStringLiteral("bogdan");
        QVERIFY(porneste());
        QVERIFY(Programul().Sesiune().Coordonator());
        Evaluatorul::CompleteazaDatele(QStringLiteral("AlCoordonatorului"), {QStringLiteral("Str. Noua 4")});
        frmArhiva* arhiva = arhivaCu(2);
        QVERIFY(arhiva);
        QVERIFY(alege(arhiva, colegei));
        QCOMPARE(arhiva->panDetalii->lblTrimitere->text(),
                 QStringLiteral("Arhiva comuna: pe server, inceputa de 'carmen'"));
        Click(arhiva->imgDeschide);
        QTRY_COMPARE(m_arhivare->UidCurent(), colegei);
        QVERIFY(Vizibila(IdFereastra::frmMain));
        // His own stays in the archive, as when any other is opened.
        auto* mesaj = DacaExista<frmMB>(IdFereastra::frmMB);
        QVERIFY(mesaj && mesaj->isVisible());
        QVERIFY2(mesaj->lblMessage->text().endsWith(
                     QLatin1String("Acum este deschisa fisa Colegei Ana din 12.03.2024.")),
                 qPrintable(mesaj->lblMessage->text()));
        Click(mesaj->imgX);
        QVERIFY(!peServer(colegei).value().sectiuni.value(1).punctata);
        Evaluatorul::Raspunde(1, kMaxIntrebari);
        QTRY_VERIFY_WITH_TIMEOUT(peServer(colegei).value().sectiuni.value(1).punctata, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(Linia(), QStringLiteral("pe server"), 30000);
        ConexiunePostgres coordonator(m_server->conexiune(QStringLiteral("bogdan")),
                                      ConexiunePostgres::Scop::Citire);
        const FisaArhivata server = peServer(colegei).value();
        QCOMPARE(coordonator.inceputeDe().value(server.id), QStringLiteral("carmen"));
        QCOMPARE(server.nume, QStringLiteral("Colegei"));
    }

    // ana re-evaluates the child carmen evaluated: the new evaluation is hers, linked to
    // carmen's on the server.
    void reevaluareaFiseiColegei()
    {
        const QUuid colegei = fisaColegei();
        QVERIFY(!colegei.isNull());
        QVERIFY(porneste());
        QVERIFY(primaSectiunePeServer());
        frmArhiva* arhiva = arhivaCu(2);
        QVERIFY(arhiva);
        QVERIFY(alege(arhiva, colegei));
        Click(arhiva->imgReevaluare);
        QTRY_VERIFY(Vizibila(IdFereastra::frmDate));
        auto* date = Ia<frmDate>(IdFereastra::frmDate);
        QCOMPARE(date->txtNume->text(), QStringLiteral("Colegei"));
        Click(date->imgOK);
        QTRY_VERIFY(Vizibila(IdFereastra::frmMain));
        Evaluatorul::Raspunde(0, kMaxIntrebari);
        QTRY_COMPARE_WITH_TIMEOUT(Linia(), QStringLiteral("pe server"), 30000);
        const std::optional<FisaArhivata> noua = peServer(m_arhivare->UidCurent());
        QVERIFY(noua);
        QCOMPARE(noua->anterioara, colegei);
        QCOMPARE(noua->nume, QStringLiteral("Colegei"));
        // The child's progress takes both: carmen's and ana's.
        arhiva = arhivaCu(3);
        QVERIFY(arhiva);
        QVERIFY(alege(arhiva, noua->uid));
        QCOMPARE(arhiva->panDetalii->Copil().size(), 2);
        QCOMPARE(arhiva->panDetalii->Copil().first().uid, colegei);
    }

    // The settings window tells how many evaluations this computer keeps only as the
    // server's copy and clears them after a question: the one on screen stays, the others
    // leave this computer (not the server), and the archive window brings one back when it
    // is opened.
    void copiaLocalaGolita()
    {
        QVERIFY(porneste());
        QVERIFY(primaSectiunePeServer());
        const QUuid prima = m_arhivare->UidCurent();
        auto* principala = Ia<frmMain>(IdFereastra::frmMain);
        Click(principala->imgFisaNoua);
        auto* intrebare = DacaExista<frmIB>(IdFereastra::frmIB);
        QVERIFY(intrebare && intrebare->isVisible());
        Click(intrebare->imgDa);
        // "Doriti sa salvati fisa curenta?": no.
        Click(intrebare->imgNu);
        QVERIFY(primaSectiunePeServer());
        const QUuid aDoua = m_arhivare->UidCurent();
        QVERIFY(aDoua != prima);

        frmArhiva* arhiva = arhivaCu(2);
        QVERIFY(arhiva);
        Click(arhiva->imgServer);
        auto* setari = arhiva->findChild<frmServer*>(QStringLiteral("frmServer"));
        QVERIFY(setari && setari->isVisible());
        QCOMPARE(setari->lblCopii->text(),
                 QStringLiteral("Pe acest calculator se pastreaza si copia unei fise de pe server."));
        QVERIFY(setari->imgGolesteCopia->isEnabled());
        Click(setari->imgGolesteCopia);
        intrebare = DacaExista<frmIB>(IdFereastra::frmIB);
        QVERIFY(intrebare && intrebare->isVisible());
        QVERIFY2(intrebare->lblMessage->text().contains(QLatin1String("copia unei fise")),
                 qPrintable(intrebare->lblMessage->text()));
        Click(intrebare->imgDa);
        QTRY_VERIFY(!setari->imgGolesteCopia->isEnabled());
        m_arhivare->Executa([&](Arhiva& a) {
            const QList<FisaArhivata> aici = a.toate();
            QCOMPARE(aici.size(), 1);
            QCOMPARE(aici.first().uid, aDoua);
        });
        QVERIFY(peServer(prima));
        Click(setari->imgInchide);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Still listed, from the server now, and opened from there.
        QTRY_VERIFY_WITH_TIMEOUT(
            arhiva->Model()->FisaDupaUid(prima) && !arhiva->Model()->FisaDupaUid(prima)->idLocal, 30000);
        QCOMPARE(inceputaDe(arhiva, prima), QStringLiteral("ana"));
        QVERIFY(alege(arhiva, prima));
        Click(arhiva->imgDeschide);
        QTRY_COMPARE(m_arhivare->UidCurent(), prima);
        // Opened, it is written here (and sent again as it is).
        QTRY_COMPARE_WITH_TIMEOUT(Programul().Trimitere().Stare(prima), StareTrimitere::PeServer, 30000);
    }

    // The program ends with its step just queued for the archive and the sender running: the
    // sender stops first, the writer then puts what is queued on the disk and closes the archive,
    // the session goes last. Nothing is lost: the evaluation is in the archive once the program
    // is gone, as it stood at its last step.
    void programulSeIncheieInOrdineaInversa()
    {
        CitesteChestionar(ModelTest::Evaluarea(), GasesteChestionar(CaiTest::Cale("VELMORA_BUILD_DIR", "/")));
        const QString cale = m_dir.filePath(QStringLiteral("r%1/arhiva.sqlite").arg(++m_rulari));
        QUuid uid;
        {
            Program program(ModelTest::Evaluarea());
            ArhivareEvaluare& arhivare = program.PornesteArhivarea();
            QCOMPARE(arhivare.Deschide(cale), QString());
            program.Sesiune().Configureaza(CitesteConexiune(m_server->conexiune(QStringLiteral("ana"))));
            std::optional<RezultatLogin> login;
            LogheazaInFundal(program, this, QString(), [&](RezultatLogin r, const QString&) { login = r; });
            QTRY_VERIFY_WITH_TIMEOUT(login.has_value(), 30000);
            QCOMPARE(*login, RezultatLogin::Reusit);
            // The login started the sending, as it does in the program.
            QVERIFY(program.Trimitere().Activa());
            ModelTest::Evaluarea().SeteazaPersoana(
                {QStringLiteral("Ultima"), QStringLiteral("Fisa"), QStringLiteral("7"),
                 QStringLiteral("Cluj"), kTipHandicap, QStringLiteral("Ionescu Maria"),
                 QStringLiteral("psiholog"), QStringLiteral("03.01.2027")});
            uid = arhivare.UidCurent();
            QVERIFY(!uid.isNull());
        }
        Arhiva arhiva(cale, OptiuniArhiva::Program());
        const QList<RandArhiva> randuri = arhiva.lista();
        const auto rand =
            std::find_if(randuri.cbegin(), randuri.cend(), [&](const RandArhiva& r) { return r.uid == uid; });
        QVERIFY(rand != randuri.cend());
        QCOMPARE(rand->nume, QStringLiteral("Ultima"));
        QCOMPARE(rand->tipHandicap, kTipHandicap);
    }
};

QTEST_MAIN(TestTrimitereProgram)
#include "test_trimitere_program.moc"
