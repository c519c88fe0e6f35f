// The last-folder file (velmora.ini) as the save dialog reads it, from a private configuration
// folder that holds each input in turn.
#include "files/UltimulFolder.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace
{
QTemporaryDir* gDosar = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gDosar = new QTemporaryDir;
    if (!gDosar->isValid())
        std::abort();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(gDosar->path()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QFile fisier(CaleFisierUltimulFolder());
    if (!fisier.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        fisier.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
    fisier.close();
    CitesteUltimulFolder();
    return 0;
}
