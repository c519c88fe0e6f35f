#pragma once

#include "archive/server/ClientPostgres.h"

#include <QString>

// The shared archive's tables on a PostgreSQL server, their versions and the rights the
// server itself enforces. Every statement only PostgreSQL understands is in this unit
// (and in ConexiunePostgres); the records, the list and the links run the library's
// common SQL over it.
//
// The same tables as the local file (fise, sectiuni, raspunsuri, evenimente, versiuni),
// with server types (identity ids, uuid, timestamptz, jsonb versions) and, on every row
// of fise, who began it (evaluator) and the service (serviciu), both set by the server
// from the logged-in role, never sent by the program, and a revision number raised at
// each change. The group roles:
//   velmora_evaluator    reads the evaluations of the service, changes those begun
//   velmora_coordonator  reads, corrects and deletes every evaluation of the service
//   velmora_statistica   reads only statistica_fise: results, age, disability, dates,
//                        service, never the person's texts
// Row-level security is forced on every table holding a child's data: a role of
// another service and a login without one of these roles see nothing. A deletion
// relinks the child's chain and writes who deleted which evaluation and when (ids, not
// names) to jurnal_stergeri.

// The version this program writes, kept in the one-row table schema_versiune.
constexpr int kVersiunePostgres = 4;
// The local archive's version whose tables and columns the server's version has, for
// the common SQL: versions 1 to 3 on the server are versions 2 to 4 of the local archive;
// version 4 changed only the server's own checks and rights.
constexpr int kVersiuneLocalaPentruServer = 4;
constexpr int VersiuneLocalaPentruServer(int versiunePostgres)
{
    return versiunePostgres + 1 < kVersiuneLocalaPentruServer ? versiunePostgres + 1
                                                              : kVersiuneLocalaPentruServer;
}

// Brings the schema up to kVersiunePostgres (0: an empty database), one step per
// version, each in its own transaction with the version change, and makes sure the
// group roles exist with their rights. Run by the database's owner, who may create
// roles; running it again changes nothing. Throws EroareArhiva naming unde.
void InitializeazaPostgres(ClientPostgres& bd, const QString& unde);

// A warning (empty when none) for a server that writes the statements' values to its log:
// statements logged (log_statement, log_min_duration_statement) with their parameters
// (log_parameter_max_length not 0) put the children's data in the log. Throws EroareArhiva.
QString AvertismentJurnal(ClientPostgres& bd, const QString& unde);

// The version the database holds (0 when it was never set up). Throws EroareArhiva.
int VersiunePostgres(ClientPostgres& bd, const QString& unde);

// Makes the existing login role rol an evaluator (or the coordinator) of serviciu: a
// member of the group role, listed under the service. Run by the owner. Throws
// EroareArhiva for a role that does not exist or a name that is not one. Returns a
// warning (empty when none) for a role the archive's rights do not bind: a superuser, one
// that bypasses row-level security, the owner or a member of it; the role is added all the
// same.
QString AdaugaInServiciu(ClientPostgres& bd, const QString& unde, const QString& rol, const QString& serviciu,
                         bool coordonator);

// The SQLSTATE the server raises when a write finds the evaluation corrected by another
// program since this one read it, and when it is open in another program.
inline constexpr char kStareRevizie[] = "VL001";
inline constexpr char kStareDeschisa[] = "VL002";
// The advisory lock that keeps two inits from running at once.
constexpr int kCheieLacate = 0x564C;
