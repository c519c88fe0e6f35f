// velmora-arhiva: the local archive of evaluations, for administrators and scripts.
//   velmora-arhiva [--db ARHIVA] list
//   velmora-arhiva [--db ARHIVA] show ID
//   velmora-arhiva [--db ARHIVA] export FISIER.json
//   velmora-arhiva [--db ARHIVA] import FISIER.json
//   velmora-arhiva [--db ARHIVA] delete ID...
//   velmora-arhiva [--db ARHIVA] backup [FOLDER]
//   velmora-arhiva [--db ARHIVA] restore COPIE
//   velmora-arhiva [--db ARHIVA] chestionare
#include "archive/Arhiva.h"
#include "archive/ChestionareJson.h"
#include "archive/CopieArhiva.h"
#include "archive/EroareArhiva.h"
#include "archive/JsonArhiva.h"
#include "archive/LimiteArhiva.h"
#include "archive/LocatieArhiva.h"
#include "archive/TextControl.h"
#include "files/ProtectieProces.h"
#include "scoring/Punctaj.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTextStream>

namespace
{

constexpr int kEsec = 1;
constexpr int kUtilizare = 2;

int utilizare()
{
    QTextStream(stderr) << "Utilizare:\n"
                           "  velmora-arhiva [--db ARHIVA] list\n"
                           "  velmora-arhiva [--db ARHIVA] show ID\n"
                           "  velmora-arhiva [--db ARHIVA] export FISIER.json\n"
                           "  velmora-arhiva [--db ARHIVA] import FISIER.json\n"
                           "  velmora-arhiva [--db ARHIVA] delete ID...\n"
                           "  velmora-arhiva [--db ARHIVA] backup [FOLDER]\n"
                           "  velmora-arhiva [--db ARHIVA] restore COPIE\n"
                           "  velmora-arhiva [--db ARHIVA] chestionare\n";
    return kUtilizare;
}

// What the tool prints may come from a file somebody else made: nothing in it may
// steer the terminal.
int esec(const QString& mesaj)
{
    QTextStream(stderr) << "velmora-arhiva: " << TextPentruTerminal(mesaj) << '\n';
    return kEsec;
}

// Standard output may be a full disk or a closed pipe: that is a failure too.
void scrieIesirea(const QByteArray& octeti)
{
    QFile iesire;
    if (!iesire.open(stdout, QIODevice::WriteOnly) || iesire.write(octeti) != octeti.size() ||
        !iesire.flush())
        throw EroareArhiva(QStringLiteral("Iesirea standard nu poate fi scrisa."));
}

// One field of a list line: tabs and line breaks would split the line, so they are
// written as \t, \n and \r, a backslash as two, and the other control characters as
// \u{XXXX} (TextPentruTerminal).
QString campLinie(const QString& text)
{
    QString rezultat = TextPentruTerminal(text);
    rezultat.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    rezultat.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    rezultat.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return rezultat;
}

// JSON for a terminal: the writer escapes only the characters below a space; the
// others that would steer the terminal are escaped too (\uXXXX, still valid JSON: they
// can only be inside strings).
QByteArray jsonPentruTerminal(const QJsonDocument& doc)
{
    const QString text = QString::fromUtf8(doc.toJson(QJsonDocument::Indented));
    QString rezultat;
    rezultat.reserve(text.size());
    for (const QChar c : text) {
        if (EsteCaracterInterzis(c.unicode()))
            rezultat += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            rezultat += c;
    }
    return rezultat.toUtf8();
}

// The status is the one the archive window and its CSV show for the same evaluation.
QString linie(const FisaArhivata& f)
{
    QStringList campuri{
        QString::number(f.id), TextStareRand(RandDinFisa(f).stare), campLinie(f.nume),
        campLinie(f.prenume),  campLinie(f.dataCompletarii),        f.modificata.toString(Qt::ISODateWithMs)};
    for (const SectiuneArhivata& s : f.sectiuni) {
        QString procent = QStringLiteral("-");
        if (s.punctata) {
            try {
                procent = TextProcent(s.procent);
            } catch (const EroarePunctaj&) {
                procent = QStringLiteral("?");
            }
        }
        campuri.append(procent);
    }
    return campuri.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

int listeaza(const QString& cale)
{
    Arhiva arhiva(cale, OptiuniArhiva::Citire());
    QString text;
    for (const FisaArhivata& f : arhiva.toate())
        text += linie(f);
    scrieIesirea(text.toUtf8());
    return 0;
}

int arata(const QString& cale, const QString& textId)
{
    bool ok = false;
    const qint64 id = textId.toLongLong(&ok);
    if (!ok || id <= 0)
        return esec(QStringLiteral("'%1' nu este numarul unei fise.").arg(textId));
    Arhiva arhiva(cale, OptiuniArhiva::Citire());
    const std::optional<FisaArhivata> fisa = arhiva.citeste(id);
    if (!fisa)
        return esec(QStringLiteral("Fisa %1 nu exista in arhiva '%2'.").arg(id).arg(cale));
    scrieIesirea(jsonPentruTerminal(QJsonDocument(FisaInJson(*fisa))));
    return 0;
}

int exporta(const QString& cale, const QString& fisier)
{
    Arhiva arhiva(cale, OptiuniArhiva::Citire());
    const QList<FisaArhivata> fise = arhiva.toate();
    const QByteArray json = ScrieJsonArhiva(fise, ChestionareFolosite(arhiva.chestionare(), fise));
    QSaveFile iesire(fisier);
    // The export holds the same health data as the archive: only its owner reads it.
    if (!iesire.open(QIODevice::WriteOnly) ||
        !iesire.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        iesire.write(json) != json.size() || !iesire.commit())
        return esec(QStringLiteral("Fisierul '%1' nu poate fi scris: %2.").arg(fisier, iesire.errorString()));
    scrieIesirea(QStringLiteral("Au fost exportate %1 fise in '%2'.\n")
                     .arg(fise.size())
                     .arg(TextPentruTerminal(fisier))
                     .toUtf8());
    return 0;
}

// The evaluations that can't be opened until their edition of the questionnaire is brought.
QString MesajEditiiLipsa(Arhiva& arhiva)
{
    int fise = 0;
    for (const EditieArhivata& e : arhiva.editii())
        fise += e.pastrata ? 0 : e.fise;
    if (fise == 0)
        return {};
    return QStringLiteral(
               "%1 fise au fost completate cu o editie a chestionarului care nu este in arhiva; se "
               "vor putea deschide dupa ce editia este adusa (velmora-arhiva chestionare).\n")
        .arg(fise);
}

int importa(const QString& cale, const QString& fisier)
{
    QFile intrare(fisier);
    if (!intrare.open(QIODevice::ReadOnly))
        return esec(
            QStringLiteral("Fisierul '%1' nu poate fi citit: %2.").arg(fisier, intrare.errorString()));
    // Read up to one byte past the limit: a larger file (or an endless pipe) is refused
    // without being held whole in memory.
    if (intrare.size() > kMarimeMaximaImport)
        return esec(
            QStringLiteral("'%1': %2 Arhiva nu a fost schimbata.").arg(fisier, MesajImportPreaMare()));
    const QByteArray octeti = intrare.read(kMarimeMaximaImport + 1);
    if (octeti.size() > kMarimeMaximaImport)
        return esec(
            QStringLiteral("'%1': %2 Arhiva nu a fost schimbata.").arg(fisier, MesajImportPreaMare()));
    if (intrare.error() != QFileDevice::NoError)
        return esec(
            QStringLiteral("Fisierul '%1' nu poate fi citit: %2.").arg(fisier, intrare.errorString()));
    QList<FisaArhivata> fise;
    QList<ChestionarArhivat> chestionare;
    try {
        fise = CitesteJsonArhiva(octeti, &chestionare);
    } catch (const EroareArhiva& e) {
        return esec(QStringLiteral("'%1': %2 Arhiva nu a fost schimbata.").arg(fisier, e.mesaj()));
    }
    Arhiva arhiva(cale, OptiuniArhiva::Scriere());
    const RaportImport raport = arhiva.importa(fise, chestionare);
    QString text;
    for (const QString& sarita : raport.sarite)
        text += sarita + QLatin1Char('\n');
    text += QStringLiteral("Au fost adaugate %1 fise; %2 erau deja in arhiva.\n")
                .arg(raport.adaugate.size())
                .arg(raport.sarite.size());
    text += MesajEditiiLipsa(arhiva);
    scrieIesirea(text.toUtf8());
    return 0;
}

int sterge(const QString& cale, const QStringList& texte)
{
    QList<qint64> ids;
    for (const QString& text : texte) {
        bool ok = false;
        const qint64 id = text.toLongLong(&ok);
        if (!ok || id <= 0)
            return esec(QStringLiteral("'%1' nu este numarul unei fise.").arg(text));
        ids.append(id);
    }
    Arhiva arhiva(cale, OptiuniArhiva::Scriere());
    int lipsa = 0;
    for (qint64 id : ids)
        lipsa += arhiva.citeste(id) ? 0 : 1;
    arhiva.sterge(ids);
    scrieIesirea(QStringLiteral("Au fost sterse %1 fise; %2 nu erau in arhiva.\n")
                     .arg(ids.size() - lipsa)
                     .arg(lipsa)
                     .toUtf8());
    return 0;
}

int copiaza(const QString& cale, const QStringList& argumente)
{
    const QString folder = argumente.isEmpty() ? FolderCopii() : argumente.first();
    const QString copie = FaCopie(cale, folder, QDateTime::currentDateTime());
    if (argumente.isEmpty())
        PastreazaCopiile(cale, folder);
    scrieIesirea((TextPentruTerminal(copie) + QLatin1Char('\n')).toUtf8());
    return 0;
}

int restaureaza(const QString& cale, const QString& copie)
{
    const QString mutata = RestaureazaCopia(copie, cale);
    QString text = QStringLiteral("Arhiva '%1' a fost inlocuita cu copia '%2'.\n").arg(cale, copie);
    if (!mutata.isEmpty())
        text += QStringLiteral("Arhiva de dinainte a fost pastrata ca '%1'.\n").arg(mutata);
    scrieIesirea(TextPentruTerminal(text).toUtf8());
    return 0;
}

// One line per edition: SHA-256, the day it was kept (or "necunoscut": evaluations name it,
// the archive lacks it, they can't be opened until it is brought), evaluations using it.
int listeazaChestionarele(const QString& cale)
{
    Arhiva arhiva(cale, OptiuniArhiva::Citire());
    QString text;
    for (const EditieArhivata& e : arhiva.editii())
        text += QStringLiteral("%1\t%2\t%3 fise\n")
                    .arg(campLinie(e.sha256),
                         e.pastrata ? e.adaugat.toLocalTime().toString(QStringLiteral("dd.MM.yyyy"))
                                    : QStringLiteral("necunoscut"))
                    .arg(e.fise);
    scrieIesirea(text.toUtf8());
    return 0;
}

int ruleaza(QStringList args)
{
    QString cale;
    if (args.size() >= 2 && args[0] == QLatin1String("--db")) {
        cale = args[1];
        args = args.mid(2);
    }
    if (args.isEmpty())
        return utilizare();
    const QString comanda = args[0];
    if (cale.isEmpty())
        cale = CaleImplicitaArhiva();
    if (comanda == QLatin1String("list") && args.size() == 1)
        return listeaza(cale);
    if (comanda == QLatin1String("show") && args.size() == 2)
        return arata(cale, args[1]);
    if (comanda == QLatin1String("export") && args.size() == 2)
        return exporta(cale, args[1]);
    if (comanda == QLatin1String("import") && args.size() == 2)
        return importa(cale, args[1]);
    if (comanda == QLatin1String("delete") && args.size() >= 2)
        return sterge(cale, args.mid(1));
    if (comanda == QLatin1String("backup") && args.size() <= 2)
        return copiaza(cale, args.mid(1));
    if (comanda == QLatin1String("chestionare") && args.size() == 1)
        return listeazaChestionarele(cale);
    if (comanda == QLatin1String("restore") && args.size() == 2)
        return restaureaza(cale, args[1]);
    return utilizare();
}

} // namespace

int main(int argc, char** argv)
{
    // The tool reads the same children's data as the program: no core file either.
    const QString protectie = ProtejeazaProcesul();
    QCoreApplication app(argc, argv);
    if (!protectie.isEmpty())
        QTextStream(stderr) << "velmora-arhiva: " << protectie << '\n';
    try {
        return ruleaza(app.arguments().mid(1));
    } catch (const EroareArhiva& e) {
        return esec(e.mesaj());
    }
}
