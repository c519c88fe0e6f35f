// The local archive sent to the service's server (TrimitereServer) on a real PostgreSQL 15
// server (ServerPostgres): the steps arrive, the server stopped and started again under
// the sender, a writer killed before sending, conflicts with a colleague's correction and
// their two resolutions, the roles the server refuses, an archive never sent, the marks written
// through the program's writer.

#include "CaiTest.h"
#include "FiseArhiva.h"
#include "ServerPostgres.h"
#include "archive/Arhiva.h"
#include "archive/ArhivaInFundal.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/EvidentaTrimiteri.h"
#include "archive/server/ConexiunePostgres.h"
#include "archive/server/LucrariServer.h"
#include "archive/sync/FiseServiciu.h"
#include "archive/sync/TrimitereServer.h"
#include "questionnaire/ChestionarJson.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <memory>

using namespace std::chrono_literals;

namespace
{

// Short pauses, so that a retry comes within the test's waits.
const TrimitereServer::Pauze kPauze{100ms, 400ms, 200ms};

FisaArhivata FaraId(FisaArhivata f)
{
    f.id = 0;
    return f;
}

} // namespace

class TestTrimitereServer : public QObject
{
    Q_OBJECT

private:
    // The senders' count for the end, as the program's start keeps one.
    LucrariServer m_lucrari;
    std::unique_ptr<ServerPostgres> m_server;
    QTemporaryDir m_lucru;
    int m_arhive = 0;

    QString arhivaNoua() { return m_lucru.filePath(QStringLiteral("arhiva-%1.sqlite").arg(++m_arhive)); }

    std::unique_ptr<TrimitereServer> trimitere(const QString& cale, const QString& rol)
    {
        const QString conexiune = m_server->conexiune(rol);
        return std::make_unique<TrimitereServer>(
            m_lucrari, cale,
            [conexiune] {
                return std::make_unique<ConexiunePostgres>(conexiune, ConexiunePostgres::Scop::Scriere);
            },
            kPauze);
    }

    // The server's copy as the service's coordinator sees it (every row of the service).
    std::optional<FisaArhivata> peServer(const QUuid& uid, QList<VersiuneFisa>* versiuni = nullptr)
    {
        return m_server->copie(uid, versiuni);
    }

    // Waits until the sender says uid reached stare (since spy was last cleared).
    static bool asteapta(QSignalSpy& spy, const QUuid& uid, StareTrimitere stare, int ms = 30000)
    {
        QElapsedTimer ceas;
        ceas.start();
        for (;;) {
            for (const QList<QVariant>& semnal : spy)
                if (semnal[0].toUuid() == uid && semnal[1].value<StareTrimitere>() == stare)
                    return true;
            if (ceas.elapsed() > ms)
                return false;
            spy.wait(100);
        }
    }

    // An evaluation written by ana and on the server; its local archive's path.
    QString trimisaDeAna(FisaArhivata& fisa)
    {
        const QString cale = arhivaNoua();
        {
            Arhiva locala(cale, OptiuniArhiva::Program());
            locala.scrie(fisa);
        }
        auto t = trimitere(cale, QStringLiteral("ana"));
        QSignalSpy stari(t.get(), &TrimitereServer::stareSchimbata);
        if (!asteapta(stari, fisa.uid, StareTrimitere::PeServer))
            return QString();
        return cale;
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
        ConexiunePostgres proprietar(m_server->conexiune(QStringLiteral("proprietar")),
                                     ConexiunePostgres::Scop::Init);
        proprietar.initializeaza();
        proprietar.adaugaInServiciu(QStringLiteral("ana"), QStringLiteral("sec-brasov"), false);
        proprietar.adaugaInServiciu(QStringLiteral("dan"), QStringLiteral("sec-brasov"), false);
        proprietar.adaugaInServiciu(QStringLiteral("bogdan"), QStringLiteral("sec-brasov"), true);
        proprietar.adaugaInServiciu(QStringLiteral("carmen"), QStringLiteral("sec-cluj"), false);
    }

