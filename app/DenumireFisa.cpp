/*
 * Text pieces for naming an evaluation, joined without a separator.
 */
#include "app/DenumireFisa.h"

QString NumeFisa(const QString& nume, const QString& prenume)
{
    return NumeCopil(nume, prenume);
}

QString DinData(const RandArhiva& r)
{
    // A date of only spaces becomes empty here.
    const QString data = r.dataCompletarii.simplified();
    return data.isEmpty() ? QString() : QStringLiteral(" din ") + data;
}
