/*
 * Brings old questionnaire sheets saved as RTF into the archive as closed evaluations and links
 * the evaluations of one child. Each file is refused early where it can't be a sheet, then read
 * into a FisaCitita and compared by its texts with the list of editions. An edition with points
 * scores the answers again and must agree with the printed totals; one read from sheets, or made
 * on the spot, takes the totals as printed. Either way pastreaza() stores the result. The edition
 * list, the editions not yet counted and the imported names live in the ImportFise object, so
 * sheets imported earlier affect later ones. Linking comes last, since it needs the ids of the new
 * evaluations.
 */
#include "archive/formats/ImportFise.h"

#include "archive/records/DataEvaluarii.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/EvaluareDinFisa.h"
#include "questionnaire/ChestionarJson.h"
#include "questionnaire/FunctiiBD.h"
#include "scoring/Punctaj.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QUuid>
#include <algorithm>
#include <cmath>

int RaportFiseVechi::numar(SoartaFisa soarta) const
{
    return int(std::count_if(fise.begin(), fise.end(),
                             [&](const RezultatFisaVeche& r) { return r.soarta == soarta; }));
}

namespace
{

// The uid of an evaluation read from a sheet comes from the sheet's bytes: the same sheet
// imported again is the same evaluation, which the archive already holds and passes over.
const QUuid kSpatiuFise = QUuid(QStringLiteral("{6b1f3c2e-9d4a-5e7b-8c1d-2f0a9e3b4c5d}"));

// A version 5 UUID depends on nothing but the namespace and the name given, here the SHA-256 of
// the bytes. Changing kSpatiuFise or the digest would give a sheet another uid than the one it was
// stored under before.
QUuid UidFisa(const QByteArray& octeti)
{
    return QUuid::createUuidV5(kSpatiuFise, QCryptographicHash::hash(octeti, QCryptographicHash::Sha256));
}

// A questionnaire text as the sheet shows it: line breaks as one '\n', the other control
// characters but the tab dropped (TextSigurRTF).
QString TextPeFisa(const QString& text)
{
    // The text "a\r\nb" followed by a character 0x01 becomes "a\nb": the pair is one break and the
    // control character is gone. A lone '\r' also becomes '\n', so "\r\r\n" gives two breaks.
    QString rezultat;
    rezultat.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            rezultat += QLatin1Char('\n');
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n' || c == u'\t' || c.unicode() >= 0x20) {
            rezultat += c;
        }
    }
    return rezultat;
}

// The counts are compared before the elements at each level, which keeps the indexes into the
// sheet's lists in range. A true result promises the same shape on both sides, and
// CuRaspunsurileFisei(), Repuncteaza() and TotaluriTiparite() index the sheet on that promise
// without checking again. Points are not compared, so two editions that differ only in points both
// match.
bool AceleasiTexte(const ChestionarCitit& c, const FisaCitita& f)
{
    if (c.nrSectiuni != f.sectiuni.size())
        return false;
    for (int i = 0; i < c.nrSectiuni; ++i) {
        const Sectiune& s = c.sectiuni[i];
        const SectiuneCitita& fs = f.sectiuni[i];
        // The sheet prints the titles upper-cased.
        if (TextPeFisa(s.nume).toUpper() != fs.titlu.toUpper() || s.nrIntrebari != fs.intrebari.size())
            return false;
        for (int j = 0; j < s.nrIntrebari; ++j) {
            const Intrebare& q = s.intrebari[j];
            const IntrebareCitita& fq = fs.intrebari[j];
            if (TextPeFisa(q.text) != fq.text || q.nrVariante != fq.variante.size())
                return false;
            for (int k = 0; k < q.nrVariante; ++k)
                if (TextPeFisa(q.variante[k].text) != fq.variante[k])
                    return false;
        }
    }
    return true;
}

// The questionnaire's sections with the answers the sheet marked, nothing scored yet.
std::array<Sectiune, kMaxSectiuni> CuRaspunsurileFisei(const ChestionarCitit& c, const FisaCitita& f)
{
    // A copy, because the edition stays in the list and is compared with the sheets that follow.
    std::array<Sectiune, kMaxSectiuni> sectiuni = c.sectiuni;
    // A negative aleasa is stored as 0. The indexes are valid only after AceleasiTexte() returned
    // true for the same pair.
    for (int i = 0; i < c.nrSectiuni; ++i)
        for (int j = 0; j < sectiuni[i].nrIntrebari; ++j)
            sectiuni[i].intrebari[j].variantaAleasa = qint16(std::max(0, f.sectiuni[i].intrebari[j].aleasa));
    return sectiuni;
}

