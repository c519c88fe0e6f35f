#pragma once

// Programs run by the archive's tests: velmora-arhiva and the helpers that hold an
// archive open, each as a real process.

#include <QProcess>
#include <QStringList>

namespace ProgrameArhiva
{

struct Rezultat {
    int cod = -1; // -1 when the program did not end normally within the time
    QByteArray iesire;
    QByteArray erori;
};

inline Rezultat Ruleaza(const QString& program, const QStringList& argumente)
{
    QProcess p;
    p.start(program, argumente);
    Rezultat r;
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.cod = p.exitCode();
    r.iesire = p.readAllStandardOutput();
    r.erori = p.readAllStandardError();
    return r;
}

} // namespace ProgrameArhiva
