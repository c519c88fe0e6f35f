#include "questionnaire/CautareChestionar.h"

#include "questionnaire/FunctiiBD.h"

#include <QDir>
#include <QFileInfo>

namespace
{

QStringList DosareDateSistem()
{
    const QString valoare = qEnvironmentVariable("XDG_DATA_DIRS");
    if (valoare.isEmpty())
        return {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    QStringList dosare;
    for (const QString& dosar : valoare.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // Relative entries are not valid in this variable and would depend on the current folder.
        if (QDir::isAbsolutePath(dosar))
            dosare << dosar;
    }
    return dosare;
}

} // namespace

QStringList LocuriChestionar(const QString& caleAplicatie)
{
    // Appended as it is: a folder that already ends in a separator still gets one.
    QStringList locuri{caleAplicatie + QStringLiteral("resc.dat")};
    for (const QString& dosar : DosareDateSistem())
        locuri << QDir::cleanPath(dosar + QStringLiteral("/velmora/resc.dat"));
    locuri.removeDuplicates();
    return locuri;
}

QString GasesteChestionar(const QString& caleAplicatie)
{
    const QStringList locuri = LocuriChestionar(caleAplicatie);
    for (const QString& loc : locuri) {
        if (QFileInfo::exists(loc))
            return loc;
    }
    throw EroareChestionar(
        QStringLiteral("Fisierul chestionarului (resc.dat) nu a fost gasit. Locuri cautate:\n%1")
            .arg(locuri.join(QLatin1Char('\n'))));
}