// The sections scored again from the sheet's answers; the first that disagrees with what the
// sheet prints is described in nepotrivire.
std::optional<std::array<Sectiune, kMaxSectiuni>> Repuncteaza(const ChestionarCitit& c, const FisaCitita& f,
                                                              QString& nepotrivire)
{
    std::array<Sectiune, kMaxSectiuni> sectiuni = CuRaspunsurileFisei(c, f);
    for (int i = 0; i < c.nrSectiuni; ++i) {
        Sectiune& s = sectiuni[i];
        const SectiuneCitita& fs = f.sectiuni[i];
        try {
            // Fills the score, the maximum and the percentage of the copied section from its
            // variantaAleasa values, so the answers must be in place before it.
            CalculeazaPunctajSectiune(s);
        } catch (const EroarePunctaj& e) {
            nepotrivire = QStringLiteral("Sectiunea %1 nu poate fi punctata: %2").arg(i + 1).arg(e.mesaj());
            return std::nullopt;
        }
        const std::optional<float> procent = ValoareProcent(fs.procent);
        // The points must be equal, while the percentage, a float read back from text, is given a
        // margin: a difference of 0.005 passes and one of 0.01 does not. A percentage that
        // ValoareProcent() can't read counts as a disagreement.
        const bool laFel = s.punctaj == fs.punctaj && s.punctajMaxim == fs.punctajMaxim && procent &&
                           std::fabs(*procent - Rotunjeste2(s.procent)) < 0.006f;
        if (!laFel) {
            nepotrivire = QStringLiteral("Sectiunea %1 (%2): in fisa %3 din %4 puncte, %5; calculat din "
                                         "raspunsuri %6 din %7 puncte, %8.")
                              .arg(i + 1)
                              .arg(fs.titlu)
                              .arg(fs.punctaj)
                              .arg(fs.punctajMaxim)
                              .arg(fs.procent)
                              .arg(s.punctaj)
                              .arg(s.punctajMaxim)
                              .arg(TextProcent(s.procent));
            return std::nullopt;
        }
    }
    return sectiuni;
}

// The sections with the answers and the totals the sheet printed: an edition read from sheets
// has no points to score them with. Empty, with the reason, for totals the program could not
// have printed.
std::optional<std::array<Sectiune, kMaxSectiuni>> TotaluriTiparite(const ChestionarCitit& c,
                                                                   const FisaCitita& f, QString& motiv)
{
    std::array<Sectiune, kMaxSectiuni> sectiuni = CuRaspunsurileFisei(c, f);
    for (int i = 0; i < c.nrSectiuni; ++i) {
        Sectiune& s = sectiuni[i];
        const SectiuneCitita& fs = f.sectiuni[i];
        const std::optional<float> procent = ValoareProcent(fs.procent);
        // The totals are read as int but kept as qint16. Without this range check a printed 40000
        // would be stored as -25536.
        const auto in16 = [](int n) { return n >= -32768 && n <= 32767; };
        // The maximum must be above zero, while the score itself may be negative as long as it
        // fits.
        if (fs.punctajMaxim <= 0 || !in16(fs.punctajMaxim) || !in16(fs.punctaj) || !procent) {
            motiv = QStringLiteral("Sectiunea %1 (%2) are in fisa %3 din %4 puncte, %5: nu sunt rezultatele "
                                   "unei sectiuni punctate.")
                        .arg(i + 1)
                        .arg(fs.titlu)
                        .arg(fs.punctaj)
                        .arg(fs.punctajMaxim)
                        .arg(fs.procent);
            return std::nullopt;
        }
        s.punctaj = qint16(fs.punctaj);
        s.punctajMaxim = qint16(fs.punctajMaxim);
        // The percentage is the one printed, not one worked out from the two totals.
        s.procent = *procent;
    }
    return sectiuni;
}

