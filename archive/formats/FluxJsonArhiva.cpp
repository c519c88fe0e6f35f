/*
 * Writes and reads the archive's JSON export as a stream. The writer puts the JSON frame together
 * by hand and lets Qt serialise each record. The reader finds by itself where each value ends,
 * byte by byte over a buffer, and hands Qt just that piece to parse. urmatoarea() drives the
 * reader: membri() goes through the top-level members until "fise" opens, elementUrmator() steps
 * through the list, and membri() then takes up the members after it. Records are handed out before
 * the end of the file is checked, so a caller must hold them as provisional until urmatoarea()
 * returns false.
 */
#include "archive/formats/FluxJsonArhiva.h"

#include "archive/records/ChestionareJson.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/LimiteArhiva.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace
{

constexpr qint64 kBucata = 1024 * 1024;
// Levels of lists and objects inside one value: far more than an evaluation has, few
// enough that a file of brackets can't fill the memory.
constexpr std::size_t kAdancimeMaxima = 256;
// Every edition of the questionnaire a file carries, in base64: a few of the largest.
constexpr qint64 kMarimeMaximaChestionareImport = 16 * kMarimeMaximaChestionarArhivat;
// Where a file cut short ended, as the message says it.
const char* const kInainteDeSfarsit = "se termina inainte de sfarsitul exportului";
const char* const kInMijloculTextului = "se termina in mijlocul unui text";

// Takes an int because priveste() gives -1 at the end of the file, which matches nothing here and
// so ends the loops.
bool eSpatiu(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Covers the characters of numbers, true, false and null. It finds where such a value ends, not
// whether it is right: "abc" passes here and is left to the JSON parser.
bool eCaracterScalar(int c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' ||
           c == '-' || c == '.';
}

} // namespace

// Writes already while being built; a refused write shows in reusit(), not as an exception.
ScriitorFluxArhiva::ScriitorFluxArhiva(QIODevice& iesire, const QList<ChestionarArhivat>& chestionare)
    : m_iesire(iesire)
{
    QByteArray cap = QStringLiteral("{\n    \"format\": \"%1\",\n    \"versiune\": %2,\n")
                         .arg(QString::fromLatin1(kFormatJsonArhiva))
                         .arg(VersiuneJsonArhiva(chestionare))
                         .toUtf8();
    // Before the evaluations, so that a reader going through the file in order has them
    // first.
    if (!chestionare.isEmpty())
        cap += "    \"chestionare\": " +
               QJsonDocument(ChestionareInJson(chestionare)).toJson(QJsonDocument::Compact) + ",\n";
    trimite(cap + "    \"fise\": [");
}

// Once a write is refused or cut short, nothing more is sent, so the result of incheie() covers
// every write before it.
bool ScriitorFluxArhiva::trimite(const QByteArray& octeti)
{
    if (m_reusit && m_iesire.write(octeti) != octeti.size())
        m_reusit = false;
    return m_reusit;
}

bool ScriitorFluxArhiva::scrie(const FisaArhivata& fisa, const QList<VersiuneFisa>& versiuni)
{
    // One record a line: a large export stays a third of its indented size, and a line
    // is a record for grep and for a reader of the text.
    const QByteArray fisaJson = QJsonDocument(FisaInJson(fisa, versiuni)).toJson(QJsonDocument::Compact);
    // The reader's bound counts the bracket it puts before the record.
    if (fisaJson.size() + 1 > kMarimeMaximaFisaImport)
        throw EroareArhiva(QStringLiteral("Fisa %1 are, cu cele %2 versiuni ale ei, mai mult de %3 MiB, cat "
                                          "primeste un import; arhiva se poate muta printr-o copie "
                                          "(velmora-arhiva backup si restore).")
                               .arg(fisa.id)
                               .arg(versiuni.size())
                               .arg(kMarimeMaximaFisaImport / (1024 * 1024)));
    // Counted after the size check, so that a record refused above leaves neither a comma nor a
    // count behind and the export can go on. The comma goes before each record but the first, as
    // the last one isn't known in advance.
    ++m_scrise;
    return trimite(m_scrise == 1 ? "\n" : ",\n") && trimite(fisaJson);
}

bool ScriitorFluxArhiva::incheie()
{
    // With no records the bracket closes on the same line, as "[]".
    return trimite(m_scrise == 0 ? "]\n}\n" : "\n    ]\n}\n");
}

CititorFluxArhiva::CititorFluxArhiva(QIODevice& intrare) : m_intrare(intrare) {}

// The next byte without taking it, or -1 at the end. The buffer is refilled only when used up, so
// m_poz stays valid between calls.
int CititorFluxArhiva::priveste()
{
    if (m_poz == m_buffer.size()) {
        m_buffer.resize(kBucata);
        const qint64 citite = m_intrare.read(m_buffer.data(), kBucata);
        if (citite < 0)
            throw EroareArhiva(
                QStringLiteral("Fisierul nu poate fi citit: %1.").arg(m_intrare.errorString()));
        m_buffer.resize(citite);
        m_poz = 0;
        if (citite == 0)
            return -1;
    }
    // Through unsigned char, so that a byte such as 0xC3 gives 195 and not a negative number,
    // which would pass for the end of the file.
    return static_cast<unsigned char>(m_buffer[m_poz]);
}

int CititorFluxArhiva::octet()
{
    const int c = priveste();
    if (c >= 0) {
        ++m_poz;
        // m_poz starts again with each buffer while m_octet counts through the whole file, so the
        // two must move together, here and in alearga().
        ++m_octet;
    }
    return c;
}

void CititorFluxArhiva::spatii()
{
    while (eSpatiu(priveste()))
        octet();
}

void CititorFluxArhiva::gresit(const QString& motiv) const
{
    // Inside the list the record being read is m_fise + 1, as m_fise counts those already
    // accepted.
    if (m_stare == Stare::InLista)
        throw EroareArhiva(
            QStringLiteral("Fisa %1 din fisier nu este JSON valid: %2 (la octetul %3 al fisierului).")
                .arg(m_fise + 1)
                .arg(motiv)
                .arg(m_octet));
    throw EroareArhiva(
        QStringLiteral("Fisierul nu este JSON valid: %1 (la octetul %2).").arg(motiv).arg(m_octet));
}

void CititorFluxArhiva::asteapta(char c, const char* ce)
{
    const int gasit = octet();
    if (gasit < 0)
        gresit(QString::fromLatin1(kInainteDeSfarsit));
    if (gasit != c)
        gresit(QStringLiteral("se astepta %1").arg(QString::fromLatin1(ce)));
}

void CititorFluxArhiva::adauga(QByteArray* captura, char c, qint64 maxim, int nrFisa)
{
    // A null captura means the value is being skipped: nothing is kept, so no bound applies.
    if (!captura)
        return;
    // Checked before the byte is added, so captura never grows past maxim here. nrFisa chooses the
    // message: a record's number, or 0 for a top-level name or value.
    if (captura->size() >= maxim) {
        if (nrFisa > 0)
            throw EroareArhiva(QStringLiteral("Fisa %1 din fisier are mai mult de %2 MiB, mai mult decat are "
                                              "orice fisa facuta de program.")
                                   .arg(nrFisa)
                                   .arg(maxim / (1024 * 1024)));
        throw EroareArhiva(
            QStringLiteral("Fisierul are la octetul %1 un nume sau o valoare de peste %2 de octeti, "
                           "pe care programul nu o scrie niciodata.")
                .arg(m_octet)
                .arg(maxim));
    }
    captura->append(c);
}

// The next byte, copied into captura; a file that ends before it is wrong as lipsa says.
int CititorFluxArhiva::copiaza(QByteArray* captura, qint64 maxim, int nrFisa, const char* lipsa)
{
    const int c = octet();
    if (c < 0)
        gresit(QString::fromLatin1(lipsa));
    adauga(captura, char(c), maxim, nrFisa);
    return c;
}

// The bytes up to the next one that matters (in oprire) copied at once, as many
// adauga() calls would: a record is mostly plain runs. Stops at the end of the buffer.
void CititorFluxArhiva::alearga(QByteArray* captura, const char* oprire, qint64 maxim)
{
    if (priveste() < 0)
        return;
    const char* const inceput = m_buffer.constData() + m_poz;
    const char* const sfarsit = m_buffer.constData() + m_buffer.size();
    const char* p = inceput;
    // strchr() also finds the string's closing zero, so a zero byte in the file stops the run too;
    // the caller then takes it as a single byte.
    while (p != sfarsit && std::strchr(oprire, *p) == nullptr)
        ++p;
    qsizetype n = p - inceput;
    // A run that would pass the bound stops short of it, for adauga() to refuse the next byte.
    if (captura != nullptr)
        n = std::min(n, std::max<qsizetype>(0, qsizetype(maxim) - captura->size()));
    if (captura != nullptr)
        captura->append(inceput, n);
    // The run is taken without octet(), so both positions are moved here.
    m_poz += n;
    m_octet += n;
}

// Expects the opening quote to have been taken already, and takes the closing one.
void CititorFluxArhiva::sirul(QByteArray* captura, qint64 maxim, int nrFisa)
{
    for (;;) {
        alearga(captura, "\"\\", maxim);
        const int c = copiaza(captura, maxim, nrFisa, kInMijloculTextului);
        if (c == '"')
            return;
        if (c == '\\')
            copiaza(captura, maxim, nrFisa, kInMijloculTextului);
    }
}

// One value whole, copied into captura when given: its syntax is only followed as far
// as finding its end; the JSON parser checks a copied one.
void CititorFluxArhiva::valoare(QByteArray* captura, qint64 maxim, int nrFisa)
{
    // The first byte decides the kind of value, so spaces must be skipped before the call.
    int c = copiaza(captura, maxim, nrFisa, kInainteDeSfarsit);
    if (c == '"') {
        sirul(captura, maxim, nrFisa);
    } else if (c == '{' || c == '[') {
        // The brackets still open, innermost last, kept here instead of by recursion so that depth
        // costs a byte and not a stack frame. Brackets inside a text don't count, as sirul() takes
        // the text whole: in {"a":"}"} only the last brace closes.
        std::string deschise(1, char(c));
        while (!deschise.empty()) {
            alearga(captura, "\"{}[]", maxim);
            c = copiaza(captura, maxim, nrFisa, kInainteDeSfarsit);
            if (c == '"') {
                sirul(captura, maxim, nrFisa);
            } else if (c == '{' || c == '[') {
                // The outer bracket is the first level, so 256 levels pass and the 257th is
                // refused.
                if (deschise.size() >= kAdancimeMaxima)
                    gresit(QStringLiteral("are mai mult de %1 de niveluri de liste si obiecte")
                               .arg(kAdancimeMaxima));
                deschise.push_back(char(c));
            } else if (c == '}' || c == ']') {
                if (c != (deschise.back() == '{' ? '}' : ']'))
                    gresit(QStringLiteral("o paranteza inchide alta decat a deschis"));
                deschise.pop_back();
            }
        }
    } else if (eCaracterScalar(c)) {
        // A number or word has no closing mark, so the next byte is looked at before it is taken;
        // the ',' or '}' after it stays for the caller.
        while (eCaracterScalar(priveste()))
            adauga(captura, char(octet()), maxim, nrFisa);
    } else {
        gresit(QStringLiteral("se astepta o valoare"));
    }
}

QByteArray CititorFluxArhiva::cheie()
{
    if (priveste() != '"')
        gresit(QStringLiteral("se astepta numele unui camp"));
    QByteArray captura;
    valoare(&captura, kMarimeMaximaCampImport, 0);
    QJsonParseError eroare{};
    const QJsonDocument doc = QJsonDocument::fromJson('[' + captura + ']', &eroare);
    if (eroare.error != QJsonParseError::NoError)
        gresit(eroare.errorString());
    return doc.array().at(0).toString().toUtf8();
}

QJsonValue CititorFluxArhiva::valoareMica(const char* camp)
{
    return valoareMare(camp, kMarimeMaximaCampImport);
}

QJsonValue CititorFluxArhiva::valoareMare(const char* camp, qint64 maxim)
{
    QByteArray captura;
    valoare(&captura, maxim, 0);
    QJsonParseError eroare{};
    const QJsonDocument doc = QJsonDocument::fromJson('[' + captura + ']', &eroare);
    if (eroare.error != QJsonParseError::NoError)
        gresit(QStringLiteral("campul '%1': %2").arg(QString::fromLatin1(camp), eroare.errorString()));
    // Works on the text as read, since a parsed QJsonObject no longer shows that a name came
    // twice.
    VerificaJsonExact(captura, 0, QString::fromLatin1(camp));
    return doc.array().at(0);
}

// The members before "fise" or after it: true when "fise" begins, false at the end of
// the object.
bool CititorFluxArhiva::membri()
{
    // Can be left and entered again: it returns with the list of "fise" just opened, and the next
    // call goes on after the list's end, where m_primulMembru is false and a ',' or '}' is due.
    for (;;) {
        spatii();
        if (m_primulMembru && priveste() == '}') {
            octet();
            incheieFisierul();
            return false;
        }
        if (!m_primulMembru) {
            const int c = octet();
            if (c == '}') {
                incheieFisierul();
                return false;
            }
            if (c != ',')
                gresit(c < 0 ? QString::fromLatin1(kInainteDeSfarsit)
                             : QStringLiteral("se astepta ',' sau '}'"));
            // A '}' right after the comma is refused by cheie(), which wants a quote.
            spatii();
        }
        // Cleared before the member is read, because "fise" returns from here and the next call
        // must expect a separator.
        m_primulMembru = false;
        if (membruUrmator())
            return true;
    }
}

bool CititorFluxArhiva::membruUrmator()
{
    const QByteArray nume = cheie();
    // Read in order, a member named again would be taken as well as the first, or over it.
    if (m_membri.contains(nume))
        throw EroareArhiva(QStringLiteral("Fisierul, campul '%1': apare de doua ori in acelasi obiect.")
                               .arg(QString::fromUtf8(nume)));
    m_membri.insert(nume);
    spatii();
    asteapta(':', "':'");
    spatii();
    if (nume == "fise") {
        m_areFise = true;
        if (priveste() != '[')
            throw EroareArhiva(QStringLiteral("Fisierul, campul 'fise': trebuie sa fie o lista."));
        // Takes the opening bracket alone; the records are left to elementUrmator() and
        // urmatoarea().
        octet();
        m_primulElement = true;
        return true;
    }
    if (nume == "chestionare") {
        m_chestionare = ChestionareDinJson(valoareMare("chestionare", kMarimeMaximaChestionareImport));
    } else if (nume == "format") {
        if (valoareMica("format") != QString::fromLatin1(kFormatJsonArhiva))
            throw EroareArhiva(
                QStringLiteral("Fisierul nu este un export al arhivei Velmora (campul 'format')."));
        m_areFormat = true;
    } else if (nume == "versiune") {
        const QJsonValue v = valoareMica("versiune");
        const double d = v.toDouble();
        // JSON numbers arrive as doubles, so whole ones are told by the round trip: 2.5 comes back
        // as 2 and is refused. A value that isn't a number gets the same message.
        if (!v.isDouble() || d != double(qint64(d)) || d < 1 || d > std::numeric_limits<int>::max())
            throw EroareArhiva(
                QStringLiteral("Fisierul, campul 'versiune': trebuie sa fie un numar intreg intre 1 "
                               "si %1.")
                    .arg(std::numeric_limits<int>::max()));
        if (d > kVersiuneJsonArhiva)
            throw EroareArhiva(QStringLiteral("Fisierul a fost facut de o versiune mai noua a programului."));
        m_areVersiune = true;
    } else {
        // An unknown member is passed over without being stored; the bound of 0 has no effect with
        // a null captura.
        valoare(nullptr, 0, 0);
    }
    return false;
}

void CititorFluxArhiva::incheieFisierul()
{
    // From here on urmatoarea() returns false, even when a check below throws, so the exception
    // must reach whoever decides to keep the records.
    m_stare = Stare::Gata;
    spatii();
    if (octet() >= 0)
        gresit(QStringLiteral("dupa sfarsitul exportului mai urmeaza ceva"));
    // Checked at the end because the members may come in any order, "format" after "fise"
    // included.
    if (!m_areFormat)
        throw EroareArhiva(
            QStringLiteral("Fisierul nu este un export al arhivei Velmora (campul 'format')."));
    if (!m_areVersiune)
        throw EroareArhiva(QStringLiteral("Fisierul, campul 'versiune': lipseste."));
    if (!m_areFise)
        throw EroareArhiva(QStringLiteral("Fisierul, campul 'fise': lipseste."));
    // Has to wait for the last record, since a link may name one that comes later in the file.
    VerificaLegaturileFisierului(m_legaturi);
}

// True when another record follows in "fise".
bool CititorFluxArhiva::elementUrmator()
{
    spatii();
    if (m_primulElement) {
        m_primulElement = false;
        // An empty list is accepted only here, before the first record. After a comma a ']' is not
        // looked for, so "[{},]" fails in valoare(), which finds no value.
        if (priveste() != ']')
            return true;
        octet();
        return false;
    }
    const int c = octet();
    if (c == ']')
        return false;
    if (c != ',')
        gresit(c < 0 ? QString::fromLatin1(kInainteDeSfarsit) : QStringLiteral("se astepta ',' sau ']'"));
    spatii();
    return true;
}

bool CititorFluxArhiva::urmatoarea(FisaCuVersiuni& fisa)
{
    if (m_stare == Stare::Gata)
        return false;
    if (m_stare == Stare::Inceput) {
        spatii();
        const int c = octet();
        if (c < 0)
            gresit(QStringLiteral("este gol"));
        if (c != '{')
            throw EroareArhiva(QStringLiteral("Fisierul nu este un export al arhivei Velmora."));
        if (!membri())
            return false;
        m_stare = Stare::InLista;
    }
    while (!elementUrmator()) {
        // Out of the list again, so that an error in the members that follow is told of the file
        // and not of a record that doesn't exist.
        m_stare = Stare::Inceput;
        if (!membri())
            return false;
        m_stare = Stare::InLista;
    }
    const int nr = m_fise + 1;
    // The added bracket counts towards the bound, so a record may have one byte less than
    // kMarimeMaximaFisaImport; scrie() adds 1 to its size to refuse at the same point.
    QByteArray captura("[");
    valoare(&captura, kMarimeMaximaFisaImport, nr);
    captura.append(']');
    QJsonParseError eroare{};
    const QJsonDocument doc = QJsonDocument::fromJson(captura, &eroare);
    // The offset is lowered by one for the added bracket, so that it counts within the record.
    if (eroare.error != QJsonParseError::NoError)
        gresit(
            QStringLiteral("%1 (la octetul %2 al fisei)").arg(eroare.errorString()).arg(eroare.offset - 1));
    // The view leaves out both added brackets.
    VerificaJsonExact(QByteArrayView(captura).sliced(1, captura.size() - 2), nr);
    // Frees the record's text before its objects are built, to keep the peak of memory down; the
    // view above must not be used past this point.
    captura = QByteArray();
    const QJsonValue v = doc.array().at(0);
    if (!v.isObject())
        throw EroareArhiva(QStringLiteral("Fisa %1 din fisier nu este un obiect JSON.").arg(nr));
    fisa = FisaCuVersiuniDinJson(v.toObject(), nr);
    // Raised only once the record is accepted, so that until then gresit() and nr name the same
    // one.
    m_fise = nr;
    // Two identifiers per record are all that stays of it here, for the check of the links at the
    // end.
    m_legaturi.append({fisa.fisa.uid, fisa.fisa.anterioara});
    return true;
}
