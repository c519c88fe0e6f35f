// velmora-resc: writes, reads and checks questionnaire files (resc.dat).
//   velmora-resc encode questionnaire.json resc.dat
//   velmora-resc decode resc.dat
//   velmora-resc check resc.dat
//   velmora-resc check ARHIVA        (the editions an archive of evaluations holds)
#include "archive/Arhiva.h"
#include "archive/records/EroareArhiva.h"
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

// A stream on standard error for one message, written out at the end of the statement.
QTextStream err()
{
    return QTextStream(stderr);
}

int utilizare()
{
    err() << "Utilizare:\n"
             "  velmora-resc encode chestionar.json resc.dat\n"
             "  velmora-resc decode resc.dat\n"
             "  velmora-resc check resc.dat\n"
             "  velmora-resc check ARHIVA\n";
    return 2;
}

int esec(const QString& mesaj)
{
    err() << "velmora-resc: " << mesaj << '\n';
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
    // Both steps share eroare. If the JSON can't be read, the || stops there and nothing is
    // encoded from a half-filled chestionar.
    if (!CitesteJson(json.readAll(), chestionar, eroare) || !CodificaChestionar(chestionar, octeti, eroare))
        return esec(QStringLiteral("%1: %2").arg(intrare, eroare));
    // The output path is first used here, so bad JSON or a failed encoding leaves an existing file
    // as it was.
    const RezultatScriere scriere = ScrieAtomic(iesire, octeti);
    if (!scriere.reusit)
        return esec(scriere.motiv);
    return 0;
}

bool citesteFisier(Evaluare& evaluare, const QString& cale)
{
    try {
        CitesteChestionar(evaluare, cale);
        return true;
    } catch (const EroareChestionar& e) {
        esec(e.mesaj());
        return false;
    }
}

int decodifica(const QString& cale)
{
    Evaluare evaluare;
    if (!citesteFisier(evaluare, cale))
        return 1;
    QFile out;
    const QByteArray json = ScrieJson(ChestionarDinSectiuni(evaluare.Sectiuni(), evaluare.NrSectiuni()));
    if (!out.open(stdout, QIODevice::WriteOnly) || out.write(json) != json.size() || !out.flush())
        return esec(QStringLiteral("nu pot scrie la iesirea standard"));
    return 0;
}

int verifica(const QString& cale)
{
    Evaluare evaluare;
    if (!citesteFisier(evaluare, cale))
        return 1;
    const QStringList probleme =
        VerificaLimite(ChestionarDinSectiuni(evaluare.Sectiuni(), evaluare.NrSectiuni()));
    if (probleme.isEmpty()) {
        QTextStream(stdout) << cale << ": " << evaluare.NrSectiuni()
                            << " sectiuni, chestionarul poate fi folosit.\n";
        return 0;
    }
    for (const QString& p : probleme)
        err() << cale << ": " << p << '\n';
    return esec(
        QStringLiteral("'%1' nu poate fi folosit de program (%2 probleme).").arg(cale).arg(probleme.size()));
}

// A file that starts as every SQLite database does is taken for an archive of evaluations.
bool esteArhiva(const QString& cale)
{
    QFile f(cale);
    // The explicit 16 takes in the terminating zero after the 15 visible characters. A file that
    // can't be opened or is shorter gives false, so main passes it to verifica.
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3", 16);
}

// What one edition kept in the archive is worth: empty when the program can use it. One read
// from sheets of past years has no points, and is usable only so marked: its evaluations keep
// the totals their sheets printed and are only read.
QStringList problemeEditie(const ChestionarArhivat& c)
{
    try {
        const std::unique_ptr<ChestionarCitit> citit = CitesteSectiuniDinOcteti(c.octeti, c.sha256);
        if (c.dinFise) {
            QStringList probleme{QStringLiteral("%1 sectiuni, citita din fise vechi (fara punctele "
                                                "variantelor: fisele ei se deschid doar pentru citire)")
                                     .arg(citit->nrSectiuni)};
            try {
                VerificaChestionarArhivat(c, QStringLiteral("Editia"));
            } catch (const EroareArhiva& e) {
                probleme.append(e.mesaj());
            }
            return probleme;
        }
        QStringList probleme = VerificaLimite(ChestionarDinSectiuni(citit->sectiuni, citit->nrSectiuni));
        if (probleme.isEmpty())
            probleme.append(QString());
        probleme[0].prepend(QStringLiteral("%1 sectiuni").arg(citit->nrSectiuni));
        return probleme;
    } catch (const EroareChestionar& e) {
        return {QString(), e.mesaj()};
    }
}

// Every edition of the questionnaire the archive holds or its evaluations name, with how many
// evaluations use each and whether it can be used. Fails when one can't: its evaluations
// can't be opened.
int verificaArhiva(const QString& cale)
{
    int nefolosibile = 0;
    try {
        Arhiva arhiva(cale, OptiuniArhiva::Citire());
        // Declared inside the try, so it is destroyed, and its text flushed, before either esec
        // below writes to stderr.
        QTextStream out(stdout);
        for (const EditieArhivata& e : arhiva.editii()) {
            out << e.sha256 << ": " << e.fise << " fise, ";
            // Evaluations name this edition but its content isn't held, so there is nothing to
            // read and it counts as unusable at once.
            if (!e.pastrata) {
                out << "editia nu este in arhiva; fisele ei nu pot fi deschise.\n";
                ++nefolosibile;
                continue;
            }
            out << "pastrat din " << e.adaugat.toLocalTime().toString(QStringLiteral("dd.MM.yyyy")) << ", ";
            const std::optional<ChestionarArhivat> c = arhiva.chestionar(e.sha256);
            const QStringList probleme =
                c ? problemeEditie(*c) : QStringList{QString(), QStringLiteral("lipseste")};
            if (probleme.size() == 1) {
                out << probleme[0] << ", chestionarul poate fi folosit.\n";
                continue;
            }
            out << probleme[0] << ", nu poate fi folosit:\n";
            for (qsizetype i = 1; i < probleme.size(); ++i)
                out << "  " << probleme[i] << '\n';
            ++nefolosibile;
        }
    } catch (const EroareArhiva& e) {
        return esec(e.mesaj());
    }
    // One bad edition doesn't stop the listing. With three editions, one not held and one
    // unreadable, all three are printed, the count is 2 and the result is 1.
    if (nefolosibile > 0)
        return esec(QStringLiteral("'%1': fisele a %2 editii ale chestionarului nu pot fi deschise.")
                        .arg(cale)
                        .arg(nefolosibile));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Drops the program name, so args[0] is the command and the sizes below include it: encode
    // with two paths makes 3.
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("encode"))
        return codifica(args[1], args[2]);
    if (args.size() == 2 && args[0] == QLatin1String("decode"))
        return decodifica(args[1]);
    if (args.size() == 2 && args[0] == QLatin1String("check"))
        return esteArhiva(args[1]) ? verificaArhiva(args[1]) : verifica(args[1]);
    return utilizare();
}
