#pragma once

#include "archive/records/ConexiuneArhiva.h"
#include "archive/records/ScriereParti.h"

// An evaluation's parts on a server: each kind of row in one statement, so that a write
// waits for the network once per kind rather than once per row.
class ScrierePartiPostgres final : public ScriereParti
{
public:
    explicit ScrierePartiPostgres(ConexiuneArhiva& conexiune) : m_c(conexiune) {}

    void scrieSectiunile(qint64 id, const QList<SectiuneArhivata>& sectiuni) override;
    void scrieRaspunsurile(qint64 id, const QList<QList<qint16>>& variante) override;
    void scrieEvenimentele(qint64 id, const QList<EvenimentFisa>& evenimente) override;

private:
    ConexiuneArhiva& m_c;
};
