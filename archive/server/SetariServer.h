#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// The service's shared archive as this user reaches it: a libpq connection string kept in
// Whether libpq would find a password in the connection string, in any form it reads:
// password= or sslpassword= in any quoting or spacing, the user:password@ of a postgresql:// or
// postgres:// address or its ?password= (its keys percent-encoded too), a value libpq expands as a
// connection string of its own, and another program's form that libpq would pass on inside a
// value (host=srv;Password=x, pwd=x). A text libpq can't read is looked through as it is.
bool AreParola(const QString& conexiune);
// The server as a message names it: its host (or service), port, database and user only, so that
// no other part of the connection string ever shows.
QString NumeServer(const QString& conexiune);

// $XDG_CONFIG_HOME/velmora/server.conf, written by an administrator or by the settings
// window. Never a password: that one is libpq's own (~/.pgpass) or typed at start and kept
// in memory only.
struct SetariServer {
    QString serviciu; // service=NAME of the user's pg_service.conf, kept as it is
    QString host;
    QString port;
    QString dbname;
    QString user;
    QString sslmode;
    QString sslrootcert;
    // The other libpq keys an administrator wrote (hostaddr, connect_timeout...), in their order.
    QList<QPair<QString, QString>> alte;

    bool operator==(const SetariServer&) const = default;
};

// libpq's TLS modes, the checked one first.
const QStringList& ModuriTls();

// Reads a connection string of keyword=value pairs, values bare or in single quotes with
// backslash escapes. Throws EroareArhiva with a clear sentence when the text is garbled or
// holds a password.
SetariServer CitesteConexiune(const QString& text);
// The connection string, each value quoted as libpq needs it.
QString ScrieConexiune(const SetariServer& setari);
// What is wrong with settings typed in a window, as a sentence; empty when nothing is.
QString VerificaSetari(const SetariServer& setari);

// Whether libpq would find a password in the connection string, in any form it reads:
// password= or sslpassword= in any quoting or spacing, the user:password@ of a postgresql:// or
// postgres:// address or its ?password= (its keys percent-encoded too), a value libpq expands as a
// connection string of its own, and another program's form that libpq would pass on inside a
// value (host=srv;Password=x, pwd=x). A text libpq can't read is looked through as it is.
bool AreParola(const QString& conexiune);
// The server as a message names it: its host (or service), port, database and user only, so that
// no other part of the connection string ever shows.
QString NumeServer(const QString& conexiune);

// $XDG_CONFIG_HOME/velmora/server.conf (normally ~/.config/velmora/server.conf).
QString CaleSetariServer();
// The settings of the file; nothing when there is no file (the local archive only).
// Throws EroareArhiva naming the file when it can't be read or is garbled.
std::optional<SetariServer> IncarcaSetariServer();
// Writes the file whole or not at all, 0600 in a 0700 folder. Throws EroareArhiva.
void SalveazaSetariServer(const SetariServer& setari);
// Removes the file (nothing when it is missing). Throws EroareArhiva.
void StergeSetariServer();
