#pragma once

// A file as the tests look at it on the disk, past the program.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <sys/stat.h>

namespace FisiereTest
{

// The file's bytes; "<lipsa>" when it can't be read, so that a missing file never compares
// equal to an empty one.
inline QByteArray Continut(const QString& cale)
{
    QFile f(cale);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<lipsa>");
}

// Its mode's permission bits, the set-id and sticky bits too (a shared 1777 folder); -1 when
// it is not there.
inline int Drepturi(const QString& cale)
{
    struct stat st {
    };
    if (::stat(QFile::encodeName(cale).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

} // namespace FisiereTest