// A section's title as typed, as far as the sheet tells it: printed upper-cased, with its first
// character as typed in "Grad de integrare X:". A title an edition has that prints the same is
// taken as it is there (cunoscute, by the title as printed), so that the list, the CSV and the
// progress chart put the two in one column.
QString TitluDinFisa(const SectiuneCitita& s, const QHash<QString, QString>& cunoscute)
{
    // A known title is taken only if it also begins with the character typed on the sheet. For
    // "LIMBAJ" with the character "L", a known "Limbaj" is used and a known "limbaj" is not. A
    // title missing from the table gives an empty string and falls through to the rebuild below.
    const QString cunoscut = cunoscute.value(s.titlu);
    if (!cunoscut.isEmpty() && cunoscut.left(s.litera.size()) == s.litera)
        return cunoscut;
    // With no known title, "LIMBAJ" and the character "l" give "lIMBAJ"; the rest stays
    // upper-cased because the sheet doesn't tell more. The length cut is that of the upper-cased
    // form, as upper-casing can lengthen a character: "ß" becomes "SS".
    const QString litera = s.litera.toUpper();
    if (s.litera.isEmpty() || !s.titlu.startsWith(litera))
        return s.titlu;
    return s.litera + s.titlu.mid(litera.size());
}

// The questionnaire the sheet shows: its texts, every variant worth 0 points.
ChestionarFisier ChestionarDinFisa(const FisaCitita& f, const QHash<QString, QString>& titluri)
{
    ChestionarFisier chestionar;
    for (const SectiuneCitita& fs : f.sectiuni) {
        SectiuneFisier s{TitluDinFisa(fs, titluri), {}};
        for (const IntrebareCitita& fq : fs.intrebari) {
            IntrebareFisier q{fq.text, {}};
            // The 0 only fills the place of the points, which the sheet doesn't give. Scoring with
            // it would be meaningless, so editions made here are marked dinFise and
            // importaFisier() sends them to TotaluriTiparite() instead of Repuncteaza().
            for (const QString& v : fq.variante)
                q.variante.append({v, 0});
            s.intrebari.append(q);
        }
        chestionar.append(s);
    }
    return chestionar;
}

// A refusal has id 0 and leaves editieNoua false, so importaFolder() neither links it nor counts
// an edition for it.
RezultatFisaVeche Refuz(const QString& cale, const QString& motiv)
{
    return {cale, SoartaFisa::Refuzata, motiv, 0};
}

// A lock file such as ".~lock.fisa.rtf#" lies beside the open "fisa.rtf" and is hidden on some
// systems. The folder import lists hidden files too, so these names do reach importaFisier().
bool EsteFisierBlocare(const QString& nume)
{
    return nume.startsWith(QStringLiteral(".~lock.")) && nume.endsWith(QLatin1Char('#'));
}

// Sorted as numbers before they become text, so 9 comes before 10 and the same evaluations give
// the same string in whatever order they arrive. leagaCopiii() needs that to recognize a message
// it has already made.
QString ListaIduri(const QList<ImportFise::Evaluata>& evaluari)
{
    QList<qint64> iduri;
    for (const ImportFise::Evaluata& e : evaluari)
        iduri.append(e.id);
    std::sort(iduri.begin(), iduri.end());
    QStringList texte;
    for (const qint64 id : iduri)
        texte.append(QString::number(id));
    return texte.join(QStringLiteral(", "));
}

} // namespace

// The archive is held by reference and must outlive this object. The editions are not read here
// but when editii() is first called.
ImportFise::ImportFise(Arhiva& arhiva, ParagrafeDinRTF paragrafe, std::optional<ChestionarArhivat> curent)
    : m_arhiva(arhiva), m_paragrafe(std::move(paragrafe)), m_curent(std::move(curent))
{
}

ImportFise::~ImportFise() = default;

// Built at the first call and kept for the life of the object, so an edition put in the archive by
// other means afterwards is not seen. The order is the order of matching: the current
// questionnaire, the kept editions with points, then those read from sheets. The list is returned
// by reference because importaFisier() appends to it.
QList<ImportFise::Editie>& ImportFise::editii()
{
    if (m_editii)
        return *m_editii;
    m_editii.emplace();
    const auto adauga = [&](const ChestionarArhivat& c) {
        try {
            m_editii->append({c, CitesteSectiuniDinOcteti(c.octeti, QStringLiteral("resc.dat"))});
        } catch (const EroareChestionar&) {
            // An edition that can't be read matches no sheet.
        }
    };
    if (m_curent)
        adauga(*m_curent);
    const QList<ChestionarArhivat> pastrate = m_arhiva.chestionare();
    // A kept edition with the same sha256 as the current questionnaire is the same bytes and would
    // only be compared twice.
    for (const ChestionarArhivat& c : pastrate)
        if (!c.dinFise && (!m_curent || c.sha256 != m_curent->sha256))
            adauga(c);
    // Tried last: a sheet that an edition with points matches is scored by it.
    for (const ChestionarArhivat& c : pastrate)
        if (c.dinFise)
            adauga(c);
    return *m_editii;
}

