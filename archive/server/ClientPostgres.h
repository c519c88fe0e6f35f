#pragma once

#include <QByteArray>
#include <QString>

struct pg_conn;
struct pg_result;

// A PGresult, cleared when it goes.
class RezultatPostgres
{
public:
    RezultatPostgres() = default;
    explicit RezultatPostgres(pg_result* r) : m_r(r) {}
    ~RezultatPostgres();
    RezultatPostgres(RezultatPostgres&& altul) noexcept : m_r(altul.m_r) { altul.m_r = nullptr; }
    RezultatPostgres& operator=(RezultatPostgres&& altul) noexcept;
    RezultatPostgres(const RezultatPostgres&) = delete;
    RezultatPostgres& operator=(const RezultatPostgres&) = delete;

    pg_result* get() const { return m_r; }
    explicit operator bool() const { return m_r != nullptr; }
    // Whether the statement ran (rows, none, a COPY begun); else its SQLSTATE is cod().
    bool reusit() const;
    // The SQLSTATE of a failed statement; empty when the connection itself failed.
    QString cod() const;

private:
    pg_result* m_r = nullptr;
};

// The connection to a PostgreSQL server through libpq itself, with the extended protocol:
// a statement's values always travel apart from its text, so that neither the server's
// activity view nor its statement log shows them. The server's notices are not printed.
// Used by one thread at a time.
class ClientPostgres
{
public:
    // Connects with a libpq connection string (keywords or URI) and, when not empty, a
    // password given apart from it. conectat() tells whether that worked.
    ClientPostgres(const QString& conninfo, const QString& parola);
    ~ClientPostgres();
    ClientPostgres(const ClientPostgres&) = delete;
    ClientPostgres& operator=(const ClientPostgres&) = delete;

    bool conectat() const;
    pg_conn* pg() const { return m_pg; }
    // libpq's last sentence about the connection (its first line), which names the server
    // and the reason, never a statement's values.
    QString mesaj() const;

    // Runs one statement that has no values (the schema's, a transaction's ends); false
    // when it failed, cod() telling why.
    bool executa(const QString& sql);
    // The SQLSTATE of the last failure through executa() or a statement of this client;
    // empty when the connection itself failed.
    const QString& cod() const { return m_cod; }
    void cod(const QString& cod) { m_cod = cod; }
    // A name for a statement prepared on this connection, never used before.
    QByteArray numeNou();

private:
    pg_conn* m_pg = nullptr;
    QString m_cod;
    quint64 m_numar = 0;
};
