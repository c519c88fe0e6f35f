#include "archive/ListaText.h"

#include "archive/Arhiva.h"
#include "archive/EroareArhiva.h"
#include "archive/TextControl.h"
#include "scoring/Punctaj.h"

namespace
{

constexpr qsizetype kMarimeBucata = 64 * 1024;

// One field of a line: tabs and line breaks would split the line.
QString campLinie(const QString& text)
{
    QString rezultat = TextPentruTerminal(text);
    rezultat.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    rezultat.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    rezultat.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return rezultat;
}

QString linie(const RandArhiva& r)
{
    QStringList campuri{
        QString::number(r.id), TextStareRand(r.stare),       campLinie(r.nume),
        campLinie(r.prenume),  campLinie(r.dataCompletarii), r.modificata.toString(Qt::ISODateWithMs)};
    for (const RezultatRand& s : r.sectiuni) {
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

void scrie(QIODevice& iesire, QByteArray& bucata)
{
    if (iesire.write(bucata) != bucata.size())
        throw EroareArhiva(QStringLiteral("Iesirea standard nu poate fi scrisa."));
    if (auto* fisier = qobject_cast<QFileDevice*>(&iesire); fisier != nullptr && !fisier->flush())
        throw EroareArhiva(QStringLiteral("Iesirea standard nu poate fi scrisa."));
    bucata.clear();
}

} // namespace

void ScrieLista(Arhiva& arhiva, QIODevice& iesire)
{
    QByteArray bucata;
    bool prima = true;
    arhiva.parcurgeLista([&](RandArhiva&& r) {
        bucata += linie(r).toUtf8();
        if (prima || bucata.size() >= kMarimeBucata)
            scrie(iesire, bucata);
        prima = false;
        return true;
    });
    scrie(iesire, bucata);
}
