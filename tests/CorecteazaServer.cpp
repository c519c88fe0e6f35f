// A second program correcting an evaluation in the service's shared archive, as the
// program does between reading it and writing it back:
//   corecteaza_server CONEXIUNE ID NUME
// Opens the archive on the server, reads evaluation ID and prints CITITA; at the next line
// of its standard input writes it back with the surname NUME and prints SCRISA (exit 0),
// or prints REFUZATA and the archive's message (exit 1).
#include "archive/Arhiva.h"
#include "archive/records/EroareArhiva.h"
#include "archive/server/ConexiunePostgres.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <memory>
#include <optional>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = false;
    const qint64 id = args.value(2).toLongLong(&ok);
    if (args.size() != 4 || !ok)
        return 2;
    QTextStream iesire(stdout);
    try {
        Arhiva arhiva(std::make_unique<ConexiunePostgres>(args[1], ConexiunePostgres::Scop::Scriere));
        std::optional<FisaArhivata> fisa = arhiva.citeste(id);
        if (!fisa)
            return 2;
        iesire << "CITITA" << Qt::endl;
        for (int c = std::getchar(); c != '\n'; c = std::getchar())
            if (c == EOF)
                return 2;
        fisa->nume = args[3];
        arhiva.scrie(*fisa);
        iesire << "SCRISA" << Qt::endl;
        return 0;
    } catch (const EroareArhiva& e) {
        iesire << "REFUZATA " << e.mesaj() << Qt::endl;
        return 1;
    }
}
