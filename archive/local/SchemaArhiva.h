#pragma once

#include <QSqlDatabase>
#include <functional>

// The archive's tables and their versions. Every statement that only SQLite
// understands (pragmas, the row id tables, the write lock, the journal) is in this
// unit; the rest of the library's SQL is the common kind another server understands.
//
// The tables, so that a window can list, filter and chart without decoding anything:
//   fise        one row per evaluation: person texts, questionnaire, status, position,
//               and what its row of the list needs (RezumatLista); the record's SHA-256
//               (suma, SumeArhiva)
//   sectiuni    one row per section of an evaluation: title, scored, results
//   raspunsuri  one row per question of a section: the chosen variant
//   evenimente  one row per save (sheet path) or print (printer), in order
//   versiuni    one row per save of the sheet: the whole evaluation then, as JSON text,
//               and its SHA-256 (suma)
//   chestionare one row per edition of the questionnaire: the bytes of its resc.dat, and
//               whether it was read from sheets of past years (din_fise, its points unknown)
//   trimitere   one row once the archive is sent to a service's server (TrimitereServer)
//   trimiteri   one row per evaluation then: its change last sent, the server's id and
//               revision the local copy is based on, the server's copy in a conflict
//   identitate  one row: the archive's own uid and when it was given (ConexiuneSqlite
//               checks the file at its path is still this archive before each write)
//   fise_vechi  one row per evaluation read back from a sheet of past years: the sheet's
//               bytes as the file held them, their SHA-256, the file's path and time
// An evaluation that evaluates a child again names the earlier one by its uid
// (fise.anterioara), so that the link survives an export and an import.
// Times are ISO 8601 text in UTC with milliseconds ("2026-03-14T09:26:53.589Z"),
// which sorts as it reads.

// The version this program writes, kept in PRAGMA user_version.
constexpr int kVersiuneSchema = 9;

// Marks the file as a Velmora archive (PRAGMA application_id, "VLMA").
constexpr int kIdAplicatie = 0x564C4D41;

// Pages of the journal after which a commit copies it into the file (SQLite's own is 1000,
// 4 MB).
constexpr int kPaginiJurnal = 64;

// The settings every connection needs: WAL journal kept small, full sync at each
// commit, foreign keys, deleted data overwritten. Throws EroareArhiva.
void ConfigureazaConexiunea(QSqlDatabase& bd, bool doarCitire);

// Begins a write transaction that takes the write lock at once, so that two programs
// never both read and then both write.
extern const char* const kSqlIncepeScrierea;

// Brings an archive of an older version (0: a new, empty file) up to kVersiuneSchema,
// one step per version, in one transaction with the version change. Another copy of
// the program may be doing the same at the same time. dupaPasi, given the version the
// file had, runs in that transaction after the steps, for what the steps' SQL can't fill.
// Throws EroareArhiva.
void MigreazaArhiva(QSqlDatabase& bd, const QString& cale, const std::function<void(int)>& dupaPasi = {});

// Why an archive of a newer version is left alone.
QString MesajVersiuneNoua(const QString& cale);

// PRAGMA user_version and application_id, and whether the file holds any table.
struct AntetArhiva {
    int versiune = 0;
    int idAplicatie = 0;
    bool areTabele = false;
};
// Throws the QSqlError of the first failed statement.
AntetArhiva CitesteAntet(QSqlDatabase& bd);

// The archive's uid (table identitate; empty before version 6), the page of the file that
// holds it and the pages' size, so that it can be read from the file itself, past SQLite's
// cache and journal. Throws the QSqlError of a failed statement.
struct IdentitateArhiva {
    QString uid;
    qint64 pagina = 0;
    qint64 marimePagina = 0;
};
IdentitateArhiva CitesteIdentitatea(QSqlDatabase& bd);

// The first line of PRAGMA quick_check ("ok" for a sound file). Throws the QSqlError
// of a failed statement.
QString VerificaIntegritatea(QSqlDatabase& bd);

// Copies the journal back into the file and empties it, so that what was deleted is
// gone from both. False when another program's reading kept part of it. Throws the
// QSqlError of a failed statement.
bool GolesteJurnalul(QSqlDatabase& bd);

// Copies the journal into the file without waiting for anyone: true when all of it is in the
// file then (another program's reading may keep it from being emptied, not from being copied
// up to what that reading sees). Throws the QSqlError of a failed statement.
bool CopiazaJurnalulInFisier(QSqlDatabase& bd);

// Copies of the archive (CopieArhiva).

// Writes the whole archive, as one reading sees it at one moment, into tinta, a file
// that is missing or empty (VACUUM INTO): never a copy of the file under a writer.
// Throws the QSqlError of a failed statement.
void CopiazaArhiva(QSqlDatabase& bd, const QString& tinta);
// Makes a copy a file on its own, without a journal beside it (journal_mode DELETE).
// Throws the QSqlError.
void FaraJurnal(QSqlDatabase& bd);
// The first line of PRAGMA integrity_check, the thorough check ("ok" for a sound
// file). Throws the QSqlError.
QString VerificaIntegritateaIntreaga(QSqlDatabase& bd);
// The moment a copy was taken, kept inside it in a table of its own (copie_facuta, one
// row) written after the copy and before its check: a copy's age never rests on its name
// or on the file's times. The archive's tables and its version are not touched; the file
// put in the archive's place by a restore has the table taken out again. Throws the
// QSqlError.
void ScrieMomentulCopiei(QSqlDatabase& bd, const QString& momentUtc);
// The moment kept, empty when the copy has none (taken by an earlier version).
QString CitesteMomentulCopiei(QSqlDatabase& bd);
void StergeMomentulCopiei(QSqlDatabase& bd);