    void textele()
    {
        QCOMPARE(TextStareTrimitere(StareTrimitere::PeServer), QStringLiteral("pe server"));
        QCOMPARE(TextStareTrimitere(StareTrimitere::Netrimisa), QStringLiteral("netrimisa"));
        QCOMPARE(TextStareTrimitere(StareTrimitere::InConflict), QStringLiteral("in conflict"));
    }

    // Written step by step here, with versions and a link: the server ends with each
    // evaluation whole, the link and the versions too; a later step follows at the nudge.
    void pasiiAjungPeServer()
    {
        const QString cale = arhivaNoua();
        Arhiva locala(cale, OptiuniArhiva::Program());
        FisaArhivata prima = FiseArhiva::Completa(QStringLiteral("Prima"));
        prima.id = 0;
        locala.scrie(prima, true);
        FisaArhivata fisa = FiseArhiva::Completa(QStringLiteral("A doua"));
        fisa.id = 0;
        fisa.anterioara = prima.uid;
        for (int pas = 0; pas < 5; ++pas) {
            FiseArhiva::Pas(fisa, pas);
            locala.scrie(fisa, pas == 4);
        }
        auto t = trimitere(cale, QStringLiteral("ana"));
        QSignalSpy stari(t.get(), &TrimitereServer::stareSchimbata);
        QVERIFY(asteapta(stari, fisa.uid, StareTrimitere::PeServer));
        QVERIFY(asteapta(stari, prima.uid, StareTrimitere::PeServer));
        QList<VersiuneFisa> versiuni;
        QCOMPARE(FaraId(peServer(fisa.uid, &versiuni).value()), FaraId(fisa));
        QCOMPARE(peServer(fisa.uid)->anterioara, prima.uid);
        QCOMPARE(versiuni.size(), 1);
        QCOMPARE(FaraId(versiuni[0].continut), FaraId(fisa));
        QCOMPARE(locala.stareTrimitere(fisa.uid), StareTrimitere::PeServer);

        stari.clear();
        FiseArhiva::Pas(fisa, 5);
        locala.scrie(fisa);
        QCOMPARE(locala.stareTrimitere(fisa.uid), StareTrimitere::Netrimisa);
        t->trimiteAcum();
        QVERIFY(asteapta(stari, fisa.uid, StareTrimitere::PeServer));
        QCOMPARE(FaraId(peServer(fisa.uid).value()), FaraId(fisa));
        QCOMPARE(locala.stariTrimitere(),
                 (std::map<QUuid, StareTrimitere>{{prima.uid, StareTrimitere::PeServer},
                                                  {fisa.uid, StareTrimitere::PeServer}}));
    }

    // The server goes away under the sender: the writes here go on, the evaluation is
    // "netrimisa"; once the server is back the sender sends it of itself.
    void serverOpritApoiPornit_data()
    {
        QTest::addColumn<QString>("mod");
        QTest::newRow("oprit cu grija") << QStringLiteral("fast");
        QTest::newRow("oprit brusc") << QStringLiteral("immediate");
    }
    void serverOpritApoiPornit()
    {
        QFETCH(QString, mod);
        FisaArhivata fisa = FiseArhiva::Completa(QStringLiteral("Oprit"));
        fisa.id = 0;
        const QString cale = arhivaNoua();
        Arhiva locala(cale, OptiuniArhiva::Program());
        locala.scrie(fisa);
        auto t = trimitere(cale, QStringLiteral("ana"));
        QSignalSpy stari(t.get(), &TrimitereServer::stareSchimbata);
        QSignalSpy acces(t.get(), &TrimitereServer::accesLaServer);
        QVERIFY(asteapta(stari, fisa.uid, StareTrimitere::PeServer));

        m_server->opreste(mod);
        stari.clear();
        for (int pas = 0; pas < 20; ++pas) {
            FiseArhiva::Pas(fisa, pas);
            locala.scrie(fisa);
            t->trimiteAcum();
        }
        QCOMPARE(locala.stareTrimitere(fisa.uid), StareTrimitere::Netrimisa);
        QVERIFY(asteapta(stari, fisa.uid, StareTrimitere::Netrimisa));
        QTRY_VERIFY_WITH_TIMEOUT(!acces.isEmpty() && !acces.last()[0].toBool(), 30000);
        QVERIFY(!acces.last()[1].toString().isEmpty());

        m_server->porneste();
        QVERIFY(asteapta(stari, fisa.uid, StareTrimitere::PeServer));
        QVERIFY(acces.last()[0].toBool());
        QCOMPARE(FaraId(peServer(fisa.uid).value()), FaraId(fisa));
        QCOMPARE(locala.stareTrimitere(fisa.uid), StareTrimitere::PeServer);
    }

