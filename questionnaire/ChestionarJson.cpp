/*
 * Converts a questionnaire between JSON, the bytes of its stored file and the fixed-slot model,
 * and checks it against the program's limits. JSON parsed by CitesteJson becomes a
 * ChestionarFisier, which CodificaChestionar turns into file bytes, ScrieJson back into JSON and
 * VerificaLimite into a list of problems; ChestionarDinSectiuni builds the same structure from
 * sections already read. No state is kept between calls. Parsing and encoding stop at the first
 * problem, return false and leave a message naming the place, while VerificaLimite goes on and
 * collects what it finds.
 */
#include "questionnaire/ChestionarJson.h"

#include "encoding/Cp1252.h"
#include "questionnaire/FunctiiBD.h"
#include "questionnaire/TipulSectiune.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <limits>

namespace
{

// Bound on a section's points in both directions: VerificaLimite accepts a total of 327 or -327
// and reports 328 or -328.
constexpr int kLimitaProcent = 327;

// Accepts 3 and 3.0, which JSON does not tell apart, and refuses 3.5, 40000, the text "3" and a
// missing value.
bool esteIntreg16(const QJsonValue& v)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    // The range first: converting a number as large as 1e52 to an integer is undefined.
    return d >= std::numeric_limits<qint16>::min() && d <= std::numeric_limits<qint16>::max() &&
           d == static_cast<double>(static_cast<int>(d));
}

// The character that the file cannot hold at position p, once shifted, or an empty text.
QString motivNestocabil(const QString& text, qsizetype p, qint16 cheie)
{
    const QChar c = text.at(p);
    // A quote or line end in the text itself is refused before any shifting, even where the
    // shifted code could be stored: a quote (34) under key 2 would become a plain space (32).
    if (c == QLatin1Char('"'))
        return QStringLiteral("contine ghilimele (\") la pozitia %1").arg(p + 1);
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
        return QStringLiteral("contine un sfarsit de linie la pozitia %1").arg(p + 1);
    // A negative result means the character has no Windows-1252 byte, so this test has to come
    // before the subtraction below.
    const int cod = Cp1252::laOctet(c);
    if (cod < 0)
        return QStringLiteral("caracterul '%1' (pozitia %2) nu exista in pagina de cod Windows-1252")
            .arg(QString(c))
            .arg(p + 1);
    // Storing subtracts the key because decodeaza in FunctiiBD.cpp adds it back. With key 2, 'A'
    // (65) is stored as 63, while a character with code 1 would give -1 and is refused.
    const int stocat = cod - cheie;
    if (stocat < 0 || stocat > 255)
        return QStringLiteral(
                   "caracterul cu codul %1 (pozitia %2) iese din intervalul 0..255 cand este deplasat "
                   "cu cheia %3")
            .arg(cod)
            .arg(p + 1)
            .arg(cheie);
    // The shifted byte must not look like the end of the field to the reader. With key 2, '$' (36)
    // becomes 34, a double quote, and would cut the text short.
    if (stocat == '"' || stocat == '\r' || stocat == '\n')
        return QStringLiteral(
                   "caracterul '%1' (pozitia %2) nu poate fi stocat cu cheia %3: deplasat devine %4")
            .arg(QString(c))
            .arg(p + 1)
            .arg(cheie)
            .arg(stocat == '"' ? QStringLiteral("ghilimele") : QStringLiteral("sfarsit de linie"));
    return {};
}

// Appends the text, shifted and between quotes, to iesire. A text that is too long adds nothing,
// but a bad character is found midway and leaves the opening quote and earlier characters behind,
// so iesire is usable only after true.
bool codificaText(const QString& text, qint16 cheie, const QString& unde, QByteArray& iesire, QString& eroare)
{
    if (text.size() > kLungimeMaximaText) {
        eroare = QStringLiteral("%1: textul are %2 de caractere, cel mult %3 sunt permise")
                     .arg(unde)
                     .arg(text.size())
                     .arg(kLungimeMaximaText);
        return false;
    }
    iesire.append('"');
    for (qsizetype p = 0; p < text.size(); ++p) {
        const QString motiv = motivNestocabil(text, p, cheie);
        if (!motiv.isEmpty()) {
            eroare = QStringLiteral("%1: textul '%2' nu poate fi stocat: %3").arg(unde, text, motiv);
            return false;
        }
        // motivNestocabil has just shown that the difference lies within 0..255, so the cast keeps
        // the whole byte, including values above 127.
        iesire.append(static_cast<char>(Cp1252::laOctet(text.at(p)) - cheie));
    }
    iesire.append('"');
    return true;
}

