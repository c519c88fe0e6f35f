#pragma once

#include "archive/records/FisaArhivata.h"

#include <QList>

// How an evaluation's own rows beyond its row of `fise` (its sections, their answers, its
// events) are written, in the transaction of its write: most of an evaluation's rows, and
// the part of a write whose cost differs most between the databases. One unit per kind of
// database (ScrierePartiSqlite, ScrierePartiPostgres), given by its connection
// (ConexiuneArhiva::scriereParti). Each adds the rows or writes over those of the same
// numbers; the rows the evaluation no longer has are FiseIntregi's to remove. Throws
// EroareArhiva.
class ScriereParti
{
public:
    virtual ~ScriereParti();
    ScriereParti(const ScriereParti&) = delete;
    ScriereParti& operator=(const ScriereParti&) = delete;

    virtual void scrieSectiunile(qint64 id, const QList<SectiuneArhivata>& sectiuni) = 0;
    // Each section's answers, in order, as variante[sectiune][intrebare].
    virtual void scrieRaspunsurile(qint64 id, const QList<QList<qint16>>& variante) = 0;
    virtual void scrieEvenimentele(qint64 id, const QList<EvenimentFisa>& evenimente) = 0;

protected:
    ScriereParti() = default;
};