    // A program that ends while its sender waits for a frozen server (its processes stopped:
    // the connection open, nothing answering) ends within 2 s, normally; the evaluation stays
    // marked in its file and the next sender sends it once the server answers.
    void sfarsitulNuAsteaptaServerul()
    {
        const QString cale = arhivaNoua();
        m_server->ingheata();
        // Let go whatever comes of the case: the next ones need the server.
        const std::unique_ptr<ServerPostgres, void (*)(ServerPostgres*)> dezghetat(
            m_server.get(), [](ServerPostgres* s) { s->dezgheata(); });
        QProcess program;
        program.start(CaiTest::Cale("VELMORA_SFARSIT_SERVER_EXE"),
                      {cale, m_server->conexiune(QStringLiteral("ana"))});
        QVERIFY(program.waitForStarted());
        // The sender is connecting to the frozen server.
        QByteArray iesire;
        QVERIFY(QTest::qWaitFor(
            [&] {
                iesire += program.readAllStandardOutput();
                return iesire.contains("conectare");
            },
            30000));
        QElapsedTimer ceas;
        ceas.start();
        program.closeWriteChannel();
        const bool incheiat = program.waitForFinished(10000);
        const qint64 durata = ceas.elapsed();
        m_server->dezgheata();
        QVERIFY(incheiat);
        QVERIFY2(durata < 2000, qPrintable(QString::number(durata)));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QUuid uid;
        {
            Arhiva locala(cale, OptiuniArhiva::Citire());
            const QList<FisaArhivata> fise = locala.toate();
            QCOMPARE(fise.size(), 1);
            uid = fise.first().uid;
            QCOMPARE(locala.stareTrimitere(uid), StareTrimitere::Netrimisa);
        }
        auto t = trimitere(cale, QStringLiteral("ana"));
        QSignalSpy stari(t.get(), &TrimitereServer::stareSchimbata);
        QVERIFY(asteapta(stari, uid, StareTrimitere::PeServer));
        QCOMPARE(peServer(uid).value().nume, QStringLiteral("LaSfarsit"));
    }

    // Given the program's writer, the sender writes its marks through it, in its queue: held
    // behind a write the writer is busy with, the evaluation reaches the server but its mark here
    // waits, and comes once the writer is free.
    void marcajulPrinScriitor()
    {
        const QString cale = arhivaNoua();
        FisaArhivata fisa = FaraId(FiseArhiva::Completa(QStringLiteral("Prin scriitor")));
        {
            Arhiva locala(cale, OptiuniArhiva::Program());
            locala.scrie(fisa);
            EvidentaTrimiteri(locala.conexiune()).incepe();
        }
        const auto stareAici = [&] {
            return Arhiva(cale, OptiuniArhiva::Citire()).stariTrimitere()[fisa.uid];
        };
        ArhivaInFundal scriitor;
        scriitor.deschide(cale, OptiuniArhiva::Program());
        QSemaphore poarta;
        const auto deschisa = qScopeGuard([&] { poarta.release(); });
        scriitor.apoi([&] { poarta.acquire(); });
        const QString conexiune = m_server->conexiune(QStringLiteral("ana"));
        auto t = std::make_unique<TrimitereServer>(
            m_lucrari, cale,
            [conexiune] {
                return std::make_unique<ConexiunePostgres>(conexiune, ConexiunePostgres::Scop::Scriere);
            },
            kPauze, scriitor.scriereDinAltFir());
        QSignalSpy stari(t.get(), &TrimitereServer::stareSchimbata);
        QTRY_VERIFY_WITH_TIMEOUT(peServer(fisa.uid).has_value(), 30000);
        QCOMPARE(stareAici(), StareTrimitere::Netrimisa);
        poarta.release();
        QVERIFY(asteapta(stari, fisa.uid, StareTrimitere::PeServer));
        QCOMPARE(stareAici(), StareTrimitere::PeServer);
    }

