#pragma once

#include "archive/records/ConexiuneArhiva.h"
#include "archive/records/ScriereParti.h"

// An evaluation's parts in a local file: a statement per section and per event, which a
// file runs without a round trip, and each section's answers in one statement.
class ScrierePartiSqlite final : public ScriereParti
{
public:
    explicit ScrierePartiSqlite(ConexiuneArhiva& conexiune) : m_c(conexiune) {}

    void scrieSectiunile(qint64 id, const QList<SectiuneArhivata>& sectiuni) override;
    void scrieRaspunsurile(qint64 id, const QList<QList<qint16>>& variante) override;
    void scrieEvenimentele(qint64 id, const QList<EvenimentFisa>& evenimente) override;

private:
    ConexiuneArhiva& m_c;
};
