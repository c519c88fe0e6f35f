/*
 * Keeps the questionnaire's editions in the archive by the SHA-256 of their bytes, checks those
 * that come from outside, and gives them the numbers and names shown to the user. Statements come
 * from the connection, which keeps them for reuse, so the methods that read rows finish theirs
 * before returning. Reads of the table chestionare first ask whether it can be read at all, and
 * answer as if it were empty when it can't. The numbering rests on the order in which the listing
 * returns the kept editions.
 */
#include "archive/records/ChestionareArhiva.h"

#include "archive/records/EroareArhiva.h"
#include "archive/records/ValoriArhiva.h"
#include "evaluare/EditieChestionar.h"
#include "questionnaire/FunctiiBD.h"

#include <QCryptographicHash>
#include <algorithm>

bool AreAmprentaSa(const ChestionarArhivat& chestionar)
{
    // toHex() writes lower-case digits and the comparison minds case, so a name in upper-case hex
    // does not match.
    return QString::fromLatin1(
               QCryptographicHash::hash(chestionar.octeti, QCryptographicHash::Sha256).toHex()) ==
           chestionar.sha256;
}

// Stops at the first variant worth anything but 0, so a negative value counts as points too. A
// questionnaire with no variants at all gives true.
bool FaraPuncte(const ChestionarCitit& chestionar)
{
    for (int i = 0; i < chestionar.nrSectiuni; ++i) {
        const Sectiune& s = chestionar.sectiuni[i];
        for (int j = 0; j < s.nrIntrebari; ++j)
            for (int k = 0; k < s.intrebari[j].nrVariante; ++k)
                if (s.intrebari[j].variante[k].puncte != 0)
                    return false;
    }
    return true;
}

void VerificaChestionarArhivat(const ChestionarArhivat& chestionar, const QString& loc)
{
    // The size comes first, so that nothing larger is hashed or parsed. Exactly 4 MiB (4194304
    // bytes) still passes.
    if (chestionar.octeti.size() > kMarimeMaximaChestionarArhivat)
        throw EroareArhiva(QStringLiteral("%1 are mai mult de %2 MiB; nu este un chestionar.")
                               .arg(loc)
                               .arg(kMarimeMaximaChestionarArhivat / (1024 * 1024)));
    if (!AreAmprentaSa(chestionar))
        throw EroareArhiva(QStringLiteral("%1 nu are amprenta SHA-256 cu care este numit.").arg(loc));
    std::unique_ptr<ChestionarCitit> citit;
    try {
        citit = CitesteSectiuniDinOcteti(chestionar.octeti, QStringLiteral("resc.dat"));
    } catch (const EroareChestionar& e) {
        // Callers then have one type of error to catch, and the message says which edition it was.
        throw EroareArhiva(QStringLiteral("%1 nu poate fi citit ca chestionar: %2").arg(loc, e.mesaj()));
    }
    // With the two tests below, an edition passes only when faraPuncte and dinFise are equal.
    const bool faraPuncte = FaraPuncte(*citit);
    if (faraPuncte && !chestionar.dinFise)
        throw EroareArhiva(QStringLiteral("%1 nu da puncte nicio variante: doar o editie citita din fise "
                                          "vechi poate fi asa, iar acesta nu este marcat ca atare.")
                               .arg(loc));
    if (!faraPuncte && chestionar.dinFise)
        throw EroareArhiva(
            QStringLiteral("%1 este marcat ca citit din fise vechi, dar variantele lui au puncte.").arg(loc));
}

bool ChestionareArhiva::areTabela()
{
    if (m_c.goala())
        return false;
    // Only a read-only connection may meet an archive without the table; a writable one is taken
    // to have it.
    if (!m_c.doarCitire())
        return true;
    try {
        // The statement is only prepared, never run: failing to prepare is the answer. A success
        // stays among the connection's kept statements, while a failure is tried again at the next
        // call.
        m_c.interogare("SELECT sha256 FROM chestionare WHERE 1 = 0");
        return true;
    } catch (const EroareArhiva&) {
        return false;
    }
}