// Here true means failure, the reverse of the other helpers. A number equal to the limit passes:
// 11 sections are accepted, 12 are not.
bool preaMulte(qsizetype numar, int limita, const QString& ce, QString& eroare)
{
    if (numar <= limita)
        return false;
    eroare = QStringLiteral("%1 (%2), programul poate citi cel mult %3").arg(ce).arg(numar).arg(limita);
    return true;
}

// A member of a JSON object with the expected type, or an error naming where it is missing.
bool membru(const QJsonValue& obiect, const QString& nume, QJsonValue::Type tip, const QString& unde,
            QJsonValue& valoare, QString& eroare)
{
    // toObject() gives an empty object for a value of another type, so the lookup is harmless and
    // simply yields an undefined value; the test below then refuses it.
    valoare = obiect.toObject().value(nume);
    if (obiect.isObject() && valoare.type() == tip)
        return true;
    // Only two wordings exist, so a call with a type other than Array or String would report the
    // wrong expected type.
    const QString tipText = tip == QJsonValue::Array ? QStringLiteral("o lista") : QStringLiteral("un text");
    eroare = QStringLiteral("%1: campul \"%2\" lipseste sau nu este %3").arg(unde, nume, tipText);
    return false;
}

bool citesteVarianta(const QJsonValue& vv, const QString& unde, VariantaFisier& v, QString& eroare)
{
    QJsonValue text;
    if (!membru(vv, QStringLiteral("text"), QJsonValue::String, unde, text, eroare))
        return false;
    const QJsonValue puncte = vv.toObject().value(QStringLiteral("points"));
    if (!esteIntreg16(puncte)) {
        eroare = QStringLiteral("%1: campul \"points\" trebuie sa fie un numar intreg intre -32768 si 32767")
                     .arg(unde);
        return false;
    }
    // v is assigned only once both members have passed, and toInt() is exact because esteIntreg16
    // has already bounded the number.
    v = {text.toString(), puncte.toInt()};
    return true;
}

bool citesteIntrebare(const QJsonValue& qv, const QString& unde, IntrebareFisier& q, QString& eroare)
{
    QJsonValue text, variante;
    if (!membru(qv, QStringLiteral("text"), QJsonValue::String, unde, text, eroare) ||
        !membru(qv, QStringLiteral("variants"), QJsonValue::Array, unde, variante, eroare))
        return false;
    q.text = text.toString();
    const QJsonArray lista = variante.toArray();
    for (qsizetype k = 0; k < lista.size(); ++k) {
        VariantaFisier v;
        // The place grows by one step at each level, counted from 1, so an error reads like
        // "sectiunea 2, intrebarea 1, varianta 3".
        if (!citesteVarianta(lista.at(k), QStringLiteral("%1, varianta %2").arg(unde).arg(k + 1), v, eroare))
            return false;
        q.variante.append(v);
    }
    return true;
}

// Fills s as it goes, so on failure it may hold the title and the questions before the bad one;
// CitesteJson drops such a section.
bool citesteSectiune(const QJsonValue& sv, const QString& unde, SectiuneFisier& s, QString& eroare)
{
    QJsonValue titlu, intrebari;
    if (!membru(sv, QStringLiteral("title"), QJsonValue::String, unde, titlu, eroare) ||
        !membru(sv, QStringLiteral("questions"), QJsonValue::Array, unde, intrebari, eroare))
        return false;
    s.titlu = titlu.toString();
    const QJsonArray lista = intrebari.toArray();
    for (qsizetype j = 0; j < lista.size(); ++j) {
        IntrebareFisier q;
        if (!citesteIntrebare(lista.at(j), QStringLiteral("%1, intrebarea %2").arg(unde).arg(j + 1), q,
                              eroare))
            return false;
        s.intrebari.append(q);
    }
    return true;
}

} // namespace

