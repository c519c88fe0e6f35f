#include "archive/Arhiva.h"

#include "archive/ConexiuneSqlite.h"

Arhiva::Arhiva(const QString& cale, const OptiuniArhiva& optiuni)
    : Arhiva(std::make_unique<ConexiuneSqlite>(cale, optiuni))
{
}

Arhiva::Arhiva(std::unique_ptr<ConexiuneArhiva> conexiune)
    : m_conexiune(std::move(conexiune)), m_fise(*m_conexiune), m_lista(*m_conexiune), m_legaturi(*m_conexiune)
{
}

Arhiva::~Arhiva() = default;

std::optional<FisaArhivata> Arhiva::ultimaNeterminata(const QString& sha256Chestionar)
{
    const QList<qint64> iduri = m_fise.neterminate(sha256Chestionar);
    return iduri.isEmpty() ? std::nullopt : m_fise.citeste(iduri.first());
}