bool ChestionareArhiva::pastreaza(const ChestionarArhivat& chestionar)
{
    // An edition already kept stays as it is: neither its day nor its mark is changed by the new
    // one.
    if (are(chestionar.sha256))
        return false;
    if (chestionar.dinFise) {
        // Refused rather than kept unmarked: without the mark its evaluations would pass for ones
        // that can be scored, and come to nothing.
        if (!m_c.areEditiiDinFise())
            throw EroareImport(
                QStringLiteral("Arhiva nu poate pastra o editie a chestionarului citita din fise "
                               "vechi (fara punctele variantelor)."));
        // A statement of its own, because only this one names din_fise; the ordinary insert below
        // also runs where that column does not exist. An edition without a valid moment gets the
        // current one, in UTC.
        m_c.executa(
            m_c.interogare("INSERT INTO chestionare (sha256, continut, adaugat, din_fise) VALUES "
                           "(?, ?, ?, 1) ON CONFLICT (sha256) DO NOTHING"),
            {ValoareText(chestionar.sha256), QVariant(chestionar.octeti),
             TextMoment(chestionar.adaugat.isValid() ? chestionar.adaugat : QDateTime::currentDateTimeUtc())},
            "pastrarea chestionarului");
        return true;
    }
    // The bytes as a blob: no text conversion may touch them.
    m_c.executa(
        m_c.interogare("INSERT INTO chestionare (sha256, continut, adaugat) VALUES (?, ?, ?) "
                       "ON CONFLICT (sha256) DO NOTHING"),
        {ValoareText(chestionar.sha256), QVariant(chestionar.octeti),
         TextMoment(chestionar.adaugat.isValid() ? chestionar.adaugat : QDateTime::currentDateTimeUtc())},
        "pastrarea chestionarului");
    return true;
}

bool ChestionareArhiva::are(const QString& sha256)
{
    if (!areTabela())
        return false;
    Interogare& q = m_c.interogare("SELECT 1 FROM chestionare WHERE sha256 = ?");
    m_c.executa(q, {ValoareText(sha256)}, "cautarea chestionarului");
    const bool gasit = q.next();
    // At most one row was read and the statement is kept for the next call, so it must be released
    // here.
    q.finish();
    return gasit;
}

std::optional<ChestionarArhivat> ChestionareArhiva::citeste(const QString& sha256)
{
    if (!areTabela())
        return std::nullopt;
    // The literal 0 takes the place of din_fise where the column is missing, so both texts give
    // the same columns in the same positions.
    Interogare& q = m_c.interogare(
        m_c.areEditiiDinFise() ? "SELECT continut, adaugat, din_fise FROM chestionare WHERE sha256 = ?"
                               : "SELECT continut, adaugat, 0 FROM chestionare WHERE sha256 = ?");
    m_c.executa(q, {ValoareText(sha256)}, "citirea chestionarului");
    std::optional<ChestionarArhivat> c;
    if (q.next())
        c = ChestionarArhivat{sha256, q.value(0).toByteArray(), MomentDinText(q.value(1).toString()),
                              q.value(2).toInt() != 0};
    q.finish();
    return c;
}

QList<ChestionarArhivat> ChestionareArhiva::toate()
{
    QList<ChestionarArhivat> toate;
    if (!areTabela())
        return toate;
    // The SHA-256 settles the order of editions kept at the same moment. The bytes of all of them
    // are held in memory together; editii() lists them without their bytes.
    Interogare& q = m_c.interogare(
        m_c.areEditiiDinFise()
            ? "SELECT sha256, continut, adaugat, din_fise FROM chestionare ORDER BY adaugat, sha256"
            : "SELECT sha256, continut, adaugat, 0 FROM chestionare ORDER BY adaugat, sha256");
    m_c.executa(q, {}, "citirea chestionarelor");
    while (q.next())
        toate.append({q.value(0).toString(), q.value(1).toByteArray(), MomentDinText(q.value(2).toString()),
                      q.value(3).toInt() != 0});
    q.finish();
    return toate;
}