    // A program killed in the middle of its steps, before anything was sent: the mark
    // is in the file, and the next sender on it sends the last step written.
    void ucisInainteDeTrimitere()
    {
        const QString cale = arhivaNoua();
        {
            Arhiva locala(cale, OptiuniArhiva::Program());
            FisaArhivata alta = FiseArhiva::Completa(QStringLiteral("Dinainte"));
            alta.id = 0;
            locala.scrie(alta);
            auto t = trimitere(cale, QStringLiteral("ana"));
            QSignalSpy stari(t.get(), &TrimitereServer::stareSchimbata);
            QVERIFY(asteapta(stari, alta.uid, StareTrimitere::PeServer));
        }
        const QUuid uid = QUuid::createUuid();
        QProcess scriitor;
        scriitor.start(CaiTest::Cale("VELMORA_SCRIITOR_NEOPRIT_EXE"),
                       {cale, uid.toString(QUuid::WithoutBraces)});
        QVERIFY(scriitor.waitForStarted());
        int pasi = 0;
        while (pasi < 30 && scriitor.waitForReadyRead(30000))
            while (scriitor.canReadLine())
                pasi = scriitor.readLine().trimmed().toInt() + 1;
        QVERIFY(pasi >= 30);
        ::kill(pid_t(scriitor.processId()), SIGKILL);
        QVERIFY(scriitor.waitForFinished(30000));
        QCOMPARE(scriitor.exitStatus(), QProcess::CrashExit);

        Arhiva locala(cale, OptiuniArhiva::Program());
        QCOMPARE(locala.stareTrimitere(uid), StareTrimitere::Netrimisa);
        FisaArhivata scrisa;
        for (const FisaArhivata& f : locala.toate())
            if (f.uid == uid)
                scrisa = f;
        QVERIFY(!peServer(uid));
        auto t = trimitere(cale, QStringLiteral("ana"));
        QSignalSpy stari(t.get(), &TrimitereServer::stareSchimbata);
        QVERIFY(asteapta(stari, uid, StareTrimitere::PeServer));
        QCOMPARE(FaraId(peServer(uid).value()), FaraId(scrisa));
    }

    // Closing the program in the middle of a long first round does not wait for the rest:
    // the next start sends it.
    void inchisInMijloculRundei()
    {
        const QString cale = arhivaNoua();
        Arhiva locala(cale, OptiuniArhiva::Program());
        QList<FisaArhivata> fise;
        for (int i = 0; i < 200; ++i) {
            FisaArhivata f = FiseArhiva::Completa(QStringLiteral("Runda%1").arg(i));
            f.id = 0;
            fise.append(f);
        }
        QCOMPARE(locala.importa(fise).adaugate.size(), fise.size());
        auto t = trimitere(cale, QStringLiteral("ana"));
        QSignalSpy stari(t.get(), &TrimitereServer::stareSchimbata);
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(stari.cbegin(), stari.cend(),
                                             [](const QList<QVariant>& s) {
                                                 return s[1].value<StareTrimitere>() ==
                                                        StareTrimitere::PeServer;
                                             }),
                                 30000);
        t.reset();
        const auto peServer = [&] {
            int n = 0;
            for (const auto& [uid, stare] : locala.stariTrimitere())
                n += stare == StareTrimitere::PeServer;
            return n;
        };
        QVERIFY2(peServer() < fise.size(), qPrintable(QString::number(peServer())));

