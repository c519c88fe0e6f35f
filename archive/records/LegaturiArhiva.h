#pragma once

#include "archive/records/ConexiuneArhiva.h"

#include <QList>
#include <QUuid>
#include <functional>
#include <optional>

// The links between a child's evaluations: each re-evaluation names by uid the one it
// follows. Made and taken away here, never closing a circle, and followed both ways.
// Any connection: the SQL is the common kind.
class LegaturiArhiva
{
public:
    explicit LegaturiArhiva(ConexiuneArhiva& conexiune) : m_c(conexiune) {}

    // As Arhiva::leaga, evaluariCopil and aceleasiNume.
    // dupa runs last in the link's transaction (what must change with the row: its sum).
    void leaga(qint64 id, qint64 anterioaraId, const std::function<void()>& dupa = {});
    QList<qint64> evaluariCopil(qint64 id);
    QList<qint64> aceleasiNume(qint64 id);

    // An evaluation just imported: the nr-th of its file.
    struct Importata {
        int nr;
        QUuid uid;
    };
    // Inside the import's transaction, once its evaluations are written: throws EroareImport
    // naming the first of noi whose link, followed back through the archive's links (those it
    // held before and those just written), comes back to it. A file whose links are sound on
    // their own may close a circle with evaluations an earlier import brought.
    void refuzaCercurile(const QList<Importata>& noi);

    // The evaluation's uid; nullopt when the archive does not hold it.
    std::optional<QUuid> uidFisei(qint64 id);
    // Sets the evaluation's link, unchecked: inside a transaction that checked it (leaga) or
    // that takes it as another archive holds it (the server's copy, a local one sent).
    void scrieAnterioara(qint64 id, const QUuid& anterioara, const char* ceFacea);

private:
    // The evaluation the one with that uid re-evaluates; null when none (or no such one).
    QUuid anterioaraLui(const QUuid& uid);
    QList<qint64> ordoneaza(Interogare& q);

    ConexiuneArhiva& m_c;
};
