#include "archive/records/LocatieArhiva.h"

#include "archive/records/EroareArhiva.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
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

QString absolut(const QString& cale)
{
    return QDir::cleanPath(QFileInfo(cale).absoluteFilePath());
}

// mkdir -p with 0700 for what it creates; an existing folder is left as it is.
void creeazaFolderele(const QString& folder)
{
    QString cale;
    const QStringList parti = absolut(folder).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& parte : parti) {
        cale += QLatin1Char('/') + parte;
        const QByteArray local = QFile::encodeName(cale);
        struct stat st {
        };
        if (::stat(local.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                throw EroareArhiva(motivFolder(folder, ENOTDIR));
            continue;
        }
        if (errno != ENOENT)
            throw EroareArhiva(motivFolder(folder, errno));
        if (::mkdir(local.constData(), kDrepturiFolder) != 0 && errno != EEXIST)
            throw EroareArhiva(motivFolder(folder, errno));
    }
}

// Takes away the rights of group and others; a file that is missing is left missing.
// Never through a symbolic link: chmod would change whatever file the link names.
void strangeDrepturi(const QString& cale, mode_t drepturi)
{
    const QByteArray local = QFile::encodeName(cale);
    struct stat st {
    };
    if (::lstat(local.constData(), &st) != 0)
        return;
    if (S_ISLNK(st.st_mode))
        throw EroareArhiva(MesajLegaturaSimbolica(cale));
    if ((st.st_mode & 07777) == drepturi)
        return;
    if (::chmod(local.constData(), drepturi) != 0)
        throw EroareArhiva(QStringLiteral("Drepturile fisierului '%1' nu pot fi restranse la proprietar: %2.")
                               .arg(cale, MotivErrno(errno)));
}

} // namespace

QString MesajLegaturaSimbolica(const QString& cale)
{
    return QStringLiteral("'%1' este o legatura simbolica si nu este folosita: arhiva si copiile ei se "
                          "deschid numai ca fisiere obisnuite.")
        .arg(cale);
}

void RefuzaLegaturaSimbolica(const QString& cale)
{
    struct stat st {
    };
    if (::lstat(QFile::encodeName(cale).constData(), &st) == 0 && S_ISLNK(st.st_mode))
        throw EroareArhiva(MesajLegaturaSimbolica(cale));
}

void RefuzaLegaturileArhivei(const QString& cale)
{
    for (const QString& sufix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        RefuzaLegaturaSimbolica(cale + sufix);
}

QString FolderDateVelmora()
{
    const QString date = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (date.isEmpty())
        throw EroareArhiva(QStringLiteral("Sistemul nu are un folder pentru datele utilizatorului."));
    return date + QStringLiteral("/velmora");
}

QString CaleImplicitaArhiva()
{
    const QString dinMediu = qEnvironmentVariable("VELMORA_ARHIVA");
    if (!dinMediu.isEmpty())
        return dinMediu;
    return FolderDateVelmora() + QStringLiteral("/arhiva.sqlite");
}

void PregatesteFolderArhiva(const QString& folder, bool folderulProgramului)
{
    creeazaFolderele(folder);
    // Only the program's own data folder is tightened: a folder named through
    // VELMORA_ARHIVA may be shared (a 1777 folder would lose its sticky bit) and is
    // the administrator's to set; the archive file in it is 0600 all the same.
    if (folderulProgramului && absolut(folder) == absolut(FolderDateVelmora()))
        strangeDrepturi(folder, kDrepturiFolder);
}

void PregatesteFisierArhiva(const QString& cale)
{
    const QByteArray local = QFile::encodeName(cale);
    RefuzaLegaturileArhivei(cale);
    // A file already there is only looked at: closing a descriptor of it would take away the
    // locks every connection of this process holds on it (POSIX locks are the process's), and
    // another program would then take the archive for unused and remove its journal.
    struct stat st {
    };
    int cod = 0;
    if (::lstat(local.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            cod = EISDIR;
        else if (::faccessat(AT_FDCWD, local.constData(), W_OK, AT_EACCESS) != 0)
            cod = errno;
    } else if (const int fd =
                   ::open(local.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kDrepturiFisier);
               fd < 0) {
        cod = errno;
    } else {
        ::close(fd);
    }
    if (cod == ELOOP)
        throw EroareArhiva(MesajLegaturaSimbolica(cale));
    if (cod != 0)
        throw EroareArhiva(
            QStringLiteral("Fisierul arhivei '%1' nu poate fi scris: %2.").arg(cale, MotivErrno(cod)));
    for (const QString& sufix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        strangeDrepturi(cale + sufix, kDrepturiFisier);
}

QString CaleLacatFisa(const QString& caleArhiva, const QUuid& uid)
{
    return caleArhiva + QStringLiteral(".fisa-%1.lock").arg(uid.toString(QUuid::WithoutBraces));
}

bool IaLacatFisa(QLockFile& lacat)
{
    // Only a live process holds a lock.
    lacat.setStaleLockTime(0);
    if (!lacat.tryLock(0))
        return false;
    // QLockFile makes the file with the process's umask; the folder is usually 0700 already.
    strangeDrepturi(lacat.fileName(), kDrepturiFisier);
    return true;
}

bool DeschisaInAltaCopie(const QString& caleArhiva, const QUuid& uid)
{
    QLockFile lacat(CaleLacatFisa(caleArhiva, uid));
    return !IaLacatFisa(lacat) && lacat.error() == QLockFile::LockFailedError;
}
