// A second program on the same archive: writes one evaluation step by step, as the
// program does while an evaluator works, and exits 0 only when every write succeeded.
//   scriitor_arhiva ARHIVA NUME PASI
#include "FiseArhiva.h"
#include "archive/Arhiva.h"
#include "archive/records/EroareArhiva.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    try {
        Arhiva arhiva(args[1], OptiuniArhiva::Program());
        FisaArhivata fisa = FiseArhiva::Completa(args[2]);
        const int pasi = args[3].toInt();
        for (int pas = 0; pas < pasi; ++pas) {
            FiseArhiva::Pas(fisa, pas);
            arhiva.scrie(fisa);
        }
        QTextStream(stdout) << fisa.id << '\n';
        return 0;
    } catch (const EroareArhiva& e) {
        QTextStream(stderr) << e.mesaj() << '\n';
        return 1;
    }
}