// The checks run from the cheapest to the dearest: name, size, first bytes, RTF, the sheet's
// structure, and only then the editions. Each refusal is returned as a result with its reason, so
// one bad file doesn't end a folder import.
RezultatFisaVeche ImportFise::importaFisier(const QString& cale)
{
    const QFileInfo info(cale);
    if (EsteFisierBlocare(info.fileName()))
        return Refuz(cale, QStringLiteral("Este fisierul de blocare al unui procesor de text, nu o fisa."));
    if (info.size() > kMarimeMaximaFisa)
        return Refuz(
            cale, QStringLiteral("Fisierul are %1 octeti, mai mult decat poate avea cea mai mare fisa; nu a "
                                 "fost citit.")
                      .arg(info.size()));
    QFile fisier(cale);
    if (!fisier.open(QIODevice::ReadOnly))
        return Refuz(cale, QStringLiteral("Fisierul nu poate fi citit: %1.").arg(fisier.errorString()));
    // One byte more than the limit is asked for, so a file that grew after the size check shows
    // itself by filling the extra byte, and no more than that is ever held in memory.
    const QByteArray octeti = fisier.read(kMarimeMaximaFisa + 1);
    if (octeti.size() > kMarimeMaximaFisa)
        return Refuz(cale, QStringLiteral("Fisierul este mai mare decat poate fi cea mai mare fisa."));
    if (octeti.startsWith("%PDF"))
        return Refuz(cale, QStringLiteral("Este un PDF: se pot aduce doar fisele salvate ca RTF."));
    const std::optional<QStringList> paragrafe = m_paragrafe(octeti);
    if (!paragrafe)
        return Refuz(cale, QStringLiteral("Nu este un document RTF."));
    FisaCitita citita;
    try {
        citita = CitesteFisa(*paragrafe);
    } catch (const EroareFisaCitita& e) {
        return Refuz(cale, e.mesaj());
    }

    // Kept across the loop: if it is not empty at the end, at least one edition with points had
    // the sheet's texts but none confirmed its totals.
    QString nepotrivire;
    for (const Editie& editie : editii()) {
        if (!AceleasiTexte(*editie.citit, citita))
            continue;
        // An edition read from sheets has no points to check against, so the first one that
        // matches decides the outcome, whether the totals are accepted or refused.
        if (editie.chestionar.dinFise) {
            QString motiv;
            const std::optional<std::array<Sectiune, kMaxSectiuni>> sectiuni =
                TotaluriTiparite(*editie.citit, citita, motiv);
            if (!sectiuni)
                return Refuz(cale, motiv);
            return pastreaza(cale, octeti, citita, editie, *sectiuni);
        }
        const std::optional<std::array<Sectiune, kMaxSectiuni>> sectiuni =
            Repuncteaza(*editie.citit, citita, nepotrivire);
        // Another edition may have the same texts with other points, so the search goes on. A
        // later failure replaces the reason left by an earlier one.
        if (!sectiuni)
            continue;
        return pastreaza(cale, octeti, citita, editie, *sectiuni);
    }
    // Must come before a new edition is made. Otherwise a sheet whose totals disagree would bring
    // a second copy of a questionnaire already known, this time without points.
    if (!nepotrivire.isEmpty())
        return Refuz(cale, QStringLiteral("Punctajele din fisa nu sunt cele calculate din raspunsuri. ") +
                               nepotrivire);
    // No edition has its texts: the questionnaire the sheet shows becomes one, so that nothing
    // the sheet holds is dropped.
    QString motiv;
    std::optional<Editie> editie = editieDinFisa(citita, motiv);
    if (!editie)
        return Refuz(cale, motiv);
    // The totals are checked before the edition joins the list, so a sheet refused here leaves
    // nothing behind for later sheets to match.
    const std::optional<std::array<Sectiune, kMaxSectiuni>> sectiuni =
        TotaluriTiparite(*editie->citit, citita, motiv);
    if (!sectiuni)
        return Refuz(cale, motiv);
    // Added before the evaluation is stored. If storing fails, the edition remains in both
    // collections, and the next sheet with the same texts can still bring it into the archive and
    // be counted for it. The local copy is what goes to pastreaza(), so growing the list can't
    // leave it with a dangling reference.
    editii().append(*editie);
    m_editiiDeNumarat.insert(editie->chestionar.sha256);
    return pastreaza(cale, octeti, citita, *editie, *sectiuni);
}

