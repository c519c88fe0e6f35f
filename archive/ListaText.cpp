/*
 * Prints the archive's list as tab-separated text while it is still being read. ScrieLista is
 * handed one row at a time by Arhiva::parcurgeLista; linie turns it into text, with percentages
 * from a cache that lives for the whole listing, and scrie empties the gathered UTF-8 bytes into
 * the device. A failed write throws EroareArhiva from inside the row callback.
 */
#include "archive/ListaText.h"

#include "archive/Arhiva.h"
#include "archive/EroareArhiva.h"
#include "archive/TextControl.h"
#include "scoring/Punctaj.h"

#include <QHash>
#include <cstdio>
#include <cstring>

namespace
{

constexpr qsizetype kMarimeBucata = 64 * 1024;

// One field of a line: tabs and line breaks would split the line.
QString campLinie(const QString& text)
{
    bool curat = true;
    for (QChar c : text)
        curat = curat && c != QLatin1Char('\\') && c.unicode() >= 0x20 && !EsteCaracterInterzis(c.unicode());
    // Most of the work is skipped for a field with nothing to escape. Otherwise TextPentruTerminal
    // runs first: the backslashes that the three replacements add must not pass through it and be
    // doubled.
    if (curat)
        return text;
    QString rezultat = TextPentruTerminal(text);
    rezultat.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    rezultat.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    rezultat.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return rezultat;
}

// The same few percentages come again and again: each is written by the locale once.
class Procente
{
public:
    const QString& text(const RezultatRand& s)
    {
        if (!s.punctata)
            return m_liniuta;
        // The key is the float's exact bit pattern, so a lookup needs no floating-point
        // comparison, under which a NaN would never match itself.
        quint32 biti = 0;
        std::memcpy(&biti, &s.procent, sizeof biti);
        auto it = m_texte.constFind(biti);
        if (it == m_texte.constEnd()) {
            QString text;
            try {
                text = TextProcent(s.procent);
            } catch (const EroarePunctaj&) {
                text = QStringLiteral("?");
            }
            it = m_texte.insert(biti, text);
        }
        return *it;
    }

private:
    const QString m_liniuta = QStringLiteral("-");
    QHash<quint32, QString> m_texte;
};

// As QDateTime::toString(Qt::ISODateWithMs) writes a moment in UTC, without its
// formatting machinery: the list writes one per line.
void adaugaMoment(QString& linie, const QDateTime& moment)
{
    const QDate zi = moment.date();
    const QTime ora = moment.time();
    // An invalid moment has year 0 and so comes here too, where toString gives an empty field.
    // Past this point the text is exactly 24 characters, which the buffer holds with its closing
    // zero.
    if (moment.timeSpec() != Qt::UTC || zi.year() < 1000 || zi.year() > 9999) {
        linie += moment.toString(Qt::ISODateWithMs);
        return;
    }
    char text[25];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", zi.year(), zi.month(), zi.day(),
                  ora.hour(), ora.minute(), ora.second(), ora.msec());
    linie += QLatin1StringView(text, 24);
}

QString linie(const RandArhiva& r, Procente& procente)
{
    QString linie;
    linie.reserve(128);
    const QChar tab = QLatin1Char('\t');
    linie += QString::number(r.id) + tab + TextStareRand(r.stare) + tab + campLinie(r.nume) + tab +
             campLinie(r.prenume) + tab + campLinie(r.dataCompletarii) + tab;
    adaugaMoment(linie, r.modificata);
    for (const RezultatRand& s : r.sectiuni)
        linie += tab + procente.text(s);
    return linie + QLatin1Char('\n');
}

void scrie(QIODevice& iesire, QByteArray& bucata)
{
    if (iesire.write(bucata) != bucata.size())
        throw EroareArhiva(QStringLiteral("Iesirea standard nu poate fi scrisa."));
    // A file device may only have buffered the bytes, so a full disk or closed pipe can first show
    // at the flush.
    if (auto* fisier = qobject_cast<QFileDevice*>(&iesire); fisier != nullptr && !fisier->flush())
        throw EroareArhiva(QStringLiteral("Iesirea standard nu poate fi scrisa."));
    bucata.clear();
}

} // namespace

void ScrieLista(Arhiva& arhiva, QIODevice& iesire)
{
    QByteArray bucata;
    bool prima = true;
    Procente procente;
    arhiva.parcurgeLista([&](RandArhiva&& r) {
        bucata += linie(r, procente).toUtf8();
        if (prima || bucata.size() >= kMarimeBucata)
            scrie(iesire, bucata);
        prima = false;
        return true;
    });
    // Writes what is left below 64 KB; for an empty archive that is zero bytes, which passes as
    // success.
    scrie(iesire, bucata);
}
