#pragma once

#include "archive/ListaInFundal.h"
#include "archive/server/ConexiunePostgres.h"
#include "archive/server/SetariServer.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The one owner of this run's way to the service's shared archive: the settings of
// server.conf, the password typed at start (in memory only, for this run) and what came of
// the login. Connections to the server are made here, on the thread that asks for them
// (the sender's thread too); windows listen to stareSchimbata and redraw. The program (Program)
// owns the one of this run.
class SesiuneServer : public QObject
{
    Q_OBJECT
public:
    enum class Stare {
        Locala,      // no server.conf: the local archive only
        Configurata, // server.conf names a server; not logged in (yet)
        Conectata,   // logged in as Rol()
    };

    SesiuneServer();

    Stare StareCurenta() const;
    // The role the server knows us by, once connected.
    QString Rol() const;
    // Whether that role is its service's coordinator (who may correct every evaluation of it).
    bool Coordonator() const;
    std::optional<SetariServer> Setari() const;
    // The connection string of the settings, with a time limit for reaching the server.
    QString Conexiune() const;

    // Reads server.conf anew and forgets the login. Throws EroareArhiva when the file is
    // garbled or unreadable; the state is then Locala.
    void Incarca();
    // The settings just saved (or nothing, removed): a login to other settings is forgotten.
    void Configureaza(const std::optional<SetariServer>& setari);

    // What a login found: the role and whether it is its service's coordinator.
    struct Login {
        QString rol;
        bool coordonator = false;
    };
    // Logs in to conexiune with libpq's own password (parola empty) or the one typed, in any
    // thread, and ends the connection. Throws EroareAutentificare when the server refused the
    // login, EroareNeaccesibil when it was not reached, EroareArhiva for any other reason.
    static Login Incearca(const QString& conexiune, const QString& parola);
    // The login Incearca found for setari: kept with its password for this run, the state
    // Conectata. False, nothing changed, when the settings are no longer those.
    bool Conectata(const SetariServer& setari, const QString& parola, const Login& login);
    // What the settings' test found: the login's role, a password wanted (the server answered
    // and, TLS coming before the login, its certificate is the one expected), or why it failed.
    struct Proba {
        enum class Rezultat { Primit, CereParola, Esuata };
        Rezultat rezultat = Rezultat::Esuata;
        QString rol;   // Primit
        QString motiv; // Esuata
    };
    // Tries setari with libpq's own password only (Incearca), in any thread.
    static Proba Testeaza(const SetariServer& setari);

    // A new connection with the password of the login (the connection factory).
    std::unique_ptr<ConexiunePostgres> Conecteaza(ConexiunePostgres::Scop scop) const;
    using Conectare = std::function<std::unique_ptr<ConexiunePostgres>()>;
    // The same with the settings and the password of now, for work on another thread that may
    // outlive this session (the program's end leaves a thread waiting for a frozen server).
    Conectare ConectareDeAcum(ConexiunePostgres::Scop scop) const;
    // The reading of the service's shared archive's list (ListaServiciului) for a window's
    // ListaInFundal: over a connection that only reads, made with the settings and the password
    // of now.
    ListaInFundal::Citire CitireServiciu() const;

    // A server that was not reached is tried again, with parola, after a pause that starts at
    // prima and doubles up to maxima each time the try asked for (reincearca) does not reach
    // it either; as long as the same settings stay chosen and no login succeeds. The windows'
    // thread only.
    void ReincearcaMaiTarziu(const QString& parola, std::chrono::milliseconds prima,
                             std::chrono::milliseconds maxima);
    // The try asked for ended otherwise (refused, or a password wanted): no more tries.
    void OpresteReincercarea();

signals:
    void stareSchimbata();
    // Time for the login to be tried again with parola (ReincearcaMaiTarziu).
    void reincearca(const QString& parola);

private:
    void seteaza(Stare stare, const QString& rol, bool coordonator = false);
    void laReincercare();

    mutable QMutex m_mutex;
    std::optional<SetariServer> m_setari;
    QString m_parola;
    QString m_rol;
    bool m_coordonator = false;
    Stare m_stare = Stare::Locala;

    // The tries again of a server not reached (the windows' thread).
    QTimer m_reincercare;
    std::chrono::milliseconds m_pauza{0};
    QString m_parolaReincercarii;
    std::optional<SetariServer> m_setariReincercarii;
    bool m_reincercareInCurs = false;
};

// A connection string with time limits for reaching the server and for a connection whose
// server went away unseen (libpq's connect_timeout, keepalives, tcp_user_timeout), each
// unless it has its own.
QString CuTimpLimita(const QString& conexiune);