bool CitesteJson(const QByteArray& json, ChestionarFisier& chestionar, QString& eroare)
{
    QJsonParseError pe{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError) {
        eroare = QStringLiteral("JSON invalid la caracterul %1: %2").arg(pe.offset).arg(pe.errorString());
        return false;
    }
    QJsonValue sectiuni;
    // A document whose root is an array gives an empty object here, so it fails as a missing
    // "sections" member and needs no check of its own.
    if (!membru(QJsonValue(doc.object()), QStringLiteral("sections"), QJsonValue::Array,
                QStringLiteral("documentul"), sectiuni, eroare))
        return false;
    // Built apart and assigned at the end, so the caller's chestionar stays unchanged when a later
    // section fails.
    ChestionarFisier rezultat;
    const QJsonArray lista = sectiuni.toArray();
    for (qsizetype i = 0; i < lista.size(); ++i) {
        SectiuneFisier s;
        if (!citesteSectiune(lista.at(i), QStringLiteral("sectiunea %1").arg(i + 1), s, eroare))
            return false;
        rezultat.append(s);
    }
    chestionar = rezultat;
    return true;
}

// Writes the shape that CitesteJson reads, without checking limits. The arrays are filled from the
// inside out because append() stores the value as it is at that moment; later additions to
// variante or intrebari would not reach the document.
QByteArray ScrieJson(const ChestionarFisier& chestionar)
{
    QJsonArray sectiuni;
    for (const SectiuneFisier& s : chestionar) {
        QJsonArray intrebari;
        for (const IntrebareFisier& q : s.intrebari) {
            QJsonArray variante;
            for (const VariantaFisier& v : q.variante)
                variante.append(
                    QJsonObject{{QStringLiteral("text"), v.text}, {QStringLiteral("points"), v.puncte}});
            intrebari.append(
                QJsonObject{{QStringLiteral("text"), q.text}, {QStringLiteral("variants"), variante}});
        }
        sectiuni.append(
            QJsonObject{{QStringLiteral("title"), s.titlu}, {QStringLiteral("questions"), intrebari}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("sections"), sectiuni}}).toJson(QJsonDocument::Indented);
}

bool CodificaChestionar(const ChestionarFisier& chestionar, QByteArray& octeti, QString& eroare)
{
    // Earlier content is dropped even if encoding then fails, and a failure further on leaves the
    // part already encoded, so octeti counts only when the result is true.
    octeti.clear();
    const QByteArray crlf("\r\n");
    // The bound is the model's 11 slots, not the 8 rows of the main window: 9 to 11 sections are
    // encoded here and reported by VerificaLimite.
    if (preaMulte(chestionar.size(), kMaxSectiuni, QStringLiteral("chestionarul are prea multe sectiuni"),
                  eroare))
        return false;
    for (int i = 0; i < chestionar.size(); ++i) {
        const SectiuneFisier& s = chestionar[i];
        const QString us = QStringLiteral("sectiunea %1").arg(i + 1);
        if (preaMulte(s.intrebari.size(), kMaxIntrebari, us + QStringLiteral(": prea multe intrebari"),
                      eroare) ||
            !codificaText(s.titlu, kCheieSectiune, us, octeti, eroare))
            return false;
        // The reader loops by this count, so it must precede the questions and match them. The
        // number of sections is not written anywhere; the reader takes sections until the bytes
        // run out.
        octeti += crlf + QByteArray::number(s.intrebari.size()) + crlf;
        for (int j = 0; j < s.intrebari.size(); ++j) {
            const IntrebareFisier& q = s.intrebari[j];
            const QString uq = QStringLiteral("%1, intrebarea %2").arg(us).arg(j + 1);
            if (preaMulte(q.variante.size(), kMaxVariante, uq + QStringLiteral(": prea multe variante"),
                          eroare) ||
                !codificaText(q.text, kCheieIntrebare, uq, octeti, eroare))
                return false;
            octeti += crlf + QByteArray::number(q.variante.size()) + crlf;
            for (int k = 0; k < q.variante.size(); ++k) {
                const QString uv = QStringLiteral("%1, varianta %2").arg(uq).arg(k + 1);
                if (!codificaText(q.variante[k].text, kCheieVarianta, uv, octeti, eroare))
                    return false;
                // The points share the variant's line: text "A" with -3 points is stored as "9",-3
                // because key 8 turns 65 into 57, the digit 9.
                octeti += ',' + QByteArray::number(q.variante[k].puncte) + crlf;
            }
        }
    }
    return true;
}

