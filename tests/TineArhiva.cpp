// A second program that keeps the archive in use, as a running Velmora does, until its
// standard input is closed:
//   tine_arhiva ARHIVA conexiune   its connection stays open
//   tine_arhiva ARHIVA lacat       only the lock file of the first evaluation is held
// Prints GATA once it holds the archive.
#include "archive/Arhiva.h"
#include "archive/EroareArhiva.h"
#include "archive/LocatieArhiva.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QTextStream>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    try {
        std::unique_ptr<Arhiva> arhiva;
        std::unique_ptr<QLockFile> lacat;
        if (args[2] == QLatin1String("conexiune")) {
            arhiva = std::make_unique<Arhiva>(args[1], OptiuniArhiva::Program());
            arhiva->iduri();
        } else {
            QUuid uid;
            {
                Arhiva citire(args[1], OptiuniArhiva::Citire());
                uid = citire.citeste(citire.iduri().value(0))->uid;
            }
            lacat = std::make_unique<QLockFile>(CaleLacatFisa(args[1], uid));
            if (!lacat->tryLock(0))
                return 1;
        }
        QTextStream(stdout) << "GATA" << Qt::endl;
        while (std::getchar() != EOF) {
        }
        return 0;
    } catch (const EroareArhiva& e) {
        QTextStream(stderr) << e.mesaj() << '\n';
        return 1;
    }
}
