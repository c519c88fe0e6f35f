#pragma once

// A real PostgreSQL 15 server for one test (tools/server-postgres-test.sh): its own
// cluster in a temporary folder, a private Unix socket for the superuser's set-up and
// 127.0.0.1 with TLS (a test certificate authority) and scram-sha-256 for everyone
// else. The database "velmora" belongs to the login "proprietar", who may create roles.
// The passwords are in a password file of the test's own (PGPASSFILE), never in a
// connection string. Stopped and removed when the object goes, a failed test too.

#include "CaiTest.h"
#include "archive/Arhiva.h"
#include "archive/server/ConexiunePostgres.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>
#include <stdexcept>

class ServerPostgres
{
public:
    static QString Bin(const QString& program)
    {
        return QStringLiteral("/usr/lib/postgresql/15/bin/") + program;
    }

    ServerPostgres() : m_dir(QDir::tempPath() + QStringLiteral("/velmora-pg-XXXXXX"))
    {
        m_dir.setAutoRemove(false); // the script removes it, the server's files being another user's
        const QByteArray port = script({QStringLiteral("start"), m_dir.path()}).trimmed();
        m_port = port.toInt();
        if (m_port <= 0)
            throw std::runtime_error("the test server did not start");
        m_pgpass = m_dir.path() + QStringLiteral("/pgpass");
        QFile(m_pgpass).open(QIODevice::WriteOnly);
        QFile::setPermissions(m_pgpass, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        qputenv("PGPASSFILE", QFile::encodeName(m_pgpass));
        // Nothing of the machine's own libpq settings.
        qunsetenv("PGSERVICE");
        qunsetenv("PGHOST");
        superuser(QStringLiteral("postgres"), QStringLiteral("CREATE ROLE proprietar LOGIN CREATEROLE"));
        superuser(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE velmora OWNER proprietar"));
        superuser(QStringLiteral("velmora"), QStringLiteral("ALTER SCHEMA public OWNER TO proprietar"));
        parola(QStringLiteral("proprietar"));
    }
    ~ServerPostgres()
    {
        try {
            script({QStringLiteral("remove"), m_dir.path()});
        } catch (const std::exception&) {
        }
    }
    ServerPostgres(const ServerPostgres&) = delete;
    ServerPostgres& operator=(const ServerPostgres&) = delete;

    QString folder() const { return m_dir.path(); }
    QString ca() const { return m_dir.path() + QStringLiteral("/ca.crt"); }
    int port() const { return m_port; }

    // The connection string of a login over TLS, the server's certificate checked.
    QString conexiune(const QString& rol, const QString& ca = QString(),
                      const QString& host = QStringLiteral("127.0.0.1")) const
    {
        return QStringLiteral("host=%1 hostaddr=127.0.0.1 port=%2 dbname=velmora user=%3 sslmode=verify-full "
                              "sslrootcert=%4")
            .arg(host)
            .arg(m_port)
            .arg(rol, ca.isEmpty() ? this->ca() : ca);
    }

    // The server's copy of an evaluation as rol (by default the service's coordinator, who
    // sees every row of it) reads it, with its versions when asked; nullopt when not there.
    std::optional<FisaArhivata> copie(const QUuid& uid, QList<VersiuneFisa>* versiuni = nullptr,
                                      const QString& rol = QStringLiteral("bogdan")) const
    {
        Arhiva server(std::make_unique<ConexiunePostgres>(conexiune(rol), ConexiunePostgres::Scop::Citire));
        for (const FisaArhivata& f : server.toate()) {
            if (f.uid != uid)
                continue;
            if (versiuni)
                *versiuni = server.versiuni(f.id);
            return f;
        }
        return std::nullopt;
    }

    // A login role with a password of its own, in the test's password file.
    void login(const QString& rol)
    {
        superuser(QStringLiteral("postgres"), QStringLiteral("CREATE ROLE %1 LOGIN").arg(rol));
        parola(rol);
    }

    // Runs sql as the superuser through the private socket; throws when it fails.
    QByteArray superuser(const QString& bd, const QString& sql)
    {
        QProcess p;
        p.start(Bin(QStringLiteral("psql")),
                {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-At"), QStringLiteral("-v"),
                 QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"),
                 m_dir.path() + QStringLiteral("/sock"), QStringLiteral("-p"), QString::number(m_port),
                 QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-d"), bd,
                 QStringLiteral("-c"), sql});
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            throw std::runtime_error("psql as the superuser failed: " +
                                     p.readAllStandardError().toStdString());
        return p.readAllStandardOutput();
    }

    struct Raspuns {
        bool reusit = false;
        QByteArray iesire;
        QByteArray erori;
    };
    // Runs the statements as the login rol over TLS, each -c in turn, stopping at the
    // first error.
    Raspuns psql(const QString& rol, const QStringList& comenzi) const
    {
        QStringList argumente{QStringLiteral("-X"),
                              QStringLiteral("-q"),
                              QStringLiteral("-At"),
                              QStringLiteral("-v"),
                              QStringLiteral("ON_ERROR_STOP=1"),
                              QStringLiteral("-d"),
                              conexiune(rol)};
        for (const QString& c : comenzi)
            argumente << QStringLiteral("-c") << c;
        QProcess p;
        p.start(Bin(QStringLiteral("psql")), argumente);
        Raspuns r;
        if (!p.waitForFinished(60000))
            return r;
        r.reusit = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        r.iesire = p.readAllStandardOutput().trimmed();
        r.erori = p.readAllStandardError();
        return r;
    }

    void opreste(const QString& mod) { script({QStringLiteral("stop"), m_dir.path(), mod}); }
    void porneste() { script({QStringLiteral("restart"), m_dir.path()}); }
    // The server hangs (its processes stopped), as a machine that froze: connections stay
    // open and nothing answers. Let go by dezgheata(), and when the object goes.
    void ingheata() { script({QStringLiteral("freeze"), m_dir.path()}); }
    void dezgheata() { script({QStringLiteral("thaw"), m_dir.path()}); }

private:
    void parola(const QString& rol)
    {
        const QString p = QStringLiteral("parola-%1").arg(rol);
        superuser(QStringLiteral("postgres"), QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(rol, p));
        QFile f(m_pgpass);
        f.open(QIODevice::Append);
        // Any database of the server: a test may make another beside velmora.
        f.write(QStringLiteral("*:%1:*:%2:%3\n").arg(m_port).arg(rol, p).toUtf8());
    }

    static QByteArray script(const QStringList& argumente)
    {
        QProcess p;
        p.start(CaiTest::Cale("VELMORA_SOURCE_DIR", "/tools/server-postgres-test.sh"), argumente);
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            throw std::runtime_error("tools/server-postgres-test.sh " + argumente.first().toStdString() +
                                     " failed: " + p.readAllStandardError().toStdString());
        return p.readAllStandardOutput();
    }

    QTemporaryDir m_dir;
    QString m_pgpass;
    int m_port = 0;
};
