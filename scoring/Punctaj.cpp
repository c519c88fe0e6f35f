#include "scoring/Punctaj.h"

#include <cmath>
#include <limits>

EroarePunctaj::EroarePunctaj(const QString& mesaj) : std::runtime_error(mesaj.toStdString()) {}

QString EroarePunctaj::mesaj() const
{
    return QString::fromStdString(what());
}

namespace {

bool incape16(long long valoare)
{
    return valoare >= std::numeric_limits<qint16>::min() && valoare <= std::numeric_limits<qint16>::max();
}

qint16 adunaVerificat(qint16 a, qint16 b, const QString& ce)
{
    const long long suma = static_cast<long long>(a) + b;
    if (!incape16(suma))
        throw EroarePunctaj(QStringLiteral("%1 depaseste intervalul -32768..32767").arg(ce));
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
    const double sutimi = std::nearbyint(static_cast<double>(valoare) * 100.0);
    if (!std::isfinite(sutimi) || sutimi < std::numeric_limits<qint16>::min() ||
        sutimi > std::numeric_limits<qint16>::max())
        throw EroarePunctaj(QStringLiteral("procentul %1 nu poate fi rotunjit (depasire)").arg(valoare));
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
    qint16 maxim = 0;
    for (int j = 0; j < s.nrIntrebari && j < kMaxIntrebari; ++j) {
        const Intrebare& q = s.intrebari[j];
        const int aleasa = q.variantaAleasa;
        if (aleasa < 0 || aleasa >= kMaxVariante)
            throw EroarePunctaj(QStringLiteral("intrebarea %1 are un raspuns inexistent").arg(j + 1));
        punctaj = adunaVerificat(punctaj, q.variante[aleasa].puncte, QStringLiteral("Punctajul realizat"));
    }
    for (int j = 0; j < s.nrIntrebari && j < kMaxIntrebari; ++j)
        maxim = adunaVerificat(maxim, PunctajMaximIntrebare(s.intrebari[j]), QStringLiteral("Punctajul maxim"));

    const long long produs = static_cast<long long>(punctaj) * 100;
    if (!incape16(produs))
        throw EroarePunctaj(QStringLiteral("punctajul realizat %1 este prea mare (cel mult 327 in valoare "
                                           "absoluta)")
                                .arg(punctaj));
    if (maxim == 0)
        throw EroarePunctaj(QStringLiteral("punctajul maxim este 0, deci procentul nu poate fi calculat"));
    const float procent = static_cast<float>(static_cast<double>(produs) / maxim);
    Rotunjeste2(procent); // the percentage must also be showable

    s.punctaj = punctaj;
    s.punctajMaxim = maxim;
    s.procent = procent;
}