// Copies only texts and points; chosen variants and computed scores are left behind. nrSectiuni is
// capped at the array's size, but nrIntrebari and nrVariante must already fit their arrays, as
// they do in sections read by CitesteSectiuniDinOcteti. A negative count copies nothing.
ChestionarFisier ChestionarDinSectiuni(const std::array<Sectiune, kMaxSectiuni>& sectiuni, int nrSectiuni)
{
    ChestionarFisier rezultat;
    for (int i = 0; i < nrSectiuni && i < kMaxSectiuni; ++i) {
        const Sectiune& s = sectiuni[i];
        SectiuneFisier sf{s.nume, {}};
        for (int j = 0; j < s.nrIntrebari; ++j) {
            const Intrebare& q = s.intrebari[j];
            IntrebareFisier qf{q.text, {}};
            for (int k = 0; k < q.nrVariante; ++k)
                qf.variante.append({q.variante[k].text, q.variante[k].puncte});
            sf.intrebari.append(qf);
        }
        rezultat.append(sf);
    }
    return rezultat;
}

QStringList VerificaLimite(const ChestionarFisier& chestionar)
{
    QStringList probleme;
    if (chestionar.isEmpty())
        probleme << QStringLiteral("chestionarul nu are nicio sectiune");
    if (chestionar.size() > kMaxSectiuniAfisate)
        probleme << QStringLiteral("chestionarul are %1 sectiuni, fereastra principala arata cel mult %2")
                        .arg(chestionar.size())
                        .arg(kMaxSectiuniAfisate);
    for (int i = 0; i < chestionar.size(); ++i) {
        const SectiuneFisier& s = chestionar[i];
        const QString us = QStringLiteral("sectiunea %1 ('%2')").arg(i + 1).arg(s.titlu);
        // Wide sums, because a ChestionarFisier may hold any number of questions.
        long long maxim = 0, minRealizat = 0;
        for (int j = 0; j < s.intrebari.size(); ++j) {
            const IntrebareFisier& q = s.intrebari[j];
            // An unanswered question scores its first variant; a question without
            // variants scores the empty slot's 0.
            long long celMaiMare = q.variante.isEmpty() ? 0 : q.variante[0].puncte;
            long long celMaiMic = celMaiMare;
            for (int k = 0; k < q.variante.size(); ++k) {
                const int puncte = q.variante[k].puncte;
                celMaiMare = std::max<long long>(celMaiMare, puncte);
                celMaiMic = std::min<long long>(celMaiMic, puncte);
                if (puncte < 0)
                    probleme << QStringLiteral("%1, intrebarea %2, varianta %3: punctaj negativ (%4)")
                                    .arg(us)
                                    .arg(j + 1)
                                    .arg(k + 1)
                                    .arg(puncte);
            }
            // Questions with points 3, 0 and 5, -1 add up to a maximum of 8 and a minimum of -1.
            maxim += celMaiMare;
            minRealizat += celMaiMic;
        }
        // The achieved total is largest when every answer is a question's best one.
        const long long maxRealizat = maxim;
        // A section without questions sums to 0 and is reported here too.
        if (maxim <= 0 || maxim > kLimitaProcent)
            probleme << QStringLiteral("%1: punctajul maxim este %2, trebuie sa fie intre 1 si %3")
                            .arg(us)
                            .arg(maxim)
                            .arg(kLimitaProcent);
        // The lower bound needs its own test: one question with points 10 and -400 has an
        // acceptable maximum of 10 but can reach -400. A maximum above 327 is reported by both
        // tests.
        if (minRealizat < -kLimitaProcent || maxRealizat > kLimitaProcent)
            probleme << QStringLiteral(
                            "%1: punctajul realizat poate fi intre %2 si %3, procentul se poate calcula "
                            "doar intre -%4 si %4")
                            .arg(us)
                            .arg(minRealizat)
                            .arg(maxRealizat)
                            .arg(kLimitaProcent);
    }
    return probleme;
}
