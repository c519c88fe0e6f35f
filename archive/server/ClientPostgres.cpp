/*
 * Owns a libpq connection and its results, so that each is freed with the object holding it. A
 * failed executa() leaves its SQLSTATE in the client for the caller to read; a later success does
 * not clear it, so it means something only right after a failure.
 */
#include "archive/server/ClientPostgres.h"

#include <libpq-fe.h>

namespace
{

// The server's notices are for its administrator, not the user's terminal.
void FaraMesaje(void*, const char*) {}

} // namespace

RezultatPostgres::~RezultatPostgres()
{
    PQclear(m_r);
}

RezultatPostgres& RezultatPostgres::operator=(RezultatPostgres&& altul) noexcept
{
    if (this != &altul) {
        // The result held so far is freed first; without the self-check, m_r would then keep a
        // freed pointer.
        PQclear(m_r);
        m_r = altul.m_r;
        altul.m_r = nullptr;
    }
    return *this;
}

bool RezultatPostgres::reusit() const
{
    if (!m_r)
        return false;
    switch (PQresultStatus(m_r)) {
    case PGRES_COMMAND_OK:
    case PGRES_TUPLES_OK:
    case PGRES_SINGLE_TUPLE:
    case PGRES_COPY_IN:
    case PGRES_PIPELINE_SYNC:
        return true;
    // Statements the server skips in an aborted pipeline end here too, so they count as failed.
    default:
        return false;
    }
}

QString RezultatPostgres::cod() const
{
    return m_r ? QString::fromLatin1(PQresultErrorField(m_r, PG_DIAG_SQLSTATE)) : QString();
}

ClientPostgres::ClientPostgres(const QString& conninfo, const QString& parola)
{
    // These byte arrays must outlive the connect call, because valori points into them.
    const QByteArray legatura = conninfo.toUtf8();
    const QByteArray secret = parola.toUtf8();
    // The string is expanded in place of dbname; what follows it overrides it.
    const char* const chei[] = {"dbname", "client_encoding", parola.isEmpty() ? nullptr : "password",
                                nullptr};
    // An empty password makes the third key null, which ends the list before secret is read.
    const char* const valori[] = {legatura.constData(), "UTF8", secret.constData(), nullptr};
    m_pg = PQconnectdbParams(chei, valori, 1);
    if (m_pg)
        PQsetNoticeProcessor(m_pg, FaraMesaje, nullptr);
}

ClientPostgres::~ClientPostgres()
{
    PQfinish(m_pg);
}

bool ClientPostgres::conectat() const
{
    return m_pg && PQstatus(m_pg) == CONNECTION_OK;
}

QString ClientPostgres::mesaj() const
{
    if (!m_pg)
        return QStringLiteral("libpq nu are memorie");
    return QString::fromUtf8(PQerrorMessage(m_pg)).section(QLatin1Char('\n'), 0, 0).trimmed();
}

bool ClientPostgres::executa(const QString& sql)
{
    const RezultatPostgres r(
        PQexecParams(m_pg, sql.toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0));
    if (r.reusit())
        return true;
    m_cod = r.cod();
    return false;
}

QByteArray ClientPostgres::numeNou()
{
    return "velmora_" + QByteArray::number(++m_numar);
}
