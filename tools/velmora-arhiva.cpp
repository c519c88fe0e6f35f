// velmora-arhiva: the local archive of evaluations, for administrators and scripts.
//   velmora-arhiva [--db ARHIVA] list
//   velmora-arhiva [--db ARHIVA] show ID
//   velmora-arhiva [--db ARHIVA] export FISIER.json
//   velmora-arhiva [--db ARHIVA] import FISIER.json
//   velmora-arhiva [--db ARHIVA] delete ID...
//   velmora-arhiva [--db ARHIVA] backup [FOLDER]
//   velmora-arhiva [--db ARHIVA] restore COPIE
//   velmora-arhiva [--db ARHIVA] check
//   velmora-arhiva [--db ARHIVA] chestionare
//   velmora-arhiva [--db ARHIVA] import-fise [--resc RESC.DAT] FOLDER
//   velmora-arhiva [--db ARHIVA] fisa-veche ID FISIER.rtf
//   velmora-arhiva [--db ARHIVA] sheet ID FISIER.rtf|FISIER.pdf
//   velmora-arhiva --server CONEXIUNE list | show | export | import | delete | chestionare | sheet (as above)
//   velmora-arhiva --server CONEXIUNE init
//   velmora-arhiva --server CONEXIUNE evaluator ROL SERVICIU
//   velmora-arhiva --server CONEXIUNE coordonator ROL SERVICIU
#include "app/SalvareFisaPDF.h"
#include "archive/Arhiva.h"
#include "archive/formats/FluxJsonArhiva.h"
#include "archive/formats/ImportFise.h"
#include "archive/formats/ListaText.h"
#include "archive/local/CopieArhiva.h"
#include "archive/local/UrmeCadere.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/EvaluareDinFisa.h"
#include "archive/records/JsonArhiva.h"
#include "archive/records/LocatieArhiva.h"
#include "archive/records/TextControl.h"
#include "archive/server/ConexiunePostgres.h"
#include "evaluare/EditieChestionar.h"
#include "evaluare/Evaluare.h"
#include "files/ProtectieProces.h"
#include "questionnaire/CautareChestionar.h"
#include "questionnaire/FunctiiBD.h"
#include "rtf/ParagrafeRTF.h"
#include "sheet/SalvareFisaRTF.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>
#include <optional>

