#pragma once

#include <QSqlDatabase>
#include <QString>

// A name no other connection of the process has, so that threads never share one.
QString NumeConexiuneNoua();
// The options of every Qt SQL connection to the archive's file: another program's write lock
// waited for up to 10 s, and only reading when doarCitire.
QString OptiuniConexiune(bool doarCitire);

// A Qt SQL connection of its own to one file, for one piece of work: closed and taken out of
// Qt's list of connections with the object, so that nothing keeps the file open after it.
class ConexiuneScurta
{
public:
    // Not opened yet: the caller opens it (deschide() or bd().open()).
    ConexiuneScurta(const QString& cale, const QString& optiuni);
    ~ConexiuneScurta();
    ConexiuneScurta(const ConexiuneScurta&) = delete;
    ConexiuneScurta& operator=(const ConexiuneScurta&) = delete;

    // Throws the QSqlError of a connection that can't be opened.
    void deschide();
    QSqlDatabase& bd() { return m_bd; }

private:
    QString m_nume;
    QSqlDatabase m_bd;
};
