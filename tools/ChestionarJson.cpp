/*
 * Moves a questionnaire between JSON text, the nested lists of ChestionarFisier, the program's
 * loaded model and the bytes of a questionnaire file. One path runs from CitesteJson through the
 * lists to CodificaChestionar, which hands each text to codificaText; the other runs from
 * ChestionarDinModel to ScrieJson. CitesteJson and CodificaChestionar stop at the first problem,
 * return false with a message in eroare and may leave their output partly filled, so it counts
 * only after true. VerificaLimite instead gathers its findings and blocks nothing; no function
 * here calls it, so a caller who wants those limits checked must do so itself.
 */
#include "ChestionarJson.h"

#include "questionnaire/Cp1252.h"
#include "questionnaire/FunctiiBD.h"
#include "questionnaire/TipulSectiune.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <limits>

namespace {

// The number of sections above which VerificaLimite reports that the main window can't show them.
constexpr int kRanduriFereastra = 8;
// Bounds a section's sums in VerificaLimite: the maximum must lie in 1..327 and the reachable
// score in -327..327.
constexpr int kLimitaProcent = 327;

// Accepts whole numbers in the signed 16-bit range: 2.5 truncates to 2 and no longer equals
// itself, while 40000 is whole but above 32767.
bool esteIntreg16(const QJsonValue& v)
{
    // A missing "points" is undefined rather than a number, so it is refused here instead of
    // counting as 0.
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    return d == static_cast<double>(static_cast<long long>(d)) && d >= std::numeric_limits<qint16>::min() &&
           d <= std::numeric_limits<qint16>::max();
}

// Appends one quoted text, each character being its Windows-1252 code minus cheie. On failure the
// opening quote and the characters before the bad one stay in iesire.
bool codificaText(const QString& text, qint16 cheie, const QString& unde, QByteArray& iesire, QString& eroare)
{
    // size() counts UTF-16 units, so a character outside the basic plane counts as two.
    if (text.size() > 500) {
        eroare = QStringLiteral("%1: textul are %2 caractere, cel mult 500 sunt permise").arg(unde).arg(text.size());
        return false;
    }
    iesire.append('"');
    for (qsizetype p = 0; p < text.size(); ++p) {
        const int cod = Cp1252::laOctet(text.at(p));
        if (cod < 0) {
            eroare = QStringLiteral("%1: caracterul '%2' (pozitia %3) nu exista in Windows-1252")
                         .arg(unde, QString(text.at(p)))
                         .arg(p + 1);
            return false;
        }
        const int stocat = cod - cheie;
        // The result must fit a byte and must not look like the field's own quote or a line break.
        // With a key of 3, '%' (37) would become 34, the quote, and end the field early, so it is
        // refused.
        if (stocat < 0 || stocat > 255 || stocat == '"' || stocat == '\r' || stocat == '\n') {
            eroare = QStringLiteral("%1: caracterul '%2' (pozitia %3) nu poate fi stocat cu cheia %4")
                         .arg(unde, QString(text.at(p)))
                         .arg(p + 1)
                         .arg(cheie);
            return false;
        }
        iesire.append(static_cast<char>(stocat));
    }
    iesire.append('"');
    return true;
}

} // namespace

// Only the score is checked strictly. A missing or mistyped title, text or list reads as empty, so
// an object without "sections" gives an empty questionnaire and true.
bool CitesteJson(const QByteArray& json, ChestionarFisier& chestionar, QString& eroare)
{
    QJsonParseError pe{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        eroare = QStringLiteral("JSON invalid: %1").arg(pe.errorString());
        return false;
    }
    // Cleared only once the document has parsed, so invalid JSON leaves the caller's questionnaire
    // as it was. A bad score later leaves the sections completed before it.
    chestionar.clear();
    const QJsonArray sectiuni = doc.object().value(QStringLiteral("sections")).toArray();
    for (const QJsonValue& sv : sectiuni) {
        SectiuneFisier s;
        s.titlu = sv.toObject().value(QStringLiteral("title")).toString();
        for (const QJsonValue& qv : sv.toObject().value(QStringLiteral("questions")).toArray()) {
            IntrebareFisier q;
            q.text = qv.toObject().value(QStringLiteral("text")).toString();
            for (const QJsonValue& vv : qv.toObject().value(QStringLiteral("variants")).toArray()) {
                const QJsonValue puncte = vv.toObject().value(QStringLiteral("points"));
                if (!esteIntreg16(puncte)) {
                    eroare = QStringLiteral("sectiunea '%1', intrebarea '%2': punctajul trebuie sa fie un intreg "
                                            "intre -32768 si 32767")
                                 .arg(s.titlu, q.text);
                    return false;
                }
                // toInt() is exact here because esteIntreg16 has already ruled out fractions and
                // large values.
                q.variante.append({vv.toObject().value(QStringLiteral("text")).toString(), puncte.toInt()});
            }
            s.intrebari.append(q);
        }
        chestionar.append(s);
    }
    return true;
}

