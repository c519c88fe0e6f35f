// velmora-resc: writes, reads and checks questionnaire files (resc.dat).
//   velmora-resc encode questionnaire.json resc.dat
//   velmora-resc decode resc.dat
//   velmora-resc check resc.dat
#include "evaluare/Evaluare.h"
#include "questionnaire/ChestionarJson.h"

#include "evaluare/IncarcareChestionar.h"
#include "files/ScriereAtomica.h"
#include "questionnaire/TipulSectiune.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

namespace
{

QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

int utilizare()
{
    err() << "Utilizare:\n"
             "  velmora-resc encode chestionar.json resc.dat\n"
             "  velmora-resc decode resc.dat\n"
             "  velmora-resc check resc.dat\n";
    err().flush();
    return 2;
}

int esec(const QString& mesaj)
{
    err() << "velmora-resc: " << mesaj << '\n';
    err().flush();
    return 1;
}

int codifica(const QString& intrare, const QString& iesire)
{
    QFile json(intrare);
    if (!json.open(QIODevice::ReadOnly))
        return esec(QStringLiteral("nu pot deschide '%1': %2").arg(intrare, json.errorString()));
    ChestionarFisier chestionar;
    QString eroare;
    QByteArray octeti;
    if (!CitesteJson(json.readAll(), chestionar, eroare) || !CodificaChestionar(chestionar, octeti, eroare))
        return esec(QStringLiteral("%1: %2").arg(intrare, eroare));
    const RezultatScriere scriere = ScrieAtomic(iesire, octeti);
    if (!scriere.reusit)
        return esec(scriere.motiv);
    return 0;
}

bool citesteFisier(const QString& cale)
{
    try {
        CitesteChestionar(cale);
        return true;
    } catch (const EroareChestionar& e) {
        esec(e.mesaj());
        return false;
    }
}

int decodifica(const QString& cale)
{
    if (!citesteFisier(cale))
        return 1;
    QFile out;
    const QByteArray json = ScrieJson(ChestionarDinSectiuni(gSectiuni, gNrSectiuni));
    if (!out.open(stdout, QIODevice::WriteOnly) || out.write(json) != json.size() || !out.flush())
        return esec(QStringLiteral("nu pot scrie la iesirea standard"));
    return 0;
}

int verifica(const QString& cale)
{
    if (!citesteFisier(cale))
        return 1;
    const QStringList probleme = VerificaLimite(ChestionarDinSectiuni(gSectiuni, gNrSectiuni));
    if (probleme.isEmpty()) {
        QTextStream(stdout) << cale << ": " << gNrSectiuni << " sectiuni, chestionarul poate fi folosit.\n";
        return 0;
    }
    for (const QString& p : probleme)
        err() << cale << ": " << p << '\n';
    return esec(
        QStringLiteral("'%1' nu poate fi folosit de program (%2 probleme).").arg(cale).arg(probleme.size()));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("encode"))
        return codifica(args[1], args[2]);
    if (args.size() == 2 && args[0] == QLatin1String("decode"))
        return decodifica(args[1]);
    if (args.size() == 2 && args[0] == QLatin1String("check"))
        return verifica(args[1]);
    return utilizare();
}
