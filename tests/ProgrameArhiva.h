#pragma once

// Programs run by the archive's tests: velmora-arhiva and the helpers that hold an
// archive open, each as a real process.

#include <QProcess>
#include <QStringList>
#include <QTest>
#include <csignal>
#include <functional>
#include <sys/types.h>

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

// SIGKILL to the program while it runs. Never once it ended: its pid is then 0, and kill(0)
// would stop the test's whole process group.
inline void OmoaraDacaRuleaza(QProcess& p)
{
    if (p.state() != QProcess::NotRunning && p.processId() > 0)
        ::kill(pid_t(p.processId()), SIGKILL);
    p.waitForFinished();
}

// Starts the program, waits (up to a minute) until cand(p) holds while it runs, then kills it
// with SIGKILL as a power cut or the task manager would. True when cand held and the
// program was killed, not ended by itself.
inline bool OpresteCand(const QString& program, const QStringList& argumente,
                        const std::function<bool(QProcess&)>& cand)
{
    QProcess p;
    p.start(program, argumente);
    if (!p.waitForStarted())
        return false;
    const bool aAjuns = QTest::qWaitFor([&] { return cand(p) || p.state() == QProcess::NotRunning; }, 60000);
    OmoaraDacaRuleaza(p);
    return aAjuns && p.exitStatus() == QProcess::CrashExit;
}

} // namespace ProgrameArhiva