// Uses the same key names as CitesteJson, so the two must change together. QJsonObject keeps its
// keys sorted, which puts "points" before "text" in the output whatever the order here.
QByteArray ScrieJson(const ChestionarFisier& chestionar)
{
    QJsonArray sectiuni;
    for (const SectiuneFisier& s : chestionar) {
        QJsonArray intrebari;
        for (const IntrebareFisier& q : s.intrebari) {
            QJsonArray variante;
            for (const VariantaFisier& v : q.variante)
                variante.append(QJsonObject{{QStringLiteral("text"), v.text}, {QStringLiteral("points"), v.puncte}});
            intrebari.append(QJsonObject{{QStringLiteral("text"), q.text}, {QStringLiteral("variants"), variante}});
        }
        sectiuni.append(QJsonObject{{QStringLiteral("title"), s.titlu}, {QStringLiteral("questions"), intrebari}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("sections"), sectiuni}}).toJson(QJsonDocument::Indented);
}

// Writes depth first: title, number of questions, then for each question its text, its number of
// variants and the variants. Those counts tell a reader where a list ends; the number of sections
// is not written. Counts and points are plain decimal digits, only the texts are shifted.
bool CodificaChestionar(const ChestionarFisier& chestionar, QByteArray& octeti, QString& eroare)
{
    octeti.clear();
    const QByteArray crlf("\r\n");
    for (int i = 0; i < chestionar.size(); ++i) {
        const SectiuneFisier& s = chestionar[i];
        const QString us = QStringLiteral("sectiunea %1").arg(i + 1);
        if (!codificaText(s.titlu, kCheieSectiune, us, octeti, eroare))
            return false;
        octeti += crlf + QByteArray::number(s.intrebari.size()) + crlf;
        for (int j = 0; j < s.intrebari.size(); ++j) {
            const IntrebareFisier& q = s.intrebari[j];
            const QString uq = QStringLiteral("%1, intrebarea %2").arg(us).arg(j + 1);
            if (!codificaText(q.text, kCheieIntrebare, uq, octeti, eroare))
                return false;
            octeti += crlf + QByteArray::number(q.variante.size()) + crlf;
            for (int k = 0; k < q.variante.size(); ++k) {
                const QString uv = QStringLiteral("%1, varianta %2").arg(uq).arg(k + 1);
                if (!codificaText(q.variante[k].text, kCheieVarianta, uv, octeti, eroare))
                    return false;
                // A variant is one line, the quoted text, a comma and the points, with no count
                // after it.
                octeti += ',' + QByteArray::number(q.variante[k].puncte) + crlf;
            }
        }
    }
    return true;
}

// Copies the globals gSectiuni into independent lists. The counters bound the loops, so slots
// beyond them are not read.
ChestionarFisier ChestionarDinModel()
{
    ChestionarFisier rezultat;
    for (int i = 0; i < gNrSectiuni; ++i) {
        const Sectiune& s = gSectiuni[i];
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
    if (chestionar.size() > kRanduriFereastra)
        probleme << QStringLiteral("chestionarul are %1 sectiuni, fereastra principala arata cel mult %2")
                        .arg(chestionar.size())
                        .arg(kRanduriFereastra);
    for (int i = 0; i < chestionar.size(); ++i) {
        const SectiuneFisier& s = chestionar[i];
        // Summed in long long, so that the totals of a long section can't overflow before they are
        // compared.
        long long maxim = 0, minRealizat = 0, maxRealizat = 0;
        for (int j = 0; j < s.intrebari.size(); ++j) {
            const IntrebareFisier& q = s.intrebari[j];
            // An unanswered question scores its first variant; a question without
            // variants scores the empty slot's 0.
            long long cel_mai_mare = q.variante.isEmpty() ? 0 : q.variante[0].puncte;
            // Both extremes start from the first variant, not from 0, so scores of -4 and -2 give
            // a highest of -2. Variants 0, 3 and 5 add 5 to the maximum and 0 to the minimum.
            long long cel_mai_mic = cel_mai_mare;
            for (const VariantaFisier& v : q.variante) {
                cel_mai_mare = std::max<long long>(cel_mai_mare, v.puncte);
                cel_mai_mic = std::min<long long>(cel_mai_mic, v.puncte);
                if (v.puncte < 0)
                    probleme << QStringLiteral("sectiunea %1, intrebarea %2: punctaj negativ %3")
                                    .arg(i + 1)
                                    .arg(j + 1)
                                    .arg(v.puncte);
            }
            maxim += cel_mai_mare;
            minRealizat += cel_mai_mic;
            maxRealizat += cel_mai_mare;
        }
        // An empty section has a maximum of 0 and would fail the next test too; the else keeps it
        // to one message.
        if (s.intrebari.isEmpty())
            probleme << QStringLiteral("sectiunea %1 nu are intrebari si nu poate fi punctata").arg(i + 1);
        else if (maxim <= 0 || maxim > kLimitaProcent)
            probleme << QStringLiteral("sectiunea %1: punctajul maxim %2 nu este intre 1 si %3")
                            .arg(i + 1)
                            .arg(maxim)
                            .arg(kLimitaProcent);
        // Independent of the test above: a maximum of 400 is reported by both, while five
        // questions whose lowest score is -80 reach -400 and are reported here. The second arg()
        // fills both places marked %2.
        if (minRealizat < -kLimitaProcent || maxRealizat > kLimitaProcent)
            probleme << QStringLiteral("sectiunea %1: punctajul realizat poate iesi din -%2..%2").arg(i + 1).arg(
                kLimitaProcent);
    }
    return probleme;
}
