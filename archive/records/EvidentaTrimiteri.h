#pragma once

#include "archive/records/ConexiuneArhiva.h"
#include "archive/records/FisaArhivata.h"
#include "archive/records/StareTrimitere.h"

#include <QHash>
#include <QList>
#include <QUuid>
#include <map>
#include <optional>

// An evaluation as the local archive knows its sending: the local change it is at, the
// server's id and revision the local copy is based on and how many of its versions the
// server has.
struct TrimitereFisa {
    QUuid uid;
    qint64 schimbare = 0;
    qint64 idServer = 0; // 0: not on the server yet
    qint64 revizie = 0;
    int versiuniTrimise = 0;
};

// The server's copy of an evaluation in conflict, as it was when the conflict was found.
struct CopieServer {
    qint64 idServer = 0;
    qint64 revizie = 0;
    FisaArhivata fisa;
};

// What the local archive keeps of its sending to a service's server (tables trimitere and
// trimiteri, SchemaArhiva): the marks the archive's own triggers set at every write, read
// and cleared by TrimitereServer. An archive never sent to a server has no marks.
class EvidentaTrimiteri
{
public:
    explicit EvidentaTrimiteri(ConexiuneArhiva& conexiune) : m_c(conexiune) {}

    bool inceputa();
    // From now on every write marks its evaluation; the evaluations already there are
    // marked now, in the order they were changed. Its own transaction.
    void incepe();

    // Every evaluation's state, by uid; empty for an archive never sent.
    std::map<QUuid, StareTrimitere> stari();
    std::optional<StareTrimitere> stare(const QUuid& uid);
    // The evaluations changed since they were last sent and not in conflict, the one
    // changed first first.
    QList<TrimitereFisa> deTrimis();
    std::optional<TrimitereFisa> fisa(const QUuid& uid);
    std::optional<CopieServer> copieServer(const QUuid& uid);
    // The evaluations the server has exactly as they are here (sent, not changed since, not
    // in conflict): kept here only as its copy. Local id to uid.
    QHash<qint64, QUuid> copiiServer();

    // Inside a write transaction. The server has the evaluation as it was at change
    // schimbare (nullopt: as it is now) at revizie.
    void marcheazaTrimisa(const QUuid& uid, std::optional<qint64> schimbare, qint64 idServer, qint64 revizie,
                          int versiuniTrimise);
    void marcheazaConflict(const QUuid& uid, const CopieServer& copie);

private:
    bool areTabela() const;

    ConexiuneArhiva& m_c;
};
