#include "archive/local/UrmeCadere.h"
#include "files/Descriptor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

int deschideCitire(const QString& cale)
{
    return ::open(QFile::encodeName(cale).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
}

qint64 marime(const QString& cale)
{
    struct stat st {
    };
    if (::lstat(QFile::encodeName(cale).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    return qint64(st.st_size);
}

// Whether this process itself has the file open (a connection of its own): a descriptor of
// it opened and closed here would take away that connection's locks, POSIX locks being the
// process's, and another program would then take the archive for unused.
bool deschisAici(const QString& cale)
{
    struct stat fisier {
    };
    if (::stat(QFile::encodeName(cale).constData(), &fisier) != 0)
        return false;
    const QDir fd(QStringLiteral("/proc/self/fd"));
    for (const QString& nume : fd.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const int numar = nume.toInt(&ok);
        struct stat st {
        };
        if (ok && ::fstat(numar, &st) == 0 && st.st_dev == fisier.st_dev && st.st_ino == fisier.st_ino)
            return true;
    }
    return false;
}

// The lock files of evaluations (LocatieArhiva) left by a program that is gone: QLockFile
// removes its file when the program closes it, so one left behind names a killed program.
// Listed by the names' beginning and end, as the folder gives them: every opening of the
// archive looks, and a pattern made into a regular expression each time costs more than
// the listing.
QStringList lacateFise(const QString& caleArhiva)
{
    const QFileInfo info(caleArhiva);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray inceput = QFile::encodeName(info.fileName()) + ".fisa-";
    QStringList cai;
    DIR* d = ::opendir(folder.constData());
    if (d == nullptr)
        return cai;
    while (const dirent* e = ::readdir(d)) {
        const QByteArrayView nume(e->d_name);
        if (!nume.startsWith(inceput) || !nume.endsWith(".lock"))
            continue;
        const QByteArray cale = folder + '/' + nume.toByteArray();
        struct stat st {
        };
        if (::stat(cale.constData(), &st) == 0 && S_ISREG(st.st_mode))
            cai.append(QFile::decodeName(cale));
    }
    ::closedir(d);
    return cai;
}

bool lacatRamas(const QString& caleArhiva)
{
    for (const QString& cale : lacateFise(caleArhiva)) {
        QLockFile lacat(cale);
        qint64 pid = 0;
        QString gazda, program;
        // A program on another computer (a shared folder) is not among this one's processes.
        if (!lacat.getLockInfo(&pid, &gazda, &program) ||
            (!gazda.isEmpty() && gazda != QSysInfo::machineHostName()))
            continue;
        if (pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            return true;
    }
    return false;
}

quint32 intregBigEndian(const unsigned char* p, int octeti)
{
    quint32 v = 0;
    for (int i = 0; i < octeti; ++i)
        v = (v << 8) | p[i];
    return v;
}

// SQLite's header states the file's size in pages when it is to be trusted (the
// change counter at 24 equals the one at 92). A file cut short is missing pages that
// an opening reading only the first page would never look for.
bool maiScurtaDecatAntetul(const QString& caleArhiva)
{
    if (deschisAici(caleArhiva))
        return false;
    const Descriptor d(deschideCitire(caleArhiva));
    unsigned char antet[100];
    if (d.fd() < 0 || ::pread(d.fd(), antet, sizeof antet, 0) != qint64(sizeof antet))
        return false;
    if (QByteArray(reinterpret_cast<const char*>(antet), 16) != QByteArray("SQLite format 3\0", 16))
        return false;
    const quint32 marimePagina = intregBigEndian(antet + 16, 2) == 1 ? 65536 : intregBigEndian(antet + 16, 2);
    const quint32 pagini = intregBigEndian(antet + 28, 4);
    const quint32 numarator = intregBigEndian(antet + 24, 4);
    if (pagini == 0 || numarator != intregBigEndian(antet + 92, 4))
        return false;
    return qint64(pagini) * marimePagina > marime(caleArhiva);
}

} // namespace

bool ArhivaFolosita(const QString& caleArhiva)
{
    if (deschisAici(caleArhiva + QStringLiteral("-shm")))
        return true;
    const Descriptor d(deschideCitire(caleArhiva + QStringLiteral("-shm")));
    if (d.fd() < 0)
        return false;
    struct flock lacat {
    };
    lacat.l_type = F_WRLCK;
    lacat.l_whence = SEEK_SET;
    lacat.l_start = 0;
    lacat.l_len = 0;
    return ::fcntl(d.fd(), F_GETLK, &lacat) == 0 && lacat.l_type != F_UNLCK;
}

bool ScriitorOprit(const QString& caleArhiva)
{
    // The last program to close the archive copies its journal into the file and
    // removes it; one still there with nobody holding the archive was left by a crash.
    const bool jurnal = marime(caleArhiva + QStringLiteral("-wal")) > 0 ||
                        marime(caleArhiva + QStringLiteral("-journal")) > 0;
    if (jurnal && !ArhivaFolosita(caleArhiva))
        return true;
    return lacatRamas(caleArhiva) || (!jurnal && maiScurtaDecatAntetul(caleArhiva));
}
