/*
 * Resolves a named build path from a NAME=path list located relative to the running program,
 * parsed on the first lookup and kept in a static hash for later ones.
 */
#include "CaiTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cstdio>
#include <cstdlib>

namespace
{

const char kFisier[] = "velmora-cai-teste.txt";

// The file is beside the program (a tool's tests) or one folder up (tests/, bench/).
QString CaleaFisierului()
{
    const QDir dosar = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', 0, -2);
    for (const QString& cale : {dosar.filePath(kFisier), dosar.filePath(QStringLiteral("../") + kFisier)}) {
        if (QFileInfo::exists(cale))
            return QDir::cleanPath(cale);
    }
    return {};
}

QHash<QByteArray, QString> Citeste()
{
    QHash<QByteArray, QString> cai;
    QFile fisier(CaleaFisierului());
    if (!fisier.open(QIODevice::ReadOnly))
        return cai;
    for (const QByteArray& linie : fisier.readAll().split('\n')) {
        const qsizetype egal = linie.indexOf('=');
        // The first '=' splits the line, so A=/x=y gives A and /x=y; a line without one, or
        // starting with it, is skipped.
        if (egal > 0)
            cai.insert(linie.left(egal), QString::fromUtf8(linie.mid(egal + 1)));
    }
    return cai;
}

} // namespace

namespace CaiTest
{

QString Cale(const char* nume, const char* rest)
{
    // A missing list leaves this empty, so the lookup ends the process with code 2.
    static const QHash<QByteArray, QString> cai = Citeste();
    const auto gasit = cai.constFind(QByteArray(nume));
    if (gasit == cai.constEnd()) {
        std::fprintf(stderr, "%s: %s is not in %s; build the tests with CMake\n", nume, nume, kFisier);
        std::exit(2);
    }
    return *gasit + QString::fromUtf8(rest);
}

} // namespace CaiTest
