/*
 * Turns system and SQLite error codes into short Romanian reasons that callers put at the end of a
 * message, and carries such messages in exceptions. MotivSqlCitire answers the codes that mean
 * something else to a reader and passes the others to MotivSql. Both reduce the driver's code
 * through CodSqlite first, so the case numbers are primary codes.
 */
#include "archive/records/EroareArhiva.h"

#include <QFileInfo>
#include <QSqlError>
#include <QStorageInfo>
#include <cerrno>

EroareArhiva::EroareArhiva(const QString& mesaj) : std::runtime_error(mesaj.toStdString()) {}

QString EroareArhiva::mesaj() const
{
    // Undoes toStdString from the constructor; both conversions use UTF-8.
    return QString::fromStdString(what());
}

QString MotivErrno(int cod)
{
    switch (cod) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("discul este plin");
    case EROFS:
        return QStringLiteral("discul este protejat la scriere");
    case EACCES:
    case EPERM:
        return QStringLiteral("nu aveti dreptul sa scrieti acolo");
    case ENOTDIR:
    case EEXIST:
        return QStringLiteral("in locul unui folder exista un fisier cu acelasi nume");
    case ENOENT:
        return QStringLiteral("folderul nu exista");
    case ENAMETOOLONG:
        return QStringLiteral("numele este prea lung");
    case EIO:
        return QStringLiteral("discul nu poate fi citit sau scris");
    default:
        return QStringLiteral("eroarea de sistem %1").arg(cod);
    }
}

int CodSqlite(const QSqlError& eroare)
{
    bool ok = false;
    const int cod = eroare.nativeErrorCode().toInt(&ok);
    // An extended code keeps the primary one in its low byte: 2067 & 0xff is 19, a constraint.
    // Text that is no number gives 0, which ends in the default cases.
    return ok ? (cod & 0xff) : 0;
}

namespace
{

// SQLite reports a journal it could not create or grow on a full disk as a plain
// input/output error.
bool discPlin(const QString& cale)
{
    // The folder is asked about, not the file, which may not exist yet.
    QStorageInfo disc(QFileInfo(cale).absolutePath());
    return disc.isValid() && disc.bytesAvailable() < 64 * 1024;
}

} // namespace

QString MotivSql(const QSqlError& eroare, const QString& cale)
{
    // The primary result codes of sqlite3.h; the driver hides the header from us.
    const int cod = CodSqlite(eroare);
    // Must come before the switch, where 10 and 14 have reasons of their own.
    if ((cod == 10 || cod == 14) && discPlin(cale))
        return QStringLiteral("discul este plin");
    switch (cod) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return QStringLiteral("arhiva este ocupata de alt program Velmora de prea mult timp");
    case 7: // SQLITE_NOMEM
        return QStringLiteral("memoria calculatorului nu ajunge");
    case 8: // SQLITE_READONLY
        return QStringLiteral("fisierul arhivei nu poate fi scris");
    case 10: // SQLITE_IOERR
        return QStringLiteral("discul nu poate fi citit sau scris");
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return QStringLiteral("fisierul arhivei este deteriorat");
    case 13: // SQLITE_FULL
        return QStringLiteral("discul este plin");
    case 14: // SQLITE_CANTOPEN
        return QStringLiteral("fisierul arhivei nu poate fi deschis");
    case 19: // SQLITE_CONSTRAINT
        return QStringLiteral("datele nu respecta regulile arhivei");
    default:
        // Shows the driver's whole code, not the reduced one, so the extended part is kept.
        return QStringLiteral("eroarea SQLite %1").arg(eroare.nativeErrorCode());
    }
}

QString MotivSqlCitire(const QSqlError& eroare, const QString& cale)
{
    // Code 14 is answered here and never reaches the free space test of MotivSql; code 10 still
    // does.
    switch (CodSqlite(eroare)) {
    case 8:  // SQLITE_READONLY: the journal files can't be made or taken up
    case 14: // SQLITE_CANTOPEN
        return QStringLiteral(
            "citirea are nevoie de fisierele de lucru ale arhivei (-wal, -shm), iar folderul ei "
            "nu permite crearea lor; deschideti arhiva o data in program sau cereti drept de "
            "scriere in folder");
    default:
        return MotivSql(eroare, cale);
    }
}
