#pragma once

#include "archive/records/RandArhiva.h"
#include "archive/records/ScriereLocala.h"
#include "archive/server/ConexiunePostgres.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The service's shared archive as a program that works on its local archive first sees it:
// the list of what the login may read, and an evaluation brought from there to be worked on.

// The service's evaluations this login may read (the server decides, through row-level
// security), as rows of the list with their search keys, each with its id on the server
// (idServer, no local one) and the login that began it (inceputaDe), the most recently changed
// first. oprit is asked every few hundred rows;
// when it says true the reading stops and nothing is returned. Throws EroareArhiva.
QList<RandArhiva> ListaServiciului(std::unique_ptr<ConexiunePostgres> server,
                                   const std::function<bool()>& oprit);

// Brings the evaluation the server holds as idServer into the local archive at caleArhiva,
// as the server has it now, with its saved versions and its edition of the questionnaire.
// The local copy is marked as being on the server at that revision: a later change here is
// sent over it, and refused when someone corrects it there meanwhile. One the local archive
// already holds (the same uid) is left as it is. It is kept closed here (not offered at the
// next start) until it is opened. Returns its local id; nullopt when this login can't read it
// (or it was deleted). Throws EroareArhiva, and brings nothing, when the server's edition is
// not the one it is named by (its SHA-256, its size, a questionnaire). The local file is written
// through scriere when it is given and answers (the running program's writer), else on a
// connection of its own.
std::optional<qint64> AduceDeLaServer(ConexiunePostgres& server, const QString& caleArhiva, qint64 idServer,
                                      const ScriereLocala& scriere = {});

// The local copy of uid brought up to the server's copy when it is the server's unchanged here
// (sent or brought, not changed since) and someone changed it there meanwhile: so that opening
// it here, itself a write, does not make a conflict of a change this computer had no part in.
// Nothing when it was changed here (then or
// while this ran), is not on the server, or the server has it as it is here. True when the local
// copy was replaced. Throws EroareArhiva.
// Written through scriere as above.
bool ActualizeazaDeLaServer(ConexiunePostgres& server, const QString& caleArhiva, const QUuid& uid,
                            const ScriereLocala& scriere = {});
