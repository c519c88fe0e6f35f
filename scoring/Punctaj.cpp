#include "scoring/Punctaj.h"

#include <cmath>
#include <limits>

EroarePunctaj::EroarePunctaj(const QString& mesaj) : std::runtime_error(mesaj.toStdString()) {}

QString EroarePunctaj::mesaj() const
{
    return QString::fromStdString(what());
}

namespace
{

bool incape16(double valoare)
{
    return valoare >= std::numeric_limits<qint16>::min() && valoare <= std::numeric_limits<qint16>::max();
}

[[noreturn]] void nuPoateFiPunctata(const Sectiune& s, const QString& motiv)
{
    // What became of the section's results is the caller's to say: the section itself is left as
    // it was, but a screen may have stopped showing its earlier results.
    throw EroarePunctaj(QStringLiteral("Sectiunea '%1' nu poate fi punctata: %2.").arg(s.nume, motiv));
}

qint16 adunaVerificat(const Sectiune& s, qint16 a, qint16 b, const QString& ce)
{
    const int suma = int(a) + int(b);
    if (!incape16(suma))
        nuPoateFiPunctata(s, QStringLiteral("%1 depaseste intervalul -32768..32767").arg(ce));
    return static_cast<qint16>(suma);
}

} // namespace

qint16 PunctajMaximIntrebare(const Intrebare& intrebare)
{
    qint16 maxim = intrebare.variante[0].puncte;
    for (int k = 1; k < intrebare.nrVariante && k < kMaxVariante; ++k) {
        if (intrebare.variante[k].puncte > maxim)
            maxim = intrebare.variante[k].puncte;
    }
    return maxim;
}

float Rotunjeste2(float valoare)
{
    // The product of a float and 100 is exact in double precision; nearbyint rounds
    // ties to the even hundredth under the default rounding mode.
    const double sutimi = std::nearbyint(static_cast<double>(valoare) * 100.0);
    if (!std::isfinite(sutimi) || !incape16(sutimi)) {
        throw EroarePunctaj(
            QStringLiteral("Valoarea %1 nu poate fi rotunjita la doua zecimale: este prea mare (depasire).")
                .arg(static_cast<double>(valoare)));
    }
    return static_cast<float>(sutimi / 100.0);
}

QString TextProcent(float procent, const QLocale& locala)
{
    float rotunjit = Rotunjeste2(procent);
    if (rotunjit == 0.0f)
        rotunjit = 0.0f; // no "-0%"
    QLocale l(locala);
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(static_cast<double>(rotunjit), 'g', 7) + QLatin1Char('%');
}

void CalculeazaPunctajSectiune(Sectiune& s)
{
    qint16 punctaj = 0;
    for (int j = 0; j < s.nrIntrebari && j < kMaxIntrebari; ++j) {
        const Intrebare& q = s.intrebari[j];
        if (q.variantaAleasa < 0 || q.variantaAleasa >= kMaxVariante)
            nuPoateFiPunctata(s, QStringLiteral("intrebarea %1 are un raspuns care nu exista").arg(j + 1));
        punctaj = adunaVerificat(s, punctaj, q.variante[q.variantaAleasa].puncte,
                                 QStringLiteral("suma punctelor realizate"));
    }
    qint16 maxim = 0;
    for (int j = 0; j < s.nrIntrebari && j < kMaxIntrebari; ++j)
        maxim = adunaVerificat(s, maxim, PunctajMaximIntrebare(s.intrebari[j]),
                               QStringLiteral("punctajul maxim"));

    const int produs = int(punctaj) * 100;
    if (!incape16(produs)) {
        nuPoateFiPunctata(s,
                          QStringLiteral("punctajul realizat %1 este prea mare pentru calculul procentului "
                                         "(cel mult 327 in valoare absoluta)")
                              .arg(punctaj));
    }
    if (maxim == 0)
        nuPoateFiPunctata(s, QStringLiteral("punctajul maxim este 0, deci procentul nu poate fi calculat"));
    const float procent = static_cast<float>(static_cast<double>(produs) / maxim);
    // The percentage is shown rounded to two decimals; one that cannot be rounded
    // would fail later, on the screen or on the sheet.
    const double sutimi = std::nearbyint(static_cast<double>(procent) * 100.0);
    if (!incape16(sutimi))
        nuPoateFiPunctata(
            s, QStringLiteral("procentul %1 nu poate fi afisat").arg(static_cast<double>(procent)));

    s.punctaj = punctaj;
    s.punctajMaxim = maxim;
    s.procent = procent;
}