namespace
{

constexpr int kEsec = 1;
constexpr int kUtilizare = 2;
constexpr int kDeteriorata = 3;

// Where the archive is: a local file, or a server's connection string.
struct Tinta {
    QString cale;
    QString server;
    const QString& nume() const { return server.isEmpty() ? cale : server; }
};

std::unique_ptr<Arhiva> deschide(const Tinta& t, const OptiuniArhiva& optiuni)
{
    if (t.server.isEmpty())
        return std::make_unique<Arhiva>(t.cale, optiuni);
    auto conexiune = std::make_unique<ConexiunePostgres>(
        t.server, optiuni.doarCitire ? ConexiunePostgres::Scop::Citire : ConexiunePostgres::Scop::Scriere);
    // A database nobody set up is not an empty archive: a script must not take it for one.
    if (conexiune->goala())
        throw EroareArhiva(
            QStringLiteral("Arhiva '%1' nu a fost pregatita: proprietarul bazei de date trebuie sa "
                           "ruleze 'velmora-arhiva --server ... init'.")
                .arg(conexiune->cale()));
    return std::make_unique<Arhiva>(std::move(conexiune));
}

int utilizare()
{
    QTextStream(stderr)
        << "Utilizare:\n"
           "  velmora-arhiva [--db ARHIVA] list\n"
           "  velmora-arhiva [--db ARHIVA] show ID\n"
           "  velmora-arhiva [--db ARHIVA] export FISIER.json\n"
           "  velmora-arhiva [--db ARHIVA] import FISIER.json\n"
           "  velmora-arhiva [--db ARHIVA] delete ID...\n"
           "  velmora-arhiva [--db ARHIVA] backup [FOLDER]\n"
           "  velmora-arhiva [--db ARHIVA] restore COPIE\n"
           "  velmora-arhiva [--db ARHIVA] check\n"
           "  velmora-arhiva [--db ARHIVA] chestionare\n"
           "  velmora-arhiva [--db ARHIVA] import-fise [--resc RESC.DAT] FOLDER\n"
           "  velmora-arhiva [--db ARHIVA] fisa-veche ID FISIER.rtf\n"
           "  velmora-arhiva [--db ARHIVA] sheet ID FISIER.rtf|FISIER.pdf\n"
           "  velmora-arhiva --server CONEXIUNE list|show|export|import|delete|chestionare|sheet ...\n"
           "  velmora-arhiva --server CONEXIUNE init\n"
           "  velmora-arhiva --server CONEXIUNE evaluator|coordonator ROL SERVICIU\n"
           "CONEXIUNE: \"host=... port=... dbname=... user=... sslmode=verify-full\" sau "
           "\"service=NUME\"; parola in ~/.pgpass.\n";
    return kUtilizare;
}

// What the tool prints may come from a file somebody else made: nothing in it may
// steer the terminal.
int esec(const QString& mesaj)
{
    QTextStream(stderr) << "velmora-arhiva: " << TextPentruTerminal(mesaj) << '\n';
    return kEsec;
}

// The number of an evaluation as typed; nullopt, the failure told, when it is none.
std::optional<qint64> idDinText(const QString& text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    if (ok && id > 0)
        return id;
    esec(QStringLiteral("'%1' nu este numarul unei fise.").arg(text));
    return std::nullopt;
}

// Standard output may be a full disk or a closed pipe: that is a failure too.
void scrieIesirea(const QByteArray& octeti)
{
    QFile iesire;
    if (!iesire.open(stdout, QIODevice::WriteOnly) || iesire.write(octeti) != octeti.size() ||
        !iesire.flush())
        throw EroareArhiva(QStringLiteral("Iesirea standard nu poate fi scrisa."));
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

// Printed as it is read: a large archive needs neither its whole list in memory nor a
// wait before the first line.
int listeaza(const Tinta& t)
{
    const std::unique_ptr<Arhiva> arhiva = deschide(t, OptiuniArhiva::Citire());
    QFile iesire;
    if (!iesire.open(stdout, QIODevice::WriteOnly))
        throw EroareArhiva(QStringLiteral("Iesirea standard nu poate fi scrisa."));
    ScrieLista(*arhiva, iesire);
    return 0;
}

int arata(const Tinta& t, const QString& textId)
{
    const std::optional<qint64> numar = idDinText(textId);
    if (!numar)
        return kEsec;
    const qint64 id = *numar;
    const std::unique_ptr<Arhiva> arhiva = deschide(t, OptiuniArhiva::Citire());
    const std::optional<FisaArhivata> fisa = arhiva->citeste(id);
    if (!fisa)
        return esec(QStringLiteral("Fisa %1 nu exista in arhiva '%2'.").arg(id).arg(t.nume()));
    scrieIesirea(jsonPentruTerminal(QJsonDocument(FisaInJson(*fisa))));
    return 0;
}

// The editions kept that evaluations name: those an export carries.
QList<ChestionarArhivat> ChestionareFolositeDeFise(Arhiva& arhiva)
{
    QSet<QString> folosite;
    for (const EditieArhivata& e : arhiva.editii())
        if (e.fise > 0)
            folosite.insert(e.sha256);
    QList<ChestionarArhivat> rezultat;
    for (const ChestionarArhivat& c : arhiva.chestionare())
        if (folosite.contains(c.sha256))
            rezultat.append(c);
    return rezultat;
}

// One evaluation at a time: the memory is that of one record with its versions whatever the
// archive's size.
int exporta(const Tinta& t, const QString& fisier)
{
    const std::unique_ptr<Arhiva> arhiva = deschide(t, OptiuniArhiva::Citire());
    const QList<ChestionarArhivat> chestionare = ChestionareFolositeDeFise(*arhiva);
    QSaveFile iesire(fisier);
    // The export holds the same health data as the archive: only its owner reads it.
    if (!iesire.open(QIODevice::WriteOnly) ||
        !iesire.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return esec(QStringLiteral("Fisierul '%1' nu poate fi scris: %2.").arg(fisier, iesire.errorString()));
    ScriitorFluxArhiva scriitor(iesire, chestionare);
    // A damaged record or version is left out and named: the rest of the archive is exported.
    Deteriorari deteriorari;
    arhiva->parcurgeCuVersiuni(
        [&](const FisaCuVersiuni& f) {
            if (!scriitor.scrie(f.fisa, f.versiuni))
                throw EroareArhiva(
                    QStringLiteral("Fisierul '%1' nu poate fi scris: %2.").arg(fisier, iesire.errorString()));
        },
        &deteriorari);
    if (!scriitor.incheie() || !iesire.commit())
        return esec(QStringLiteral("Fisierul '%1' nu poate fi scris: %2.").arg(fisier, iesire.errorString()));
    scrieIesirea(QStringLiteral("Au fost exportate %1 fise in '%2'.\n")
                     .arg(scriitor.scrise())
                     .arg(TextPentruTerminal(fisier))
                     .toUtf8());
    if (deteriorari.goale())
        return 0;
    for (const QString& mesaj : deteriorari.fise + deteriorari.versiuni)
        esec(mesaj);
    esec(QStringLiteral("Au fost sarite %1 fise si %2 versiuni deteriorate; o copie a arhivei le poate avea "
                        "intregi (velmora-arhiva restore COPIE).")
             .arg(deteriorari.fise.size())
             .arg(deteriorari.versiuni.size()));
    return kDeteriorata;
}

// What is wrong in the file being imported, as opposed to a failure of the archive.
struct EroareFisier {
    QString mesaj;
};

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

// The file is read as a stream inside the import's one transaction: a bad record
// anywhere, or the program stopped at any moment, leaves the archive as it was.
int importa(const Tinta& t, const QString& fisier)
{
    QFile intrare(fisier);
    if (!intrare.open(QIODevice::ReadOnly))
        return esec(
            QStringLiteral("Fisierul '%1' nu poate fi citit: %2.").arg(fisier, intrare.errorString()));
    CititorFluxArhiva cititor(intrare);
    const std::unique_ptr<Arhiva> arhiva = deschide(t, OptiuniArhiva::Scriere());
    RaportImport raport;
    try {
        raport = arhiva->importaFlux(
            [&](FisaCuVersiuni& f) {
                try {
                    return cititor.urmatoarea(f);
                } catch (const EroareArhiva& e) {
                    throw EroareFisier{e.mesaj()};
                }
            },
            [&] { return cititor.chestionare(); });
    } catch (const EroareFisier& e) {
        return esec(QStringLiteral("'%1': %2 Arhiva nu a fost schimbata.").arg(fisier, e.mesaj));
    } catch (const EroareImport& e) {
        return esec(QStringLiteral("'%1': %2 Arhiva nu a fost schimbata.").arg(fisier, e.mesaj()));
    }
    QString text;
    for (const QString& sarita : raport.sarite)
        text += sarita + QLatin1Char('\n');
    text += QStringLiteral("Au fost adaugate %1 fise; %2 erau deja in arhiva.\n")
                .arg(raport.adaugate.size())
                .arg(raport.sarite.size());
    text += MesajEditiiLipsa(*arhiva);
    scrieIesirea(text.toUtf8());
    return 0;
}

// The questionnaire the program would start with: the one named, else the one it finds (beside
// it, in the system's data folders; in a build the program is one folder above the tool).
std::optional<ChestionarArhivat> ChestionarulCurent(const QString& resc)
{
    QString cale = resc;
    if (cale.isEmpty()) {
        const QString aici = QCoreApplication::applicationDirPath() + QLatin1Char('/');
        QStringList locuri = LocuriChestionar(aici);
        locuri.append(QDir::cleanPath(aici + QStringLiteral("../resc.dat")));
        for (const QString& loc : locuri)
            if (QFileInfo::exists(loc)) {
                cale = loc;
                break;
            }
        if (cale.isEmpty())
            return std::nullopt;
    }
    ChestionarArhivat c;
    try {
        c.octeti = CitesteOctetiChestionar(cale);
        CitesteSectiuniDinOcteti(c.octeti, cale);
    } catch (const EroareChestionar& e) {
        throw EroareArhiva(e.mesaj());
    }
    c.sha256 = QString::fromLatin1(QCryptographicHash::hash(c.octeti, QCryptographicHash::Sha256).toHex());
    c.adaugat = QDateTime::currentDateTimeUtc();
    return c;
}

QString TextRaportFise(const RaportFiseVechi& raport)
{
    QString text;
    for (const RezultatFisaVeche& r : raport.fise) {
        if (r.soarta == SoartaFisa::Refuzata)
            text += QStringLiteral("refuzata\t%1\t%2\n").arg(r.cale, r.motiv);
        else if (r.soarta == SoartaFisa::Sarita)
            text += QStringLiteral("deja in arhiva\t%1\n").arg(r.cale);
        else if (r.editieNoua)
            text += QStringLiteral("importata\t%1\tfisa %2; %3\n").arg(r.cale).arg(r.id).arg(r.motiv);
        else
            text += QStringLiteral("importata\t%1\tfisa %2\n").arg(r.cale).arg(r.id);
    }
    for (const QString& indoielnica : raport.indoielnice)
        text += indoielnica + QLatin1Char('\n');
    text +=
        QStringLiteral("Importate: %1; deja in arhiva: %2; refuzate: %3; copii legati: %4 (%5 reevaluari). "
                       "Editii noi ale chestionarului, citite din fise: %6.\n")
            .arg(raport.numar(SoartaFisa::Importata))
            .arg(raport.numar(SoartaFisa::Sarita))
            .arg(raport.numar(SoartaFisa::Refuzata))
            .arg(raport.copii)
            .arg(raport.legaturi)
            .arg(raport.editii);
    return text;
}

// Each sheet in a transaction of its own: a run stopped at any moment keeps every sheet before
// the one it was reading. The status says whether any was refused.
int importaFise(const Tinta& t, QStringList args)
{
    QString resc;
    if (args.size() == 3 && args[0] == QLatin1String("--resc")) {
        resc = args[1];
        args = args.mid(2);
    }
    if (args.size() != 1)
        return utilizare();
    const QString folder = args[0];
    if (!QFileInfo(folder).isDir())
        return esec(QStringLiteral("Folderul '%1' nu exista.").arg(folder));
    const std::optional<ChestionarArhivat> curent = ChestionarulCurent(resc);
    const std::unique_ptr<Arhiva> arhiva = deschide(t, OptiuniArhiva::Scriere());
    ImportFise import(*arhiva, ParagrafeRTF, curent);
    const RaportFiseVechi raport = import.importaFolder(folder);
    scrieIesirea(TextPentruTerminal(TextRaportFise(raport)).toUtf8());
    return raport.numar(SoartaFisa::Refuzata) == 0 ? 0 : kEsec;
}

// The sheet an evaluation was read back from, written again exactly as the file held it.
int scrieFisaVeche(const Tinta& t, const QString& textId, const QString& fisier)
{
    const std::optional<qint64> numar = idDinText(textId);
    if (!numar)
        return kEsec;
    const qint64 id = *numar;
    const std::unique_ptr<Arhiva> arhiva = deschide(t, OptiuniArhiva::Citire());
    if (!arhiva->citeste(id))
        return esec(QStringLiteral("Fisa %1 nu exista in arhiva '%2'.").arg(id).arg(t.nume()));
    const std::optional<FisaVeche> veche = arhiva->fisaVeche(id);
    if (!veche)
        return esec(QStringLiteral("Fisa %1 nu a fost adusa dintr-o fisa veche.").arg(id));
    QSaveFile iesire(fisier);
    // The sheet holds a child's data: only its owner reads it.
    if (!iesire.open(QIODevice::WriteOnly) ||
        !iesire.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        iesire.write(veche->continut) != veche->continut.size() || !iesire.commit())
        return esec(QStringLiteral("Fisierul '%1' nu poate fi scris: %2.").arg(fisier, iesire.errorString()));
    scrieIesirea(TextPentruTerminal(QStringLiteral("Fisa %1 a fost scrisa in '%2' asa cum era in '%3'.\n")
                                        .arg(id)
                                        .arg(fisier, veche->cale))
                     .toUtf8());
    return 0;
}

// Loads the archived evaluation into evaluare with the edition of the questionnaire it was made
// with, as the program opens it; why it can't, empty when it could, every section scored.
QString IncarcaDinArhiva(Evaluare& evaluare, Arhiva& arhiva, qint64 id, const QString& numeArhiva)
{
    const std::optional<FisaArhivata> fisa = arhiva.citeste(id);
    if (!fisa)
        return QStringLiteral("Fisa %1 nu exista in arhiva '%2'.").arg(id).arg(numeArhiva);
    const std::optional<ChestionarArhivat> chestionar = arhiva.chestionar(fisa->sha256Chestionar);
    if (!chestionar)
        return QStringLiteral(
                   "Fisa %1 a fost completata cu o editie a chestionarului care nu este in arhiva; "
                   "editia poate fi adusa importand un export care o cuprinde.")
            .arg(id);
    try {
        // An edition read from sheets of past years gives the results the sheet printed.
        IncarcaFisa(
            evaluare, *fisa,
            EditieDinOcteti(chestionar->octeti, QStringLiteral("resc.dat"), {}, 0, chestionar->dinFise));
    } catch (const EroareChestionar& e) {
        return QStringLiteral("Editia chestionarului fisei %1 nu poate fi citita: %2").arg(id).arg(e.mesaj());
    } catch (const EroareEvaluare& e) {
        return QStringLiteral("Fisa %1: %2").arg(id).arg(e.mesaj());
    }
    const int nepunctata = evaluare.PrimaNepunctata();
    if (nepunctata >= 0)
        return QStringLiteral(
                   "Fisa %1 nu are toate componentele completate: sectiunea '%2' nu este punctata.")
            .arg(id)
            .arg(evaluare.Sectiuni()[nepunctata].nume);
    return {};
}

// The sheet of an archived evaluation as the program saves it, from the record alone: an
// evaluation of its own, never the one a running program has on screen.
int scrieFisa(const Tinta& t, const QString& textId, const QString& fisier)
{
    const std::optional<qint64> id = idDinText(textId);
    if (!id)
        return kEsec;
    const bool pdf = fisier.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    if (!pdf && !fisier.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive)) {
        esec(QStringLiteral("Fisierul '%1' nu se termina in .rtf sau .pdf.").arg(fisier));
        return utilizare();
    }
    const std::unique_ptr<Arhiva> arhiva = deschide(t, OptiuniArhiva::Citire());
    Evaluare evaluare;
    const QString motiv = IncarcaDinArhiva(evaluare, *arhiva, *id, t.nume());
    if (!motiv.isEmpty())
        return esec(motiv);
    const RezultatScriere scriere =
        pdf ? SalveazaFisaPDF(evaluare, fisier) : SalveazaFisaRTF(evaluare, fisier);
    if (!scriere.reusit)
        return esec(scriere.motiv);
    scrieIesirea(
        TextPentruTerminal(QStringLiteral("Fisa %1 a fost scrisa in '%2'.\n").arg(*id).arg(fisier)).toUtf8());
    return 0;
}

// The editions kept that are not what they say: bytes of another SHA-256, not a questionnaire, or
// without points and not marked as read from sheets of past years (or so marked with points).
QStringList EditiiNefolosibile(Arhiva& arhiva)
{
    QStringList probleme;
    for (const ChestionarArhivat& c : arhiva.chestionare()) {
        try {
            VerificaChestionarArhivat(c, QStringLiteral("Editia %1").arg(c.sha256));
        } catch (const EroareArhiva& e) {
            probleme.append(e.mesaj());
        }
    }
    return probleme;
}

// Every page and index read through. A damaged file is moved aside as the program would
// at its next start, unless a program has it open now.
int verifica(const QString& cale)
{
    if (!QFileInfo(cale).isFile())
        return esec(QStringLiteral("Arhiva '%1' nu exista.").arg(cale));
    Deteriorari deteriorari;
    QStringList editii;
    try {
        Arhiva arhiva(cale, OptiuniArhiva::Verificare());
        deteriorari = arhiva.verificaFisele();
        editii = EditiiNefolosibile(arhiva);
    } catch (const EroareArhivaDeteriorata& e) {
        if (ArhivaFolosita(cale)) {
            esec(e.mesaj() +
                 QStringLiteral(" Programul Velmora o foloseste acum: inchideti-l si rulati din nou "
                                "'velmora-arhiva check', care o muta deoparte."));
            return kDeteriorata;
        }
        OptiuniArhiva optiuni = OptiuniArhiva::Scriere();
        optiuni.mutaDeteriorata = true;
        optiuni.verificareIntreaga = true;
        Arhiva noua(cale, optiuni);
        esec((noua.mesajMutare().isEmpty() ? e.mesaj() : noua.mesajMutare()) +
             QStringLiteral(
                 " Evaluarile ei pot fi aduse inapoi dintr-o copie: velmora-arhiva restore COPIE."));
        return kDeteriorata;
    }
    if (!deteriorari.goale()) {
        // The file itself is sound: it stays in place, the damaged records named.
        for (const QString& mesaj : deteriorari.fise + deteriorari.versiuni)
            esec(mesaj);
        esec(QStringLiteral("Arhiva '%1' are %2 fise si %3 versiuni deteriorate; celelalte sunt intregi. "
                            "'velmora-arhiva export' le sare; o copie a arhivei le poate avea intregi "
                            "(velmora-arhiva restore COPIE).")
                 .arg(cale)
                 .arg(deteriorari.fise.size())
                 .arg(deteriorari.versiuni.size()));
        return kDeteriorata;
    }
    if (!editii.isEmpty()) {
        for (const QString& mesaj : editii)
            esec(mesaj);
        esec(QStringLiteral(
                 "Arhiva '%1' are %2 editii ale chestionarului care nu sunt ce spun ca sunt; fisele "
                 "lor nu pot fi deschise cu ele.")
                 .arg(cale)
                 .arg(editii.size()));
        return kDeteriorata;
    }
    scrieIesirea(TextPentruTerminal(QStringLiteral("Arhiva '%1' este intreaga: toate paginile si indexurile "
                                                   "ei, fiecare fisa, fiecare versiune si fiecare editie a "
                                                   "chestionarului au fost verificate.\n")
                                        .arg(cale))
                     .toUtf8());
    return 0;
}

int sterge(const Tinta& t, const QStringList& texte)
{
    QList<qint64> ids;
    for (const QString& text : texte) {
        const std::optional<qint64> id = idDinText(text);
        if (!id)
            return kEsec;
        ids.append(*id);
    }
    const std::unique_ptr<Arhiva> arhiva = deschide(t, OptiuniArhiva::Scriere());
    int lipsa = 0;
    for (qint64 id : ids)
        lipsa += arhiva->citeste(id) ? 0 : 1;
    arhiva->sterge(ids);
    scrieIesirea(QStringLiteral("Au fost sterse %1 fise; %2 nu erau in arhiva.\n")
                     .arg(ids.size() - lipsa)
                     .arg(lipsa)
                     .toUtf8());
    return 0;
}

int copiaza(const QString& cale, const QStringList& argumente)
{
    const QString folder = argumente.isEmpty() ? FolderCopiiSiguranta() : argumente.first();
    const QString copie = FaCopie(cale, folder, QDateTime::currentDateTime());
    if (argumente.isEmpty())
        PastreazaCopiileSiguranta(cale, folder);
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
int listeazaChestionarele(const Tinta& t)
{
    const std::unique_ptr<Arhiva> arhiva = deschide(t, OptiuniArhiva::Citire());
    QString text;
    for (const EditieArhivata& e : arhiva->editii())
        text += QStringLiteral("%1\t%2\t%3 fise%4\n")
                    .arg(TextPentruTerminal(e.sha256),
                         e.pastrata ? e.adaugat.toLocalTime().toString(QStringLiteral("dd.MM.yyyy"))
                                    : QStringLiteral("necunoscut"))
                    .arg(e.fise)
                    .arg(e.dinFise ? QStringLiteral("\tcitita din fise vechi, fara punctele variantelor")
                                   : QString());
    scrieIesirea(text.toUtf8());
    return 0;
}

// The owner's commands on a server.
int ruleazaPeServer(const QString& server, const QStringList& args)
{
    const QString comanda = args[0];
    if (comanda == QLatin1String("backup") || comanda == QLatin1String("restore"))
        return esec(QStringLiteral("Copiile arhivei de pe server le face administratorul serverului, cu "
                                   "pg_dump si pg_restore."));
    const bool rol = (comanda == QLatin1String("evaluator") || comanda == QLatin1String("coordonator")) &&
                     args.size() == 3;
    if (!(comanda == QLatin1String("init") && args.size() == 1) && !rol)
        return utilizare();
    ConexiunePostgres conexiune(server, ConexiunePostgres::Scop::Init);
    if (!rol) {
        const QString avertisment = conexiune.initializeaza();
        if (!avertisment.isEmpty())
            QTextStream(stderr) << "velmora-arhiva: " << avertisment << '\n';
        scrieIesirea(QByteArrayLiteral("Arhiva de pe server este pregatita.\n"));
        return 0;
    }
    const QString avertisment =
        conexiune.adaugaInServiciu(args[1], args[2], comanda == QLatin1String("coordonator"));
    if (!avertisment.isEmpty())
        QTextStream(stderr) << "velmora-arhiva: " << avertisment << '\n';
    scrieIesirea(QStringLiteral("Rolul '%1' este acum %2 al serviciului '%3'.\n")
                     .arg(args[1], comanda, args[2])
                     .toUtf8());
    return 0;
}

int ruleaza(QStringList args)
{
    Tinta t;
    if (args.size() >= 2 && args[0] == QLatin1String("--db")) {
        t.cale = args[1];
        args = args.mid(2);
    } else if (args.size() >= 2 && args[0] == QLatin1String("--server")) {
        t.server = args[1];
        args = args.mid(2);
    }
    if (args.isEmpty())
        return utilizare();
    const QString comanda = args[0];
    if (t.server.isEmpty() && t.cale.isEmpty())
        t.cale = CaleImplicitaArhiva();
    if (comanda == QLatin1String("list") && args.size() == 1)
        return listeaza(t);
    if (comanda == QLatin1String("show") && args.size() == 2)
        return arata(t, args[1]);
    if (comanda == QLatin1String("export") && args.size() == 2)
        return exporta(t, args[1]);
    if (comanda == QLatin1String("import") && args.size() == 2)
        return importa(t, args[1]);
    if (comanda == QLatin1String("delete") && args.size() >= 2)
        return sterge(t, args.mid(1));
    if (comanda == QLatin1String("chestionare") && args.size() == 1)
        return listeazaChestionarele(t);
    if (comanda == QLatin1String("import-fise") && args.size() >= 2)
        return importaFise(t, args.mid(1));
    if (comanda == QLatin1String("fisa-veche") && args.size() == 3)
        return scrieFisaVeche(t, args[1], args[2]);
    if (comanda == QLatin1String("sheet") && args.size() == 3)
        return scrieFisa(t, args[1], args[2]);
    if (!t.server.isEmpty())
        return ruleazaPeServer(t.server, args);
    if (comanda == QLatin1String("backup") && args.size() <= 2)
        return copiaza(t.cale, args.mid(1));
    if (comanda == QLatin1String("restore") && args.size() == 2)
        return restaureaza(t.cale, args[1]);
    if (comanda == QLatin1String("check") && args.size() == 1)
        return verifica(t.cale);
    return utilizare();
}

} // namespace

int main(int argc, char** argv)
{
    // The tool reads the same children's data as the program: no core file either.
    const QString protectie = ProtejeazaProcesul();
    // The sheets are read through the RTF reader, whose document needs Qt Gui: without a screen.
    // So is a sheet written as a PDF, laid out from its RTF read back.
    const bool cuFise =
        std::any_of(argv + 1, argv + argc, [](const char* a) { return qstrcmp(a, "import-fise") == 0; }) ||
        (std::any_of(argv + 1, argv + argc, [](const char* a) { return qstrcmp(a, "sheet") == 0; }) &&
         QByteArray(argv[argc - 1]).toLower().endsWith(".pdf"));
    if (cuFise)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app = cuFise ? std::make_unique<QGuiApplication>(argc, argv)
                                                         : std::make_unique<QCoreApplication>(argc, argv);
    if (!protectie.isEmpty())
        QTextStream(stderr) << "velmora-arhiva: " << protectie << '\n';
    try {
        return ruleaza(app->arguments().mid(1));
    } catch (const EroareFisaDeteriorata& e) {
        esec(e.mesaj() +
             QStringLiteral(" O copie a arhivei o poate avea intreaga (velmora-arhiva restore COPIE)."));
        return kDeteriorata;
    } catch (const EroareArhiva& e) {
        return esec(e.mesaj());
    }
}
