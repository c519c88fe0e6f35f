/*
 * Tries the protections in turn, the second even when the first failed, and joins the reasons of
 * those that failed into one text; outside Linux only the core limit is set.
 */
#include "files/ProtectieProces.h"

#include <cerrno>
#include <cstring>
#include <sys/resource.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

QString ProtejeazaProcesul()
{
    QString esec;
    const rlimit zero{0, 0};
    if (::setrlimit(RLIMIT_CORE, &zero) != 0)
        esec = QStringLiteral("limita fisierelor core nu poate fi pusa la 0: %1")
                   .arg(QString::fromLocal8Bit(std::strerror(errno)));
#ifdef __linux__
    if (::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0) {
        if (!esec.isEmpty())
            esec += QStringLiteral("; ");
        esec += QStringLiteral("procesul nu poate fi marcat ca fara fisier core: %1")
                    .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
#endif
    return esec;
}
