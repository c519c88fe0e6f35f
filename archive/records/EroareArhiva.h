#pragma once

#include <QString>
#include <stdexcept>

class QSqlError;

// The archive could not do what it was asked. The message is a Romanian sentence
// without diacritics for the user; it names the archive file or folder and the reason,
// never a person's data.
class EroareArhiva : public std::runtime_error
{
public:
    explicit EroareArhiva(const QString& mesaj);
    QString mesaj() const;
};

// The archive's file is damaged (or is not an archive) and was not moved aside.
class EroareArhivaDeteriorata : public EroareArhiva
{
public:
    using EroareArhiva::EroareArhiva;
};

// An import refused for what its file holds, found only against the archive's own
// evaluations (a link closing a circle with them); the archive is as it was.
class EroareImport : public EroareArhiva
{
public:
    using EroareArhiva::EroareArhiva;
};

// One record or saved version no longer holds what was written (its sum or its parts do not
// agree): the rest of the archive is sound, and a reading through it may pass over this one.
class EroareFisaDeteriorata : public EroareArhiva
{
public:
    using EroareArhiva::EroareArhiva;
};

// The reason behind an errno value, as the end of a sentence ("discul este plin").
QString MotivErrno(int cod);

// The reason behind a failed SQLite statement on the archive at cale, as the end of a
// sentence. Only the engine's result code is used: its text may quote the data being
// written. A failed read or write on a disk without free space is told as a full disk.
QString MotivSql(const QSqlError& eroare, const QString& cale);
// The same for a connection that only reads: it speaks of reading, never of writing.
QString MotivSqlCitire(const QSqlError& eroare, const QString& cale);

// SQLite's primary result code of a failed statement (SQLITE_FULL is 13...), 0 when
// the error did not come from the engine.
int CodSqlite(const QSqlError& eroare);
