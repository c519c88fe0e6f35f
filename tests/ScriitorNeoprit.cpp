// A program at work that is killed before it sends anything: writes one evaluation step
// by step into a local archive, printing each step once it is written, until it is killed.
//   scriitor_neoprit ARHIVA UID
#include "FiseArhiva.h"
#include "archive/Arhiva.h"
#include "archive/records/EroareArhiva.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    try {
        Arhiva arhiva(args[1], OptiuniArhiva::Program());
        FisaArhivata fisa = FiseArhiva::Completa(QStringLiteral("Neoprit"));
        fisa.uid = QUuid::fromString(args[2]);
        QTextStream iesire(stdout);
        for (int pas = 0;; ++pas) {
            FiseArhiva::Pas(fisa, pas);
            arhiva.scrie(fisa);
            iesire << pas << Qt::endl;
        }
    } catch (const EroareArhiva& e) {
        QTextStream(stderr) << e.mesaj() << '\n';
        return 1;
    }
}