// Two passes: the kept editions, then those that only evaluations name. With A and B kept, two
// evaluations made with A and one with C, the list is A (2), B (0), C (1, not kept).
QList<EditieArhivata> ChestionareArhiva::editii()
{
    QList<EditieArhivata> editii;
    if (m_c.goala())
        return editii;
    if (areTabela()) {
        Interogare& q = m_c.interogare(
            m_c.areEditiiDinFise()
                ? "SELECT c.sha256, c.adaugat, (SELECT count(*) FROM fise f WHERE f.chestionar_sha256 = "
                  "c.sha256), c.din_fise FROM chestionare c ORDER BY c.adaugat, c.sha256"
                : "SELECT c.sha256, c.adaugat, (SELECT count(*) FROM fise f WHERE f.chestionar_sha256 = "
                  "c.sha256), 0 FROM chestionare c ORDER BY c.adaugat, c.sha256");
        m_c.executa(q, {}, "citirea chestionarelor");
        while (q.next())
            editii.append({q.value(0).toString(), true, MomentDinText(q.value(1).toString()),
                           q.value(2).toInt(), q.value(3).toInt() != 0});
        q.finish();
    }
    // Runs even without the table chestionare: then every edition named by an evaluation is listed
    // as not kept.
    Interogare& q = m_c.interogare(
        "SELECT chestionar_sha256, count(*) FROM fise GROUP BY chestionar_sha256 ORDER BY chestionar_sha256");
    m_c.executa(q, {}, "citirea chestionarelor");
    while (q.next()) {
        const QString sha = q.value(0).toString();
        // The kept editions have their count from the first pass; adding them again would list
        // them twice.
        if (std::none_of(editii.begin(), editii.end(),
                         [&](const EditieArhivata& e) { return e.sha256 == sha; }))
            editii.append({sha, false, QDateTime(), q.value(1).toInt(), false});
    }
    q.finish();
    return editii;
}

bool ChestionareArhiva::folosita(const QString& sha256)
{
    // Asks only about goala(), not areTabela(): the evaluations' table is there even in an archive
    // made before editions were kept.
    if (m_c.goala())
        return false;
    Interogare& q = m_c.interogare("SELECT 1 FROM fise WHERE chestionar_sha256 = ? LIMIT 1");
    m_c.executa(q, {ValoareText(sha256)}, "cautarea fiselor chestionarului");
    const bool gasit = q.next();
    q.finish();
    return gasit;
}

QList<qint64> ChestionareArhiva::neterminate(const QString& shaCurent)
{
    QList<qint64> iduri;
    if (!areTabela())
        return iduri;
    // The subquery names chestionare, hence the check above, even for evaluations made with
    // shaCurent. Among those changed at the same moment, the larger id comes first.
    Interogare& q = m_c.interogare(
        "SELECT id FROM fise WHERE stare = 'neterminata' AND inchisa = 0 AND (chestionar_sha256 = ? OR "
        "chestionar_sha256 IN (SELECT sha256 FROM chestionare)) ORDER BY modificata DESC, id DESC");
    m_c.executa(q, {ValoareText(shaCurent)}, "cautarea fiselor neterminate");
    while (q.next())
        iduri.append(q.value(0).toLongLong());
    q.finish();
    return iduri;
}

// The number is the place among the kept editions, counted from 1. In the list A kept, X not kept,
// B kept, B is 2 and X is 0.
int NumarEditie(const QList<EditieArhivata>& editii, const QString& sha256)
{
    int numar = 0;
    for (const EditieArhivata& e : editii) {
        if (!e.pastrata)
            continue;
        ++numar;
        if (e.sha256 == sha256)
            return numar;
    }
    return 0;
}

std::map<QString, QString> NumeleEditiilor(const QList<EditieArhivata>& editii, const QString& shaCurent)
{
    std::map<QString, QString> nume;
    for (const EditieArhivata& e : editii)
        nume[e.sha256] =
            NumeEditie(NumarEditie(editii, e.sha256), e.adaugat, e.sha256 == shaCurent, e.dinFise);
    // Must follow the loop: when evaluations name the current edition but the archive does not
    // keep it, the loop gave it a name with number 0, which is replaced here. With three editions
    // kept it becomes number 4, the one it would have if kept next.
    if (!shaCurent.isEmpty() && NumarEditie(editii, shaCurent) == 0) {
        const auto pastrate =
            std::count_if(editii.begin(), editii.end(), [](const EditieArhivata& e) { return e.pastrata; });
        nume[shaCurent] = NumeEditie(int(pastrate) + 1, QDateTime(), true);
    }
    return nume;
}