std::optional<ImportFise::Editie> ImportFise::editieDinFisa(const FisaCitita& citita, QString& motiv)
{
    // Maps each title as printed to the title as typed, for example "LIMBAJ" to "Limbaj". The
    // first spelling met is kept, so the order of editii() gives the current questionnaire's
    // spelling precedence.
    QHash<QString, QString> titluri;
    for (const Editie& e : editii())
        for (int i = 0; i < e.citit->nrSectiuni; ++i) {
            const QString titlu = TextPeFisa(e.citit->sectiuni[i].nume);
            if (!titluri.contains(titlu.toUpper()))
                titluri.insert(titlu.toUpper(), titlu);
        }
    Editie editie;
    QString eroare;
    if (!CodificaChestionar(ChestionarDinFisa(citita, titluri), editie.chestionar.octeti, eroare)) {
        motiv = QStringLiteral("Fisa nu a fost completata cu nicio editie a chestionarului din arhiva sau "
                               "cu resc.dat-ul programului, iar chestionarul ei nu poate fi pastrat ca "
                               "editie noua: %1")
                    .arg(eroare);
        return std::nullopt;
    }
    try {
        // The bytes just encoded are decoded by the same function editii() uses for kept editions,
        // so this run compares sheets with what a later run will read from the archive.
        editie.citit = CitesteSectiuniDinOcteti(editie.chestionar.octeti, QStringLiteral("resc.dat"));
    } catch (const EroareChestionar& e) {
        motiv = e.mesaj();
        return std::nullopt;
    }
    // Kept only when it reads back as the sheet shows it: the edition is all that is left of
    // the questionnaire.
    if (!AceleasiTexte(*editie.citit, citita)) {
        motiv = QStringLiteral("Fisa nu a fost completata cu nicio editie a chestionarului din arhiva sau cu "
                               "resc.dat-ul programului, iar textele ei nu pot fi pastrate intocmai intr-o "
                               "editie noua.");
        return std::nullopt;
    }
    // The hash is taken from the final bytes and identifies the edition from here on: in the
    // evaluation's sha256Chestionar, in m_editiiDeNumarat and when editii() leaves out duplicates.
    editie.chestionar.sha256 = QString::fromLatin1(
        QCryptographicHash::hash(editie.chestionar.octeti, QCryptographicHash::Sha256).toHex());
    editie.chestionar.adaugat = QDateTime::currentDateTimeUtc();
    editie.chestionar.dinFise = true;
    return editie;
}

// Completes the record from fisaDin() with what comes from the file itself: uid, moments and the
// event. It then hands the evaluation, its edition and the original bytes to the archive in one
// call. An EroareImport becomes a refusal; other exceptions pass to the caller.
RezultatFisaVeche ImportFise::pastreaza(const QString& cale, const QByteArray& octeti,
                                        const FisaCitita& citita, const Editie& editie,
                                        const std::array<Sectiune, kMaxSectiuni>& sectiuni)
{
    const QFileInfo info(cale);
    FisaArhivata fisa = fisaDin(citita, editie, sectiuni);
    fisa.uid = UidFisa(octeti);
    // The file's last modification stands for the moment of creation, of change and of saving. A
    // copy of the file with a new modification time would carry other moments but the same uid,
    // which depends on the bytes alone.
    const QDateTime moment = info.lastModified().toUTC();
    fisa.creata = fisa.modificata = fisa.schimbata = moment;
    fisa.evenimente = {{TipEveniment::Salvare, moment, info.absoluteFilePath(), QString()}};
    try {
        const FisaVeche veche{
            QString::fromLatin1(QCryptographicHash::hash(octeti, QCryptographicHash::Sha256).toHex()),
            info.absoluteFilePath(), moment, octeti};
        const RaportImport raport = m_arhiva.importaDinFisa(fisa, editie.chestionar, veche);
        // A skipped sheet has id 0 and is not passed on for linking. It also returns before the
        // edition is taken out of m_editiiDeNumarat, so only a sheet really added can be counted
        // as bringing one.
        if (raport.adaugate.isEmpty())
            return {cale, SoartaFisa::Sarita, QStringLiteral("Fisa este deja in arhiva."), 0};
        // Remembered so that leagaCopiii() can look for this child's other evaluations without
        // reading the new one back from the archive.
        m_numeImportate.insert(raport.adaugate.first(), {fisa.nume, fisa.prenume});
        // remove() returns true only while the hash is still in the set. Of three sheets sharing
        // one new questionnaire, the first one stored gets editieNoua true and the other two
        // false, so the report counts one edition.
        const bool editieNoua = m_editiiDeNumarat.remove(editie.chestionar.sha256);
        return {cale, SoartaFisa::Importata,
                editieNoua
                    ? QStringLiteral("Cu o editie noua a chestionarului, citita din fisa (fara punctele "
                                     "variantelor): rezultatele sunt cele tiparite pe fisa.")
                    : QString(),
                raport.adaugate.first(), editieNoua};
    } catch (const EroareImport& e) {
        return Refuz(cale, e.mesaj());
    }
}

