#pragma once

#include <QFile>
#include <QList>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

// What the printing tests ask CUPS itself: the jobs a queue received, and a second queue of their own.
namespace Cups
{

struct Lucrare {
    int id = 0;
    QString nume;
    int copii = 0;
};

inline bool IpptoolPrezent()
{
    return !QStandardPaths::findExecutable("ipptool").isEmpty();
}

// Every job of the queue, finished or not, with its name and number of copies (ipptool).
inline QList<Lucrare> Lucrari(const QString& coada)
{
    QTemporaryFile cerere;
    if (!cerere.open())
        return {};
    cerere.write("{\n OPERATION Get-Jobs\n GROUP operation-attributes-tag\n"
                 " ATTR charset attributes-charset utf-8\n"
                 " ATTR naturalLanguage attributes-natural-language en\n"
                 " ATTR uri printer-uri $uri\n ATTR name requesting-user-name $user\n"
                 " ATTR keyword which-jobs all\n"
                 " ATTR keyword requested-attributes job-id,job-name,copies\n"
                 " DISPLAY job-id\n DISPLAY job-name\n DISPLAY copies\n}\n");
    cerere.flush();
    QProcess proces;
    proces.start("ipptool", {"-c", "ipp://localhost/printers/" + coada, cerere.fileName()});
    if (!proces.waitForFinished(30000))
        return {};
    QList<Lucrare> lucrari;
    const QStringList randuri =
        QString::fromUtf8(proces.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    for (const QString& rand : randuri.mid(1)) {
        // id,name,copies; a name is quoted when it holds a comma, which the tests' names do not.
        const QStringList campuri = rand.split(',');
        if (campuri.size() != 3)
            continue;
        lucrari.append({campuri[0].toInt(), campuri[1], campuri[2].toInt()});
    }
    return lucrari;
}

// The jobs of the queue whose name holds marca.
inline QList<Lucrare> LucrariCu(const QString& coada, const QString& marca)
{
    QList<Lucrare> gasite;
    for (const Lucrare& lucrare : Lucrari(coada)) {
        if (lucrare.nume.contains(marca))
            gasite.append(lucrare);
    }
    return gasite;
}

inline bool Ruleaza(const QString& program, const QStringList& argumente)
{
    QProcess proces;
    proces.start(program, argumente);
    return proces.waitForFinished(30000) && proces.exitStatus() == QProcess::NormalExit &&
           proces.exitCode() == 0;
}

// A second CUPS-PDF queue, made like the default one from its PPD; false when it cannot be made
// (no default queue, or not allowed to administer CUPS).
inline bool AdaugaCoada(const QString& nume)
{
    const QString ppd = "/etc/cups/ppd/" + QPrinterInfo::defaultPrinterName() + ".ppd";
    if (QPrinterInfo::defaultPrinterName().isEmpty() || !QFile::exists(ppd))
        return false;
    return Ruleaza("lpadmin", {"-p", nume, "-v", "cups-pdf:/", "-P", ppd, "-E"});
}

inline void StergeCoada(const QString& nume)
{
    Ruleaza("lpadmin", {"-x", nume});
}

} // namespace Cups
