#pragma once

// A program run by a benchmark as a child process, its output thrown away, and what it cost:
// its exit code, its CPU time and its peak resident memory (getrusage of the child).

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct Copil {
    int cod = -1; // -1 when it did not end by itself
    double cpuS = 0;
    double rssMb = 0;
};

inline Copil RuleazaCopil(const QString& program, const QStringList& argumente)
{
    QList<QByteArray> octeti{QFile::encodeName(program)};
    for (const QString& a : argumente)
        octeti.append(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& a : octeti)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int stare = 0;
    rusage r{};
    Copil copil;
    if (::wait4(pid, &stare, 0, &r) != pid)
        return copil;
    copil.cod = WIFEXITED(stare) ? WEXITSTATUS(stare) : -1;
    copil.cpuS =
        double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    copil.rssMb = double(r.ru_maxrss) / 1024.0;
    return copil;
}
