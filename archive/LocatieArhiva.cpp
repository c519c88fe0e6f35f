/*
 * Works out where the archive file lives and readies its folder and file on disk, so that what is
 * created belongs to the owner alone. CaleImplicitaArhiva() gives the path, and the two Pregateste
 * functions then act on the folder first and the file after it, since the file can't be created in
 * a missing folder. A failed system call that matters becomes an EroareArhiva carrying the path
 * and the errno reason.
 */
#include "archive/LocatieArhiva.h"

#include "archive/EroareArhiva.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr mode_t kDrepturiFolder = 0700;
constexpr mode_t kDrepturiFisier = 0600;

QString motivFolder(const QString& folder, int cod)
{
    return QStringLiteral("Folderul arhivei '%1' nu poate fi creat: %2.").arg(folder, MotivErrno(cod));
}

// mkdir -p with 0700 for what it creates; an existing folder is left as it is.
void creeazaFolderele(const QString& folder)
{
    // Made absolute and cleaned of "." and ".." first, so that each prefix built in the loop is a
    // real ancestor: "/a/b" is tried as "/a", then "/a/b".
    const QString absolut = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QString cale;
    const QStringList parti = absolut.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& parte : parti) {
        cale += QLatin1Char('/') + parte;
        const QByteArray local = QFile::encodeName(cale);
        struct stat st {
        };
        // stat() follows links, so a link to a folder passes as a folder.
        if (::stat(local.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                throw EroareArhiva(motivFolder(folder, ENOTDIR));
            continue;
        }
        if (errno != ENOENT)
            throw EroareArhiva(motivFolder(folder, errno));
        // EEXIST is no failure: another process may have made the folder since the stat() above.
        if (::mkdir(local.constData(), kDrepturiFolder) != 0 && errno != EEXIST)
            throw EroareArhiva(motivFolder(folder, errno));
    }
}

// Takes away the rights of group and others; a file that is missing is left missing.
void strangeDrepturi(const QString& cale, mode_t drepturi)
{
    const QByteArray local = QFile::encodeName(cale);
    struct stat st {
    };
    if (::stat(local.constData(), &st) != 0)
        return;
    // Compares the special bits too. Rights that already match are not set again, since chmod()
    // fails for a user who doesn't own the file.
    if ((st.st_mode & 07777) == drepturi)
        return;
    if (::chmod(local.constData(), drepturi) != 0)
        throw EroareArhiva(QStringLiteral("Drepturile fisierului '%1' nu pot fi restranse la proprietar: %2.")
                               .arg(cale, MotivErrno(errno)));
}

} // namespace

QString CaleImplicitaArhiva()
{
    // The variable wins over the standard place and is returned as it stands, unchecked.
    const QString dinMediu = qEnvironmentVariable("VELMORA_ARHIVA");
    if (!dinMediu.isEmpty())
        return dinMediu;
    const QString date = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (date.isEmpty())
        throw EroareArhiva(QStringLiteral("Sistemul nu are un folder pentru datele utilizatorului."));
    return date + QStringLiteral("/velmora/arhiva.sqlite");
}

void PregatesteFolderArhiva(const QString& folder, bool folderulProgramului)
{
    creeazaFolderele(folder);
    // A folder that isn't the program's own keeps its rights, as others may be using it.
    if (folderulProgramului)
        strangeDrepturi(folder, kDrepturiFolder);
}

void PregatesteFisierArhiva(const QString& cale)
{
    const QByteArray local = QFile::encodeName(cale);
    // Without O_TRUNC an existing archive keeps its content; a new one has its narrow rights from
    // the first moment. Closing a descriptor drops the process's POSIX locks on that file, so call
    // this before the process opens the database.
    const int fd = ::open(local.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, kDrepturiFisier);
    if (fd < 0)
        throw EroareArhiva(
            QStringLiteral("Fisierul arhivei '%1' nu poate fi scris: %2.").arg(cale, MotivErrno(errno)));
    ::close(fd);
    for (const QString& sufix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        strangeDrepturi(cale + sufix, kDrepturiFisier);
}

QString CaleLacatFisa(const QString& caleArhiva, const QUuid& uid)
{
    return caleArhiva + QStringLiteral(".fisa-%1.lock").arg(uid.toString(QUuid::WithoutBraces));
}