        t = trimitere(cale, QStringLiteral("ana"));
        QSignalSpy runde(t.get(), &TrimitereServer::runda);
        QTRY_VERIFY_WITH_TIMEOUT(!runde.isEmpty() && runde.last()[0].toInt() == 0, 120000);
        QCOMPARE(peServer(), fise.size());
    }

    // The coordinator corrected the evaluation on the server while it changed here too:
    // neither overwrites the other, both can be read, and either choice keeps the other
    // copy as a version.
    void conflict_data()
    {
        QTest::addColumn<bool>("pastreazaLocala");
        QTest::newRow("pastreaza copia de aici") << true;
        QTest::newRow("pastreaza copia de pe server") << false;
    }
    void conflict()
    {
        QFETCH(bool, pastreazaLocala);
        FisaArhivata fisa = FiseArhiva::Completa(QStringLiteral("Conflict"));
        fisa.id = 0;
        const QString cale = trimisaDeAna(fisa);
        QVERIFY(!cale.isEmpty());

        FisaArhivata corectata;
        {
            Arhiva server(std::make_unique<ConexiunePostgres>(m_server->conexiune(QStringLiteral("bogdan")),
                                                              ConexiunePostgres::Scop::Scriere));
            corectata = peServer(fisa.uid).value();
            server.citeste(corectata.id);
            corectata.tipHandicap = QStringLiteral("corectat de coordonator");
            server.scrie(corectata);
        }
        Arhiva locala(cale, OptiuniArhiva::Program());
        FiseArhiva::Pas(fisa, 7);
        fisa.varsta = QStringLiteral("9 ani");
        locala.scrie(fisa);

        auto t = trimitere(cale, QStringLiteral("ana"));
        QSignalSpy stari(t.get(), &TrimitereServer::stareSchimbata);
        QVERIFY(asteapta(stari, fisa.uid, StareTrimitere::InConflict));
        QCOMPARE(locala.stareTrimitere(fisa.uid), StareTrimitere::InConflict);
        QCOMPARE(FaraId(peServer(fisa.uid).value()), FaraId(corectata));
        const auto copii = TrimitereServer::CitesteCopiile(cale, fisa.uid);
        QVERIFY(copii);
        QCOMPARE(FaraId(copii->locala), FaraId(fisa));
        QCOMPARE(FaraId(copii->server), FaraId(corectata));
        // Still in conflict at the next nudges: nothing is sent over it.
        t->trimiteAcum();
        QSignalSpy runde(t.get(), &TrimitereServer::runda);
        QVERIFY(runde.wait(10000));
        QCOMPARE(FaraId(peServer(fisa.uid).value()), FaraId(corectata));

        stari.clear();
        if (pastreazaLocala)
            t->pastreazaLocala(fisa.uid);
        else
            t->pastreazaServer(fisa.uid);
        QVERIFY(asteapta(stari, fisa.uid, StareTrimitere::PeServer));
        const FisaArhivata pastrata = pastreazaLocala ? fisa : corectata;
        const FisaArhivata lasata = pastreazaLocala ? corectata : fisa;
        QList<VersiuneFisa> versiuniServer;
        QCOMPARE(FaraId(peServer(fisa.uid, &versiuniServer).value()), FaraId(pastrata));
        const FisaArhivata aici = locala.citeste(fisa.id).value();
        QCOMPARE(FaraId(aici), FaraId(pastrata));
        const QList<VersiuneFisa> versiuni = pastreazaLocala ? versiuniServer : locala.versiuni(fisa.id);
        QVERIFY(!versiuni.isEmpty());
        QCOMPARE(FaraId(versiuni.last().continut), FaraId(lasata));
        QVERIFY(!TrimitereServer::CitesteCopiile(cale, fisa.uid));

        // The evaluation goes on from the copy kept, and its next step is sent as usual.
        stari.clear();
        FisaArhivata urmatoarea = aici;
        FiseArhiva::Pas(urmatoarea, 11);
        locala.scrie(urmatoarea);
        t->trimiteAcum();
        QVERIFY(asteapta(stari, fisa.uid, StareTrimitere::PeServer));
        QCOMPARE(FaraId(peServer(fisa.uid).value()), FaraId(urmatoarea));
    }

    // What the local archive keeps only as the server's copy: sent and not changed since.
    // Deleted here it stays on the server, and AduceDeLaServer brings it back whole, on the
    // server at its revision again, so that the next step here goes over it; brought twice,
    // it is there once. One changed here and not sent yet is never the server's copy.
    void copiaServerului()
    {
        FisaArhivata trimisa = FiseArhiva::Completa(QStringLiteral("Trimisa"));
        trimisa.id = 0;
        const QString cale = trimisaDeAna(trimisa);
        QVERIFY(!cale.isEmpty());
        Arhiva locala(cale, OptiuniArhiva::Program());
        FisaArhivata netrimisa = FiseArhiva::Completa(QStringLiteral("Netrimisa"));
        netrimisa.id = 0;
        locala.scrie(netrimisa);
        QCOMPARE(locala.copiiAleServerului(), (QHash<qint64, QUuid>{{trimisa.id, trimisa.uid}}));

        locala.sterge({trimisa.id});
        QVERIFY(locala.copiiAleServerului().isEmpty());
        QCOMPARE(locala.stareTrimitere(netrimisa.uid), StareTrimitere::Netrimisa);
        const std::optional<FisaArhivata> server = peServer(trimisa.uid);
        QVERIFY(server);
        ConexiunePostgres ana(m_server->conexiune(QStringLiteral("ana")), ConexiunePostgres::Scop::Citire);
        const std::optional<qint64> adusa = AduceDeLaServer(ana, cale, server->id);
        QVERIFY(adusa);
        QCOMPARE(AduceDeLaServer(ana, cale, server->id), adusa);
        // Kept closed here, not to be offered at the next start.
        FisaArhivata adusaCumEste = trimisa;
        adusaCumEste.inchisa = true;
        QCOMPARE(FaraId(locala.citeste(*adusa).value()), FaraId(adusaCumEste));
        QCOMPARE(locala.stareTrimitere(trimisa.uid), StareTrimitere::PeServer);
        QCOMPARE(locala.copiiAleServerului().value(*adusa), trimisa.uid);
        // Another service's evaluation is not there for ana: nothing is brought.
        {
            ConexiunePostgres carmen(m_server->conexiune(QStringLiteral("carmen")),
                                     ConexiunePostgres::Scop::Citire);
            QVERIFY(!AduceDeLaServer(carmen, arhivaNoua(), server->id));
        }

        FisaArhivata urmatoarea = locala.citeste(*adusa).value();
        FiseArhiva::Pas(urmatoarea, 5);
        locala.scrie(urmatoarea);
        auto t = trimitere(cale, QStringLiteral("ana"));
        QSignalSpy stari(t.get(), &TrimitereServer::stareSchimbata);
        QVERIFY(asteapta(stari, netrimisa.uid, StareTrimitere::PeServer));
        QTRY_COMPARE_WITH_TIMEOUT(locala.stareTrimitere(trimisa.uid), StareTrimitere::PeServer, 30000);
        QCOMPARE(FaraId(peServer(trimisa.uid).value()), FaraId(urmatoarea));
        QCOMPARE(peServer(trimisa.uid)->id, server->id);
    }

    // An evaluation the server will not take from this role: a colleague's (dan changing
    // ana's copy) or another service's (carmen with a copy of it). Reported once, still
    // "netrimisa", not tried again at each round, the server's copy untouched.
    // An edition this file keeps under another's name (an older program brought it unchecked
    // from a server): the evaluation is sent without it, and the server, which would refuse
    // the false one, never holds it.
    void editieFalsaNetrimisa()
    {
        const QString cale = arhivaNoua();
        FisaArhivata fisa = FiseArhiva::Completa(QStringLiteral("Editie falsa"));
        fisa.id = 0;
        fisa.sha256Chestionar = FiseArhiva::Sha256("editia adevarata");
        {
            Arhiva locala(cale, OptiuniArhiva::Program());
            locala.scrie(fisa);
        }
        {
            QSqlDatabase bd =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("editie-falsa"));
            bd.setDatabaseName(cale);
            QVERIFY(bd.open());
            QSqlQuery q(bd);
            q.prepare(QStringLiteral("INSERT INTO chestionare (sha256, continut, adaugat) VALUES (?, ?, ?)"));
            q.addBindValue(fisa.sha256Chestionar);
            q.addBindValue(QByteArray("nu este chestionarul"));
            q.addBindValue(QStringLiteral("2026-01-01T00:00:00.000Z"));
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("editie-falsa"));
        auto t = trimitere(cale, QStringLiteral("ana"));
        QSignalSpy stari(t.get(), &TrimitereServer::stareSchimbata);
        QVERIFY(asteapta(stari, fisa.uid, StareTrimitere::PeServer));
        QCOMPARE(FaraId(peServer(fisa.uid).value()), FaraId(fisa));
        QCOMPARE(m_server
                     ->superuser(QStringLiteral("velmora"),
                                 QStringLiteral("SELECT count(*) FROM chestionare WHERE sha256 = '%1'")
                                     .arg(fisa.sha256Chestionar))
                     .trimmed(),
                 QByteArray("0"));
    }

    void rolRefuzat_data()
    {
        QTest::addColumn<QString>("rol");
        QTest::addColumn<bool>("schimbataAici");
        QTest::addColumn<QString>("motiv");
        QTest::newRow("colegul din serviciu") << QStringLiteral("dan") << true << QStringLiteral("dreptul");
        QTest::newRow("alt serviciu") << QStringLiteral("carmen") << false << QStringLiteral("exista deja");
    }
    void rolRefuzat()
    {
        QFETCH(QString, rol);
        QFETCH(bool, schimbataAici);
        QFETCH(QString, motiv);
        FisaArhivata fisa = FiseArhiva::Completa(QStringLiteral("Refuzata"));
        fisa.id = 0;
        QVERIFY(!trimisaDeAna(fisa).isEmpty());
        const FisaArhivata peServerInainte = peServer(fisa.uid).value();

        const QString cale = arhivaNoua();
        Arhiva locala(cale, OptiuniArhiva::Program());
        QCOMPARE(locala.importa({fisa}).adaugate.size(), 1);
        FisaArhivata copie = locala.toate().value(0);
        auto t = trimitere(cale, rol);
        QSignalSpy stari(t.get(), &TrimitereServer::stareSchimbata);
        QSignalSpy refuzuri(t.get(), &TrimitereServer::refuzata);
        QSignalSpy runde(t.get(), &TrimitereServer::runda);
        if (schimbataAici) {
            // The same as the server's: taken as sent.
            QVERIFY(asteapta(stari, fisa.uid, StareTrimitere::PeServer));
            FiseArhiva::Pas(copie, 3);
            locala.scrie(copie);
            t->trimiteAcum();
        }
        QTRY_COMPARE_WITH_TIMEOUT(refuzuri.size(), 1, 30000);
        QCOMPARE(refuzuri[0][0].toUuid(), fisa.uid);
        const QString mesaj = refuzuri[0][1].toString();
        QVERIFY2(mesaj.startsWith(QLatin1String("Fisa nu a fost trimisa la server")), qPrintable(mesaj));
        QVERIFY2(mesaj.contains(motiv), qPrintable(mesaj));
        // Several rounds later (a round each 200 ms and at each nudge), no new attempt.
        runde.clear();
        for (int i = 0; i < 5; ++i)
            t->trimiteAcum();
        QTRY_VERIFY_WITH_TIMEOUT(runde.size() >= 8, 30000);
        QCOMPARE(refuzuri.size(), 1);
        QCOMPARE(locala.stareTrimitere(fisa.uid), StareTrimitere::Netrimisa);
        QCOMPARE(peServer(fisa.uid).value(), peServerInainte);
    }

    // An evaluation of an edition read from sheets of past years is not sent: the server can't
    // keep the mark that says its results are the printed ones. It is refused once, saying why,
    // and stays here alone; the others are sent.
    void editieDinFiseNetrimisa()
    {
        ChestionarArhivat editie;
        QString eroare;
        QVERIFY(CodificaChestionar(
            {{QStringLiteral("JOC"),
              {{QStringLiteral("Se joaca?"), {{QStringLiteral("Nu"), 0}, {QStringLiteral("Da"), 0}}}}}},
            editie.octeti, eroare));
        editie.sha256 = FiseArhiva::Sha256(editie.octeti);
        editie.adaugat = QDateTime::currentDateTimeUtc();
        editie.dinFise = true;
        FisaArhivata veche = FiseArhiva::Completa(QStringLiteral("Din fisa veche"));
        veche.id = 0;
        veche.sha256Chestionar = editie.sha256;
        FisaArhivata alta = FiseArhiva::Completa(QStringLiteral("Alta"));
        alta.id = 0;
        const QString cale = arhivaNoua();
        Arhiva locala(cale, OptiuniArhiva::Program());
        QCOMPARE(locala.importa({veche, alta}, {editie}).adaugate.size(), 2);

        auto t = trimitere(cale, QStringLiteral("ana"));
        QSignalSpy stari(t.get(), &TrimitereServer::stareSchimbata);
        QSignalSpy refuzuri(t.get(), &TrimitereServer::refuzata);
        QVERIFY(asteapta(stari, alta.uid, StareTrimitere::PeServer));
        QTRY_COMPARE_WITH_TIMEOUT(refuzuri.size(), 1, 30000);
        QCOMPARE(refuzuri[0][0].toUuid(), veche.uid);
        const QString mesaj = refuzuri[0][1].toString();
        QVERIFY2(mesaj.startsWith(QLatin1String("Fisa nu a fost trimisa la server: a fost adusa dintr-o fisa "
                                                "veche")),
                 qPrintable(mesaj));
        QCOMPARE(locala.stareTrimitere(veche.uid), StareTrimitere::Netrimisa);
        QVERIFY(!peServer(veche.uid));
        QCOMPARE(
            m_server
                ->superuser(
                    QStringLiteral("velmora"),
                    QStringLiteral("SELECT count(*) FROM chestionare WHERE sha256 = '%1'").arg(editie.sha256))
                .trimmed(),
            QByteArray("0"));
    }

    // An archive no sender was started on marks nothing: no state, no row kept.
    void faraServerNimicMarcat()
    {
        const QString cale = arhivaNoua();
        FisaArhivata fisa = FiseArhiva::Completa(QStringLiteral("Locala"));
        fisa.id = 0;
        {
            Arhiva locala(cale, OptiuniArhiva::Program());
            for (int pas = 0; pas < 3; ++pas) {
                FiseArhiva::Pas(fisa, pas);
                locala.scrie(fisa, true);
            }
            QCOMPARE(locala.stareTrimitere(fisa.uid), std::nullopt);
            QVERIFY(locala.stariTrimitere().empty());
        }
        {
            QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("citire"));
            bd.setDatabaseName(cale);
            QVERIFY(bd.open());
            QSqlQuery q(bd);
            QVERIFY(q.exec(QStringLiteral("SELECT (SELECT count(*) FROM trimiteri), (SELECT count(*) FROM "
                                          "trimitere)")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 0);
            QCOMPARE(q.value(1).toInt(), 0);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("citire"));
    }
};

QTEST_GUILESS_MAIN(TestTrimitereServer)
#include "test_trimitere_server.moc"