FisaArhivata ImportFise::fisaDin(const FisaCitita& citita, const Editie& editie,
                                 const std::array<Sectiune, kMaxSectiuni>& sectiuni) const
{
    // Leaves uid, the moments and the events to pastreaza(). The titles come from the edition, not
    // from the sheet's upper-cased print, so evaluations of one edition share the same section
    // titles.
    FisaArhivata f;
    f.stare = StareFisa::Salvata;
    f.inchisa = true;
    PunePersoanaInFisa(citita.persoana, f);
    f.sha256Chestionar = editie.chestionar.sha256;
    // The array always has kMaxSectiuni places, so the edition's own count decides how many are
    // real sections.
    for (int i = 0; i < editie.citit->nrSectiuni; ++i) {
        const Sectiune& s = sectiuni[i];
        SectiuneArhivata a;
        a.titlu = s.nume;
        a.punctata = true;
        a.punctaj = s.punctaj;
        a.punctajMaxim = s.punctajMaxim;
        a.procent = s.procent;
        // One entry for each question, in the questionnaire's order: the position in the list is
        // the only tie between an answer and its question.
        for (int j = 0; j < s.nrIntrebari; ++j)
            a.variante.append(s.intrebari[j].variantaAleasa);
        f.sectiuni.append(a);
    }
    return f;
}

RaportFiseVechi ImportFise::importaFolder(const QString& folder, const Progres& progres)
{
    RaportFiseVechi raport;
    // All paths are gathered before the first import, which gives progres a fixed total.
    QStringList fisiere;
    // Links are not followed: a link back to a folder above would never end.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        fisiere.append(it.next());
    // Sorting makes the run repeatable, since the order decides which sheet brings a new edition
    // and which later ones match it. Paths compare as text, so "10.rtf" comes before "9.rtf".
    std::sort(fisiere.begin(), fisiere.end());
    QList<qint64> importate;
    for (qsizetype i = 0; i < fisiere.size(); ++i) {
        raport.fise.append(importaFisier(fisiere[i]));
        if (raport.fise.last().soarta == SoartaFisa::Importata)
            importate.append(raport.fise.last().id);
        raport.editii += raport.fise.last().editieNoua ? 1 : 0;
        // Called after the result is in the report. Stopping only leaves the loop, so
        // leagaCopiii() still runs for the sheets already stored.
        if (progres && !progres(raport.fise.last(), int(i + 1), int(fisiere.size())))
            break;
    }
    leagaCopiii(importate, raport);
    return raport;
}

