// A program whose sender waits for a server when it ends: writes one evaluation to a local
// archive, starts sending it to the server, prints "conectare" as the sender connects, and ends
// (as the program does when its last window goes) once its standard input closes.
//   sfarsit_server ARHIVA CONEXIUNE
#include "FiseArhiva.h"
#include "archive/Arhiva.h"
#include "archive/records/EroareArhiva.h"
#include "archive/server/ConexiunePostgres.h"
#include "archive/server/LucrariServer.h"
#include "archive/sync/TrimitereServer.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <cstdio>
#include <memory>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    try {
        Arhiva arhiva(args[1], OptiuniArhiva::Program());
        FisaArhivata fisa = FiseArhiva::Completa(QStringLiteral("LaSfarsit"));
        fisa.id = 0;
        arhiva.scrie(fisa);
    } catch (const EroareArhiva& e) {
        QTextStream(stderr) << e.mesaj() << '\n';
        return 1;
    }
    const QString conexiune = args[2];
    // As the program's start keeps it: beyond the sender, waited for last.
    LucrariServer lucrari;
    auto trimitere = std::make_unique<TrimitereServer>(lucrari, args[1], [conexiune] {
        std::fputs("conectare\n", stdout);
        std::fflush(stdout);
        return std::make_unique<ConexiunePostgres>(conexiune, ConexiunePostgres::Scop::Scriere);
    });
    QSocketNotifier intrare(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&intrare, &QSocketNotifier::activated, &app, [&] {
        char octet = 0;
        if (::read(STDIN_FILENO, &octet, 1) <= 0)
            QCoreApplication::quit();
    });
    const int cod = QCoreApplication::exec();
    lucrari.IncepeSfarsitul();
    trimitere.reset();
    return lucrari.Incheie(cod);
}
