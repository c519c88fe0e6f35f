#pragma once

#include "questionnaire/TipulSectiune.h"

#include <QLocale>
#include <QString>
#include <stdexcept>

// A section's points, maximum and degree of integration, their rounding and their text.

// A section that cannot be scored (a sum that leaves 16 bits, a maximum of 0...).
// The message is a Romanian sentence for the user.
class EroarePunctaj : public std::runtime_error
{
public:
    explicit EroarePunctaj(const QString& mesaj);
    QString mesaj() const;
};

// The highest points among the question's variants 0..nrVariante-1 (variant 0 when
// the question has one variant or none).
qint16 PunctajMaximIntrebare(const Intrebare& intrebare);

// valoare rounded to two decimals, ties to the even hundredth. Throws EroarePunctaj
// when the hundredfold value does not fit 16 bits.
float Rotunjeste2(float valoare);

// The percentage as the user sees it: Rotunjeste2, at most 7 significant digits,
// no trailing zeros, the locale's decimal separator, then "%" ("66,67%", "100%").
QString TextProcent(float procent, const QLocale& locala = QLocale::system());

// Scores the section: punctaj, punctajMaxim and procent, with checked 16-bit sums.
// On failure throws EroarePunctaj and leaves the section's earlier results untouched.
void CalculeazaPunctajSectiune(Sectiune& sectiune);
