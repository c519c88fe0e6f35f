#include "archive/local/ConexiuneScurta.h"

#include <QAtomicInteger>
#include <QSqlError>

namespace
{

// Long enough for another copy of the program to finish any write of one evaluation,
// even on a slow disk.
constexpr int kAsteptareMs = 10000;

} // namespace

QString NumeConexiuneNoua()
{
    static QAtomicInteger<quint64> numar;
    return QStringLiteral("velmora-arhiva-%1").arg(numar.fetchAndAddRelaxed(1));
}

QString OptiuniConexiune(bool doarCitire)
{
    QString optiuni = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kAsteptareMs);
    if (doarCitire)
        optiuni += QStringLiteral(";QSQLITE_OPEN_READONLY");
    return optiuni;
}

ConexiuneScurta::ConexiuneScurta(const QString& cale, const QString& optiuni) : m_nume(NumeConexiuneNoua())
{
    m_bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nume);
    m_bd.setDatabaseName(cale);
    m_bd.setConnectOptions(optiuni);
}

ConexiuneScurta::~ConexiuneScurta()
{
    m_bd.close();
    m_bd = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_nume);
}

void ConexiuneScurta::deschide()
{
    if (!m_bd.open())
        throw m_bd.lastError();
}
