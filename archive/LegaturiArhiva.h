#pragma once

#include "archive/ConexiuneArhiva.h"

#include <QList>
#include <QUuid>
#include <optional>

// The links between a child's evaluations: each re-evaluation names by uid the one it
// follows. Made and taken away here, never closing a circle, and followed both ways.
// Any connection: the SQL is the common kind.
class LegaturiArhiva
{
public:
    explicit LegaturiArhiva(ConexiuneArhiva& conexiune) : m_c(conexiune) {}

    // As Arhiva::leaga, evaluariCopil and aceleasiNume.
    void leaga(qint64 id, qint64 anterioaraId);
    QList<qint64> evaluariCopil(qint64 id);
    QList<qint64> aceleasiNume(qint64 id);

private:
    std::optional<QUuid> uidFisei(qint64 id);
    QList<qint64> ordoneaza(QSqlQuery& q);

    ConexiuneArhiva& m_c;
};