void ImportFise::leagaCopiii(const QList<qint64>& importate, RaportFiseVechi& raport)
{
    if (importate.isEmpty())
        return;
    const QSet<qint64> noi(importate.begin(), importate.end());
    // The names of the sheets imported, then every evaluation of those names in one reading of the
    // list: a folder of thousands of sheets costs one pass over the archive, not one per sheet.
    QSet<NumeCopil> nume;
    for (const qint64 id : importate) {
        // Ids imported by this object have their names at hand; others, which a caller may pass
        // in, are looked up in the archive. An id not found there adds no name.
        const auto gasit = m_numeImportate.constFind(id);
        if (gasit != m_numeImportate.constEnd()) {
            nume.insert(*gasit);
        } else if (const std::optional<FisaArhivata> f = m_arhiva.citeste(id)) {
            nume.insert({f->nume, f->prenume});
        }
    }
    QHash<NumeCopil, QList<Evaluata>> dupaNume;
    m_arhiva.parcurgeLista([&](RandArhiva&& r) {
        const NumeCopil cheie{r.nume, r.prenume};
        // Rows with both names empty are left out, otherwise all unnamed evaluations would be
        // taken for one child. Names must be equal to the letter, case included.
        if (r.idLocal && (!r.nume.isEmpty() || !r.prenume.isEmpty()) && nume.contains(cheie))
            dupaNume[cheie].append(
                {*r.idLocal, ZiuaEvaluarii(r.dataCompletarii, r.creata), r.creata, r.anterioara, r.adresa});
        return true;
    });

    QSet<QString> indoielnice;
    for (auto it = dupaNume.begin(); it != dupaNume.end(); ++it) {
        // One child per address.
        QMap<QString, QList<Evaluata>> copii;
        // The address is compared exactly as well, so two spellings of one address make two
        // children here; they are not linked but can be reported as doubtful below.
        for (const Evaluata& e : it.value())
            copii[e.adresa].append(e);
        for (auto copil = copii.begin(); copil != copii.end(); ++copil) {
            // A child with nothing new in this import is not linked again. It can still be the
            // other side of a doubtful pair with a child that has new evaluations.
            const bool cuNoi = std::any_of(copil->begin(), copil->end(),
                                           [&](const Evaluata& e) { return noi.contains(e.id); });
            if (!cuNoi)
                continue;
            const int legaturi = leagaInOrdine(*copil);
            raport.legaturi += legaturi;
            // Counts children with at least one link: three evaluations linked in a chain add 2 to
            // legaturi and 1 here.
            raport.copii += legaturi > 0 ? 1 : 0;
            for (auto alt = copii.begin(); alt != copii.end(); ++alt) {
                if (alt == copil)
                    continue;
                // Named once for the two children, whichever of them comes first.
                const QString unul = ListaIduri(*copil);
                const QString altul = ListaIduri(*alt);
                // Ordering the two lists makes both directions give the same sentence, and the set
                // keeps one. For the groups "3, 7" and "12" the text always names 12 first, since
                // the lists compare as strings.
                indoielnice.insert(
                    QStringLiteral(
                        "Fisele %1 si fisele %2 au aceleasi nume, dar alta adresa: nu au fost legate.")
                        .arg(std::min(unul, altul), std::max(unul, altul)));
            }
        }
    }
    // A QSet has no fixed order, so the messages are sorted to make the report the same from run
    // to run.
    raport.indoielnice = QStringList(indoielnice.begin(), indoielnice.end());
    raport.indoielnice.sort();
}

// Takes the list by value, because it sorts it while the caller still holds its own.
int ImportFise::leagaInOrdine(QList<Evaluata> copil)
{
    // Day first, then the moment of creation, then the id, so that evaluations of the same day
    // still have one definite order.
    std::sort(copil.begin(), copil.end(), [](const Evaluata& a, const Evaluata& b) {
        return a.zi != b.zi ? a.zi < b.zi : (a.creata != b.creata ? a.creata < b.creata : a.id < b.id);
    });
    int legaturi = 0;
    // Each evaluation is tied to its direct neighbour before it. With ids 5 and 6 on one day and 8
    // on a later one, 6 gets no link and 8 is linked to 6. Because an existing anterioara is left
    // alone, linking the same child again adds nothing.
    for (qsizetype k = 1; k < copil.size(); ++k) {
        // A link the evaluator made stays; two sheets of one day are not an evaluation and its
        // re-evaluation.
        if (!copil[k].anterioara.isNull() || !(copil[k - 1].zi < copil[k].zi))
            continue;
        try {
            // The later evaluation comes first and the earlier one second. The count grows only
            // after the call returns, so a link refused with EroareArhiva is not reported and the
            // remaining pairs are still tried.
            m_arhiva.leaga(copil[k].id, copil[k - 1].id);
            ++legaturi;
        } catch (const EroareArhiva&) {
            // A circle through links made by hand: left as the evaluator made them.
        }
    }
    return legaturi;
}
