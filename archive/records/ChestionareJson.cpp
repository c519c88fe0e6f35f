/*
 * Writes editions as a JSON array and reads them back, refusing whatever does not hold together.
 * Reading goes from the cheap checks to the costly ones: the list's length, each member's type and
 * form, the length of the base64 text, and only then the decoded bytes, through
 * VerificaChestionarArhivat. The first fault throws, so the caller gets the whole list or none of
 * it. Nothing is put in the archive here.
 */
#include "archive/records/ChestionareJson.h"

#include "archive/records/EroareArhiva.h"
#include "archive/records/ValoriArhiva.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace
{

// More editions than a service would ever install; each is checked whole, so the count is bounded too.
constexpr qsizetype kMaxChestionareImport = 1000;

QString loc(qsizetype i)
{
    return QStringLiteral("Chestionarul %1 din fisier").arg(i + 1);
}

// A missing member reads as undefined, which is not a string either, so both cases get one
// message. An empty text passes and is left to the caller's own checks.
QString textDin(const QJsonObject& o, const char* nume, qsizetype i)
{
    const QJsonValue v = o.value(QLatin1String(nume));
    if (!v.isString())
        throw EroareArhiva(QStringLiteral("%1, campul '%2': lipseste sau nu este un text.")
                               .arg(loc(i), QLatin1String(nume)));
    return v.toString();
}

ChestionarArhivat chestionarDin(const QJsonValue& v, qsizetype i)
{
    if (!v.isObject())
        throw EroareArhiva(QStringLiteral("%1: trebuie sa fie un obiect.").arg(loc(i)));
    const QJsonObject o = v.toObject();
    ChestionarArhivat c;
    c.sha256 = textDin(o, "sha256", i);
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    if (!hex.match(c.sha256).hasMatch())
        throw EroareArhiva(
            QStringLiteral("%1, campul 'sha256': trebuie sa aiba 64 de cifre hexazecimale mici.")
                .arg(loc(i)));
    // An invalid moment has to stop here: ChestionareArhiva::pastreaza would quietly put the
    // current time in its place.
    c.adaugat = MomentDinText(textDin(o, "adaugat", i));
    if (!c.adaugat.isValid())
        throw EroareArhiva(QStringLiteral("%1, campul 'adaugat': nu este un moment.").arg(loc(i)));
    // The limit below is 4194306 / 3 * 4 = 5592408 characters, just what 4194304 bytes take with
    // padding. A text of that length can still decode to one or two bytes more, which
    // VerificaChestionarArhivat catches.
    const QString continut = textDin(o, "continut", i);
    // Checked before decoding: the text alone could fill the memory.
    if (continut.size() > (kMarimeMaximaChestionarArhivat + 2) / 3 * 4)
        throw EroareArhiva(QStringLiteral("%1 are mai mult de %2 MiB; nu este un chestionar.")
                               .arg(loc(i))
                               .arg(kMarimeMaximaChestionarArhivat / (1024 * 1024)));
    // Without this option Qt skips characters that are not base64 and decodes the rest.
    const auto decodat =
        QByteArray::fromBase64Encoding(continut.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decodat)
        throw EroareArhiva(QStringLiteral("%1, campul 'continut': nu este base64.").arg(loc(i)));
    c.octeti = *decodat;
    // Absent means false, but an explicit null is refused.
    const QJsonValue dinFise = o.value(QLatin1String("din_fise"));
    if (!dinFise.isUndefined() && !dinFise.isBool())
        throw EroareArhiva(
            QStringLiteral("%1, campul 'din_fise': trebuie sa fie true sau false.").arg(loc(i)));
    c.dinFise = dinFise.toBool(false);
    // Comes last, as it needs the name, the bytes and the mark all filled in.
    VerificaChestionarArhivat(c, loc(i));
    return c;
}

} // namespace

QJsonArray ChestionareInJson(const QList<ChestionarArhivat>& chestionare)
{
    QJsonArray lista;
    for (const ChestionarArhivat& c : chestionare) {
        QJsonObject o{{"sha256", c.sha256},
                      {"adaugat", TextMoment(c.adaugat)},
                      {"continut", QString::fromLatin1(c.octeti.toBase64())}};
        // Written only when true; the reader takes its absence as false.
        if (c.dinFise)
            o.insert(QLatin1String("din_fise"), true);
        lista.append(o);
    }
    return lista;
}

QList<ChestionarArhivat> ChestionareDinJson(const QJsonValue& valoare)
{
    if (!valoare.isArray())
        throw EroareArhiva(QStringLiteral("Fisierul, campul 'chestionare': trebuie sa fie o lista."));
    const QJsonArray lista = valoare.toArray();
    if (lista.size() > kMaxChestionareImport)
        throw EroareArhiva(QStringLiteral("Fisierul, campul 'chestionare': are mai mult de %1 elemente.")
                               .arg(kMaxChestionareImport));
    QList<ChestionarArhivat> chestionare;
    QSet<QString> vazute;
    for (qsizetype i = 0; i < lista.size(); ++i) {
        ChestionarArhivat c = chestionarDin(lista[i], i);
        if (vazute.contains(c.sha256))
            throw EroareArhiva(QStringLiteral("%1 apare de doua ori in fisier.").arg(loc(i)));
        // Before the move below, which may leave c.sha256 empty.
        vazute.insert(c.sha256);
        chestionare.append(std::move(c));
    }
    return chestionare;
}
