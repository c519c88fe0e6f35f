/*
 * Turns the command line into one call of PregatesteArhivaGenerata and prints what it returns; the
 * process exits with 0 on success, 1 when an EroareArhiva is caught and 2 on bad arguments.
 */
#include "ArhivaGenerata.h"
#include "archive/records/EroareArhiva.h"

#include <QCoreApplication>
#include <QTextStream>

// Makes the benchmarks' large archives by hand:
//   genereaza_arhiva N [FILE]      (FILE: bench-arhiva-N.sqlite in the current folder)
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argumente = app.arguments();
    bool numar = false;
    const int evaluari = argumente.size() > 1 ? argumente[1].toInt(&numar) : 0;
    QTextStream err(stderr);
    // Text such as "10k" makes toInt clear numar, and a missing N leaves it false.
    if (!numar || evaluari <= 0 || argumente.size() > 3) {
        err << "Folosire: genereaza_arhiva N [FISIER]\n";
        return 2;
    }
    const QString cale = argumente.size() > 2 ? argumente[2] : CaleArhivaGenerata(evaluari);
    try {
        QTextStream(stdout) << PregatesteArhivaGenerata(evaluari, cale) << '\n';
    } catch (const EroareArhiva& e) {
        err << e.mesaj() << '\n';
        return 1;
    }
    return 0;
}
